#pragma once
// Pick aids: markers drawn over the view where the candidates of a pick
// are, in the inverting mode so that drawing them again removes them; and
// whether the drawing holds anything of a kind at all. (DWSYRF and
// IHAS_REFSYMS, which the explode uses, are declared in display/upcalls.h.)
#include <cstdint>

// The pick aid shown while a locate waits (0 none, 3 curve vertices, 6
// surface reference points, 100 + kinds symbols) and whether the surface
// markers are on the view; the view's redraw puts the markers back from them.
struct PickAidState {
  int32_t code = 0;
  int32_t surface_markers_shown = 0;
};
extern PickAidState pick_aid_state;

// Marks the middle of every shown surface that has extents. Flips the
// markers-shown flag.
void DWPLRF();
// Marks up to six vertices of every shown curve, or of one curve.
void DWCUPT();
void DWCUP1(int32_t& curve);
// 1 when an active symbol of the kinds (1 texts, 2 block references, 4
// raster images and other symbols, 8 PDF pages) lies on a layer that is on;
// else 0, and with imsg 1 the message that the drawing holds none.
int32_t IHAS_SYMS(int32_t& kinds, int32_t& imsg);
int32_t IHAS_TEXT(int32_t& imsg);
// Shows that the drawing holds none of the kinds (not while a file is read).
void DISP_NO_SYMS_MSG(int32_t& kinds);
