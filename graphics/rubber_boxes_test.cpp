/*
 * Runs the rubber box routines against fakes and checks corners, result codes, messages and
 * pixels. VBOX1 takes its corners from a queue of SEL1PT answers and its button presses from a
 * queue of dialog answers. VBOX_CORE_0 and VRECT instead run on clicks scripted through
 * LocateTest, one action per wait. The remaining tests set shared state directly and read back
 * what a call leaves there.
 */
#include "graphics/rubber_boxes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/selection_range.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/testing/locate_fixture.h"

namespace {

class RubberBox : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    // On a varied picture, a box line that is not taken off shows up when images are compared.
    scribble();
    fake_device_world().status_messages.clear();
  }
  // The corners SEL1PT answers, in order.
  static void corners(std::vector<FakeLocateWorld::Locate> locates) {
    for (const auto& l : locates) fake_locate_world().locates.push_back(l);
  }
  static int32_t messages(const std::string& text) {
    int32_t n = 0;
    // Each comparison adds 0 or 1, so a message counts once however often it holds the text.
    for (const std::string& m : fake_device_world().status_messages) n += m.find(text) != std::string::npos;
    return n;
  }
  struct Box {
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    int32_t result = -1, cancelled = -1;
  };
  // The by-value parameters give VBOX1 the lvalues its reference arguments need.
  static Box vbox1(int32_t dialog, int32_t prompt = 0) {
    Box b;
    VBOX1(b.x1, b.y1, b.x2, b.y2, b.result, prompt, dialog, b.cancelled);
    return b;
  }
  // A deep copy, so later drawing on the front image cannot alter the snapshot.
  static QImage front() { return graphics_device.front.copy(); }
  static int32_t dialogs() {
    int32_t n = 0;
    for (const std::string& c : fake_locate_world().calls) n += c.rfind("paper_area", 0) == 0;
    return n;
  }
};

TEST_F(RubberBox, CornersAtTheSameXOrYAreRefusedAndOnePixelApartAccepted) {
  // Three pairs: the first shares x = 10, the second shares y = 10, and the third differs by 1 in
  // both, so two refusals come before the box is taken.
  corners({{10, 10, 1}, {10, 20, 1}, {10, 10, 1}, {25, 10, 1}, {10, 10, 1}, {11, 11, 1}});
  const Box b = vbox1(0);
  EXPECT_EQ(messages("At same X or Y Coordinates"), 2);
  EXPECT_EQ(b.result, 0);
  EXPECT_EQ(b.cancelled, 0);
  EXPECT_EQ(b.x1, 10);
  EXPECT_EQ(b.x2, 11);
  EXPECT_EQ(b.y2, 11);
  EXPECT_EQ(fake_locate_world().calls[0], "SEL1PT 1181") << "the default prompt";
  EXPECT_EQ(XJCMG.ICURAC, 0);
}

TEST_F(RubberBox, TheConfirmationChangesRestartsAndOptionsOrCancelEnd) {
  struct Case {
    int32_t dialog;
    std::vector<int32_t> answers;
    int32_t result, shown;
  };
  // The same answer number means different buttons: 3 is "Options" in dialog 1 but "Cancel" in
  // dialog 2, and both give result 2.
  const Case cases[] = {
      {1, {2, 3}, 2, 2},  // "Change", then "Options"
      {1, {4}, 3, 1},     // "Cancel"
      {1, {1}, 0, 1},     // "OK"
      {2, {3}, 2, 1},     // "Cancel" of the three-button box
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps unused corners and answers, and earlier calls, out of the next
    // one.
    fake_locate_world() = FakeLocateWorld{};
    // The second pair is used only when "Change" asks for a new box.
    corners({{10, 10, 1}, {20, 30, 1}, {12, 12, 1}, {22, 32, 1}});
    for (int32_t a : c.answers) fake_locate_world().answers.push_back(a);
    const QImage before = front();
    const Box b = vbox1(c.dialog);
    EXPECT_EQ(b.result, c.result) << c.dialog;
    EXPECT_EQ(b.cancelled, 0);
    EXPECT_EQ(dialogs(), c.shown);
    EXPECT_TRUE(front() == before) << "the box is taken off again";
  }
  // The calls left here are those of the last case, dialog 2, whose final caption 0 means no
  // fourth button.
  EXPECT_EQ(fake_locate_world().calls[1], "SEL1PT 1181");
  const std::string asked = "paper_area 3153 3152 1551 3142 1550 0";
  EXPECT_NE(std::find(fake_locate_world().calls.begin(), fake_locate_world().calls.end(), asked),
            fake_locate_world().calls.end());
}

TEST_F(RubberBox, WithoutConfirmationAMiddleButtonCornerStartsAgain) {
  corners({{10, 10, 1}, {20, 30, 2}, {12, 12, 1}, {22, 32, 1}});
  const Box b = vbox1(0, 1321);
  EXPECT_EQ(b.result, 0);
  EXPECT_EQ(b.x1, 12);
  EXPECT_EQ(fake_locate_world().calls[0], "SEL1PT 1321");
}

