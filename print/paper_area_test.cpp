// The paper area placed by hand: refused before anything is drawn when the
// zoom cannot show it, the frame following the cursor and the placed one in
// XOR with their corner marks, turned with the view, the confirmation's
// answers, and the range outline shown only while placing.
#include "print/paper_area.h"

#include <QImage>
#include <QRect>
#include <string>

#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/testing/locate_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/upcalls.h"
#include "print/print_settings.h"
#include "print/print_state.h"

namespace {

constexpr int32_t kPlain = 1, kRight = 4;

class PaperArea : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    kept_messages_off_ = no_error_msgs_flag();
    no_error_msgs_flag() = 0;
    reset_fake_dialogs();
    kept_prnt_ = XJPRNT, kept_vw_ = VWPRNT, kept_options_ = print_options(), kept_settings_ = print_settings();
    XJPRNT = XjPrntBlock{};
    XJPRNT.area_width = 20.0, XJPRNT.area_height = 10.0;
    kept_quiet_ = engine_quiet_flag();
    engine_quiet_flag() = 0;
    print_options().print_scale = 1.0;
    print_options().paper_units = 1;  // inches: the corner mark is 0.2 units
    print_options().fit_to_page = 0;
    print_settings().range_type = 3;  // the limits: a range of the test's own
    XJCONT.limits[0] = XJCONT.limits[1] = 0.0;
    kept_limit_ = XJCONT.coord_limit;
    XJCONT.coord_limit = 9.9e13;
    set_paper_area_direct_print(0);
  }
  void TearDown() override {
    XJPRNT = kept_prnt_, VWPRNT = kept_vw_, print_options() = kept_options_, print_settings() = kept_settings_;
    set_paper_area_direct_print(0);
    no_error_msgs_flag() = kept_messages_off_;
    engine_quiet_flag() = kept_quiet_;
    XJCONT.coord_limit = kept_limit_;
    reset_fake_dialogs();
    LocateTest::TearDown();
  }
  static QImage front() { return graphics_device.front.copy(); }
  // The lines the message window showed.
  static int32_t said(const std::string& text) {
    int32_t n = 0;
    for (const std::string& m : g_fake_dialogs.text_lines) n += m.find(text) != std::string::npos;
    return n;
  }
  static int32_t confirmations() {
    int32_t n = 0;
    for (const std::string& c : fake_locate_world().calls) n += c.rfind("paper_area", 0) == 0;
    return n;
  }
  static int32_t differing(const QImage& a, const QImage& b) {
    int32_t n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  // The bounding box of the pixels that differ.
  static QRect changed_pixels(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }
  struct Placed {
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    int32_t status = -1;
  };
  static Placed place() {
    Placed p;
    VBOX_PAPER_AREA(p.x1, p.y1, p.x2, p.y2, p.status);
    return p;
  }
  XjPrntBlock kept_prnt_;
  VwPrntBlock kept_vw_;
  PrintOptions kept_options_;
  PrintSettings kept_settings_;
  int32_t kept_messages_off_ = 0, kept_quiet_ = 0;
  double kept_limit_ = 0.0;
};

