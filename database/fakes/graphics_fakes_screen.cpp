/*
 * Records display calls for tests: the drawing calls become texts in call order, while the located
 * point overwrites a single stored triple, so just the latest one can be read.
 */
#include "database/fakes/graphics_fakes_screen.h"

#include <string>

#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

GraphicsScreenFake graphics_screen_fake;

void LINMOD(int32_t& code) { view_fake_log().push_back("LINMOD " + std::to_string(code)); }
// The coordinates are dropped; a test can check the mode alone.
void DRAWPT_XBOX(double&, double&, double&, int32_t& mode) {
  view_fake_log().push_back("DRAWPT_XBOX " + std::to_string(mode));
}
void REDRAW() { view_fake_log().push_back("REDRAW"); }
void set_last_located_point(double& x, double& y, double& z) {
  graphics_screen_fake.last_point[0] = x;
  graphics_screen_fake.last_point[1] = y;
  graphics_screen_fake.last_point[2] = z;
}
