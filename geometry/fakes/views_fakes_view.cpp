/*
 * Answers view queries from one global record, and logs the zoom, shading and view-changed calls
 * so that their order can be checked.
 */
#include "geometry/fakes/views_fakes_view.h"

#include <string>

#include "geometry/fakes/view_fake_log.h"
#include "geometry/upcalls.h"

ViewViewsFakes view_views_fakes;

void NEWHID() { ++view_views_fakes.newhid_calls; }

void XJZOOM(int32_t& mode) {
  // The history word is logged with the mode because set_view_history_word writes no line itself;
  // this shows which word was in force at the zoom.
  view_fake_log().push_back("XJZOOM " + std::to_string(mode) + " history " +
                            std::to_string(view_views_fakes.history_word));
}

void XJSHAD(int32_t& mode, int32_t& status) {
  status = 0;
  view_fake_log().push_back("XJSHAD " + std::to_string(mode));
}

int32_t views_command_active() { return view_views_fakes.command_active; }

double zoom_display_scale() { return view_views_fakes.display_scale; }

void set_view_changed(int32_t flag) {
  view_views_fakes.view_changed = flag;
  view_fake_log().push_back("view_changed " + std::to_string(flag));
}

void set_view_history_word(int32_t word) { view_views_fakes.history_word = word; }

double pick_distance() { return view_views_fakes.pick_distance; }