TEST_F(RubberBox, DialogThreeLeavesTheBoxOnTheView) {
  corners({{10, 10, 1}, {20, 30, 1}});
  const QImage before = front();
  const Box b = vbox1(3);
  EXPECT_EQ(b.result, 0);
  // Pixel (15, 10) lies on the box's edge from x = 10 to 20; the mask drops alpha, as at() does.
  EXPECT_NE(at(15, 10), before.pixel(to_device_x(15), to_device_y(10)) & 0xffffff);
  EXPECT_EQ(dialogs(), 0);
}

TEST_F(RubberBox, ABreakCancelsAndAnotherKeyEndsWithoutABox) {
  // Code 5 stands for the break, while code 4 below ends the locate without a corner.
  corners({{10, 10, 5}});
  Box b = vbox1(1);
  EXPECT_EQ(b.cancelled, 1);
  EXPECT_EQ(b.result, 0);
  corners({{10, 10, 1}, {20, 20, 4}});
  b = vbox1(1);
  EXPECT_EQ(b.cancelled, 0);
  EXPECT_EQ(b.result, 1);
}

TEST_F(RubberBox, TheCoreRefusesASecondCornerWithinOnePixel) {
  click_at(1, 10, 10);
  click_at(1, 11, 30);  // within 1 pixel in x
  int32_t back_x = -1, back_y = -1;
  // Runs at the wait after the refused click, when the fixed corner must be back at (10, 10).
  then([&] {
    back_x = crosshair_state.fixed_x;
    back_y = crosshair_state.fixed_y;
  });
  click_at(1, 30, 25);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t cancelled = -1;
  VBOX_CORE_0(x1, y1, x2, y2, cancelled);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 10);
  EXPECT_EQ(x2, 30);
  EXPECT_EQ(y2, 25);
  EXPECT_EQ(back_x, 10) << "the rubber box starts at the first corner again";
  EXPECT_EQ(back_y, 10);
  EXPECT_EQ(messages("At same X or Y Coordinates"), 1);
  // Zero overruns shows that the script sufficed and no fallback right click ended the locate.
  EXPECT_EQ(overruns_, 0);
}

TEST_F(RubberBox, TheMiddleButtonTakesTheWholeViewAndTheRightCancels) {
  click_at(2, 10, 10);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t cancelled = -1;
  VBOX_CORE_0(x1, y1, x2, y2, cancelled);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, XJGWID.IWIDTH - 1);
  EXPECT_EQ(y2, XJGWID.IHEIGHT - 1);
  click_at(4, 10, 10);
  VBOX_CORE_0(x1, y1, x2, y2, cancelled);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(RubberBox, TheZoomWindowGivesTheCentresAndTheFactorOrNothingWhenCancelled) {
  // The 7s are markers that must survive the cancelled call.
  double xb = 7, yb = 7, xv = 7, yv = 7, factor = 7;
  int32_t result = 0;
  click_at(4, 10, 10);
  VRECT(xb, yb, xv, yv, factor, result);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(xb, 7);
  EXPECT_EQ(yv, 7);
  EXPECT_EQ(factor, 7);
  click_at(1, 10, 10);
  click_at(1, 20, 30);
  VRECT(xb, yb, xv, yv, factor, result);
  EXPECT_EQ(result, 1);
  // The box from (10, 10) to (20, 30) has its centre at (15, 20) and measures 10 by 20; the
  // smaller ratio makes it fit both ways.
  EXPECT_EQ(xb, 15);
  EXPECT_EQ(yb, 20);
  EXPECT_EQ(xv, (XJGWID.IWIDTH - 1) / 2.0);
  EXPECT_DOUBLE_EQ(factor, std::fmin((XJGWID.IWIDTH - 1) / 10.0, (XJGWID.IHEIGHT - 1) / 20.0));
  EXPECT_EQ(overruns_, 0);
}

TEST_F(RubberBox, TheWipeShowsTheReadoutAgainAndThePointKindHasNoLayer) {
  XJMODX.readout_suppressed = 1;
  int32_t keep = 1;
  WIPE_BOX(keep);
  EXPECT_EQ(XJMODX.readout_suppressed, 0);
  // These kinds lie just outside 2 to 6 or are 0.
  for (int32_t kind : {1, 0, 7}) {
    int32_t n = 1;
    EXPECT_EQ(IENT_GETLAY(kind, n), 0) << kind;
  }
}

TEST_F(RubberBox, TheWholeDrawingRangeTakesTheExtentsAndTheViewsPixels) {
  // Six different values, so a swapped pair would fail.
  const double extents[6] = {100, -5, 50, -2, 3, 1};
  for (int i = 0; i < 6; ++i) XJCONT.extents[i] = extents[i];
  XJRANG.last_entity = 7;  // a list search left off at entry 4
  XJRANG.last_kind = 3;
  XJRANG.resume_index = 4;
  RANGE_1();
  EXPECT_EQ(XJRANG.last_entity, 0);
  EXPECT_EQ(XJRANG.last_kind, 0);
  EXPECT_EQ(XJRANG.resume_index, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(XJRANG.extents[i], extents[i]);
  EXPECT_EQ(XJRANG.pixels[0], XJGWID.IWIDTH - 1);
  EXPECT_EQ(XJRANG.pixels[1], 1);
  EXPECT_EQ(XJRANG.pixels[2], XJGWID.IHEIGHT - 1);
  EXPECT_EQ(XJRANG.pixels[3], 1);
  EXPECT_EQ(IGETVP(), 1);
}

}  // namespace
