#pragma once
// Test fixture: the toolkit fixture's frame with the graphics device opened
// on a 64 x 48 view at one pixel per drawing unit, origin at the view's
// corner, target 1 selected and the clip window over the whole view.
#include "app/dialog_test_fixture.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/testing/pixel_view.h"
#include "runtime/upcalls.h"

class ViewTest : public ToolkitTest {
 protected:
  static constexpr int32_t kWidth = 64, kHeight = 48;

  void SetUp() override {
    ToolkitTest::SetUp();
    XJCOLR.background = kWhite;
    openg();
    set_view_client_size(kWidth, kHeight);
    reset_viewports();
    XJMCDP.PIXMM = 1.0;
    set_pixel_view(kWidth, kHeight);
    CLIDEF();
    flush_input_rings(kRingSize);
  }
  void TearDown() override {
    flush_input_rings(kRingSize);
    closeg();
    ToolkitTest::TearDown();
  }
};
