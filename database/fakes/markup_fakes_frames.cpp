#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"

// Defined with the mark-up fake: every test executable that compiles the
// display fakes of these services compiles this file too (mark-up sits above
// the display), and some compile only this one.
FrameServicesFake frame_services_fake;

int32_t dimension_pen() { return frame_services_fake.dimension_pen; }
