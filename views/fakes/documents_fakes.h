#pragma once
// Fake documents services of the views for the views tests: each answers what
// the test sets.
#include <cstdint>
#include <map>
#include <vector>

struct ViewsDocumentsFake {
  int32_t plot_file = 0;
  double thick_factor = 0.5;
  int32_t single_bitmap = 0;
  int32_t base_bitmap = 0;
  int32_t raster_drawing = 0;
  int32_t subdrawing_stale = 0;
  double zoom_switch[3] = {0.0, 0.0, 10.0};  // "/z=" centre and size
  // The value-entry dialog: cancelled, or the value typed; the prompt and
  // bounds it was shown with.
  int32_t value_cancel = 1;
  double value_typed = 0.0;
  int32_t value_prompt = 0;
  double value_lower = 0.0, value_upper = 0.0;
  int32_t flags_written = 0;  // calls of WRITE_ICUR_HIST_FLAGS
  // The session group of every position (member, count), the rotation
  // stored by slot, and the positions GOTO_DRAWING went to (it makes the
  // position current).
  int32_t group_member = 1, group_size = 1;
  std::map<int32_t, int32_t> slot_rotation;
  std::vector<int32_t> visited;
  std::map<int32_t, double> plan_rotation;  // by position
};
extern ViewsDocumentsFake views_documents_fake;
