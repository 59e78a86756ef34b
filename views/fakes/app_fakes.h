#pragma once
// Fake application-frame services of the views for the views tests.
#include <cstdint>

struct ViewsAppFake {
  int32_t leave_tracked = 0;  // the mode of the last track_mouse_leave, 0 when none
};
extern ViewsAppFake views_app_fake;