// A frame that reaches beyond the pixel range at this zoom, or is smaller
// than two pixels, is refused with its eight lines and the bell, before
// anything is drawn; one that fits is not.
TEST_F(PaperArea, AFrameTheZoomCannotShowIsRefusedFirst) {
  struct Case {
    const char* what;
    double pixels_per_unit, w, h;
    int32_t status;
    const char* first_line;
  };
  const Case cases[] = {
      // A4 (less its margins) at scale 1 in millimetres, 0.5 units across.
      {"too big", 128.0, 200.0, 287.0, 2, "Paper size too big relative to drawing size, or zoomed in too close"},
      {"too small", 1.0, 1.5, 10.0, 2, "Paper size too small relative to drawing size, or zoomed out too far"},
      {"fits", 1.0, 20.0, 10.0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_fake_dialogs();
    XJGSCA.SX = XJGSCA.SY = c.pixels_per_unit;
    const QImage before = front();
    const int32_t beeps = beeps_sounded();
    double w = c.w, h = c.h;
    int32_t status = -1;
    TEST_PRN_TOO_CLOSE(w, h, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(differing(front(), before), 0);
    if (!c.first_line) {
      EXPECT_TRUE(g_fake_dialogs.text_lines.empty());
      continue;
    }
    EXPECT_EQ(said(c.first_line), 1);
    EXPECT_EQ(said(". Use Fit to Page"), 1);
    EXPECT_EQ(beeps_sounded(), beeps + 1);
  }
  // Placing refuses such a frame before it locates anything.
  XJGSCA.SX = XJGSCA.SY = 128.0;
  XJPRNT.area_width = 200.0, XJPRNT.area_height = 287.0;
  const QImage before = front();
  const Placed p = place();
  EXPECT_EQ(p.status, 2);
  EXPECT_TRUE(fake_locate_world().calls.empty());
  EXPECT_EQ(differing(front(), before), 0);
}

// The frame follows the cursor in XOR: drawn twice it is gone. Its far
// corner is 20 × 10 units away, or 10 × 20 on a view turned a quarter turn,
// and its corner mark is 0.2 paper inch.
TEST_F(PaperArea, TheFollowingFrameIsTheAreaTurnedWithTheView) {
  struct Case {
    double angle;
    int32_t far_x, far_y;
  };
  for (const Case& c : {Case{0.0, 30, 20}, Case{1.5707963267948966, 20, 30}}) {
    SCOPED_TRACE(c.angle);
    rotate(c.angle);
    XJGSCA.SX = XJGSCA.SY = 1.0;
    XJGSCA.X0 = XJGSCA.Y0 = 0.0;
    const QImage before = front();
    double x = 10.0, y = 10.0;
    FAS_PAPER_AREA(x, y);
    // The changed pixels span the frame: its corner at the located point,
    // the far one 20 × 10 pixels away (10 × 20 turned).
    const QRect changed = changed_pixels(front(), before);
    EXPECT_EQ(changed.width(), c.far_x - 10 + 1);
    EXPECT_EQ(changed.height(), c.far_y - 10 + 1);
    FAS_PAPER_AREA(x, y);
    EXPECT_EQ(differing(front(), before), 0) << "drawn twice it is gone";
    rotate(0.0);
  }
}

// A click places the frame, the confirmation under "Confirm:" offers OK,
// Change, Options and Cancel (no Options when placed from the options
// dialog); Change places it again, the other buttons end with their
// status, the right button ends with 1. Afterwards the view's pixels are as
// before: the frame and the range outline are gone.
TEST_F(PaperArea, TheConfirmationDecidesAndTheViewIsLeftAsItWas) {
  XJCONT.limits[2] = 40.0, XJCONT.limits[3] = 30.0;
  struct Case {
    const char* what;
    int32_t direct;
    std::vector<int32_t> answers;
    int32_t clicks;
    int32_t status, shown;
  };
  const Case cases[] = {
      {"OK", 0, {1}, 1, 0, 1},
      {"Change, then Options", 0, {2, 3}, 2, 2, 2},
      {"Cancel", 0, {4}, 1, 3, 1},
      {"Cancel without Options", 1, {3}, 1, 2, 1},
      {"the right button", 0, {}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_locate_world() = FakeLocateWorld{};
    flush_input_rings(kRingSize);
    set_paper_area_direct_print(c.direct);
    for (int32_t a : c.answers) fake_locate_world().answers.push_back(a);
    for (int32_t k = 0; k < c.clicks; ++k) click_at(kPlain, 12 + k, 8 + k);
    if (c.clicks == 0) click_at(kRight, 12, 8);
    const QImage before = front();
    const Placed p = place();
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(confirmations(), c.shown);
    if (c.shown > 0) {
      const std::string& call = fake_locate_world().calls.back();
      EXPECT_EQ(call, c.direct == 1 ? "paper_area 3153 3152 1551 3142 1550 0" : "paper_area 3153 3152 1551 3142 3186 1550")
          << call;
      EXPECT_DOUBLE_EQ(p.x2 - p.x1, 20.0);
      EXPECT_DOUBLE_EQ(p.y2 - p.y1, 10.0);
    }
    EXPECT_EQ(differing(front(), before), 0);
  }
}

}  // namespace
