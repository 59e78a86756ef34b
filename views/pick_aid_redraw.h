#pragma once
// The pick aids a locate shows (markers over the view where the candidates of
// a pick are) outlive a redraw of the view during that locate: the pickers
// say here which aid is up, and the redraw after a zoom or pan draws it again.
#include <cstdint>

// The pick aid shown while a locate waits (0 none, 3 curve vertices, 6
// surface reference points, 100 + kinds symbols) and whether the surface
// markers are on the view.
struct PickAidState {
  int32_t code = 0;
  int32_t surface_markers_shown = 0;
};
extern PickAidState pick_aid_state;

// After the view was redrawn during a locate: puts the markers of the aid
// in force back on the new picture.
void CHECK_HIGHLITE();
