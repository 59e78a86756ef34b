#include "views/fakes/app_fakes.h"

#include "views/upcalls.h"

ViewsAppFake views_app_fake;

void track_mouse_leave(int32_t& mode) { views_app_fake.leave_tracked = mode; }
