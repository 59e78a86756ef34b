#pragma once
// Test fixture: the toolkit fixture's frame with the graphics device opened
// on a 64 x 48 view at one pixel per drawing unit, origin at the view's
// corner, target 1 selected and the clip window over the whole view.
#include "app/dialog_test_fixture.h"
#include "app/pumps.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "graphics/testing/pixel_view.h"
#include "graphics/view_window.h"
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
  // The frame's view window sized to width x height, and its resize settled
  // before the test goes on: the settle's ticks are handed over only where
  // the program waits for input, and its last one redraws the view at the
  // window's own size (the frame's layout, unless sized here); left for a
  // test's first command, it moved or zoomed the view under its clicks.
  static void size_view_window(int32_t width, int32_t height) {
    QWidget* view = view_window();
    if (view == nullptr) return;
    for (int32_t rounds = 0; rounds < 500; ++rounds) {
      if (view->width() != width || view->height() != height) view->resize(width, height);
      QCoreApplication::processEvents();
      run_recorded_work();  // the settle's ticks, as the main loop hands them over
      if (resize_countdown_running() == 0 && view->width() == width && view->height() == height) return;
      QTest::qWait(10);
    }
    ADD_FAILURE() << "the view window's size did not settle";
  }
  // The frame's view window settled at the view's own size, and the view set
  // up again over it: for tests that open drawings, where a settle still
  // running would end with a repaint (and a fit at the window's size when
  // the view shows the whole drawing) inside whichever open the machine's
  // pace put it in.
  static void settle_view_window_at_view_size() {
    size_view_window(kWidth, kHeight);
    set_view_client_size(kWidth, kHeight);
    reset_viewports();
    set_pixel_view(kWidth, kHeight);
    CLIDEF();
  }
  void TearDown() override {
    flush_input_rings(kRingSize);
    closeg();
    ToolkitTest::TearDown();
  }
};
