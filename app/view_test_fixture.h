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
    XJMCDP.IVWID = kWidth;
    XJMCDP.IVHGT = kHeight;
    XJMCDP.PIXMM = 1.0;
    XJMCDP.IPIVX = kWidth / 2;
    XJMCDP.IPIVY = kHeight / 2;
    INITT2();
    XJGSCA.X0 = XJGSCA.Y0 = 0.0;
    XJCMG.IVPCUR = -99;
    int32_t view = 1;
    SELVP(view);
    XJCLPX.IXMAXP = kWidth;
    XJCLPX.IXMINP = 1;
    XJCLPX.IYMAXP = kHeight;
    XJCLPX.IYMINP = 1;
    CLIDEF();
    flush_input_rings(kRingSize);
  }
  void TearDown() override {
    flush_input_rings(kRingSize);
    closeg();
    ToolkitTest::TearDown();
  }
};
