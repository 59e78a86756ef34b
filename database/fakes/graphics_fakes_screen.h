#pragma once
// Fake raster mode and located point of the graphics kernel for the database
// tests: LINMOD, DRAWPT_XBOX and REDRAW go to the shared call log.
struct GraphicsScreenFake {
  double last_point[3] = {0.0, 0.0, 0.0};  // set_last_located_point
};
extern GraphicsScreenFake graphics_screen_fake;
