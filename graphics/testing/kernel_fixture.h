#pragma once
// Test fixture: the kernel over the device fixture's 64 x 48 view at one pixel
// per world unit, origin at pixel (0, 0), target 1 selected, the clip window
// built, drawing in red.
#include <cmath>

#include "database/counters.h"
#include "graphics/kernel.h"
#include "graphics/testing/device_fixture.h"
#include "graphics/testing/pixel_view.h"

class KernelTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    XJMCDP.PIXMM = 1.0;
    set_pixel_view(64, 48);
    XJCONT.extents[0] = -1.0e19;
    CLIDEF();
    no_clipping_flag() = 0;
    colour(1);  // red
  }
  static void select(int32_t code) { SELVP(code); }
  // Plan rotation by the angle (radians) about the view centre.
  static void rotate(double angle) {
    XJGROT.ROTANG = angle;
    XJGROT.ROTSIN = std::sin(angle);
    XJGROT.ROTCOS = std::cos(angle);
    XJGROT.IROT = angle != 0.0 ? 1 : 0;
  }
};
