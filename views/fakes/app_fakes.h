#pragma once
// Fake application-frame services of the views for the views tests.
#include <cstdint>
#include <string>

struct ViewsAppFake {
  int32_t leave_tracked = 0;  // the mode of the last track_mouse_leave, 0 when none
  // Find Text: the search string (a plain substring search), the Auto-zoom
  // option, the dialog's visibility and the texts handed over for comparison.
  std::string search;
  int32_t autozoom = 0;
  int32_t dialog_shown = 1;
  int32_t dialog_hidden_count = 0;
  std::string last_compared;
};
extern ViewsAppFake views_app_fake;
