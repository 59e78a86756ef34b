#pragma once
// Test fixture of the views: an open device with a 200 x 100 view window on a
// 96-dpi screen, the kernel at its start-up mapping (one drawing unit per
// screen millimetre), an empty drawing database, the view history empty and
// the display scale, tolerances and zoom switches as a clear leaves them, and
// no print running (while one runs, the view is not cleared for a redraw).
#include <string>

#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "geometry/view_matrices.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/testing/device_fixture.h"
#include "graphics/view_window.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/print_fakes.h"
#include "views/fakes/documents_fakes.h"
#include "views/view_history.h"
#include "views/view_state.h"
#include "views/zoom.h"

class ViewTest : public DeviceTest {
 protected:
  static constexpr int32_t kWidth = 200, kHeight = 100;

  void SetUp() override {
    open(true, kWidth, kHeight);
    start_empty_database();
    XJM11 = XjM11Block{};
    XJMCDP.IVWID = kWidth;
    XJMCDP.IVHGT = kHeight;
    XJMCDP.PIXMM = 25.4 / 96.0;
    XJMCDP.IPIVX = kWidth / 2;
    XJMCDP.IPIVY = kHeight / 2;
    INITT2();
    XJCMG.IVPCUR = -99;
    int32_t view = 1;
    SELVP(view);
    XJZPAR = XjZparBlock{};
    views_documents_fake = ViewsDocumentsFake{};
    fake_input_world() = FakeInputWorld{};
    reset_tolerances();
    reset_display_scales();
    reset_view_history();
    XJCONT.extents[0] = -1.0e19;
    SETCLI();
    zoom_pan_locating = 0;
    flush_input_rings(kRingSize);
    XJTMP1.error_text.ref().fill_blank();
    g_print_running = 0;
  }
  void TearDown() override {
    g_print_running = 0;
    flush_input_rings(kRingSize);
    end_empty_database();
    DeviceTest::TearDown();
  }

  void restart() {
    TearDown();
    SetUp();
  }
  // Real pixel of a world point under the present mapping.
  static void pixel_of(double x, double y, double& px, double& py) { ZCNXY1(x, y, px, py); }
  // A click of the button code (1 left, 2 middle, 4 right) queued at a view
  // pixel (y up), for the next locate to take.
  static void click_at(int32_t code, int32_t x, int32_t y) {
    view_mouse_move(x, kHeight - y);
    queue_event(code);
    queue_event(0);
  }
  // The engine messages shown on the status line, one after the other.
  static std::string message() {
    std::string all;
    for (const std::string& m : fake_device_world().status_messages) all += m + "\n";
    return all;
  }
  static void forget_messages() { fake_device_world().status_messages.clear(); }
  static void mode(int32_t m) { XJZOOM(m); }
};
