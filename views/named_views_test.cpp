// Named views: the count and names the lists show, the zoom that fills the
// window with a view, and the rectangle printing takes.
#include "views/named_views.h"

#include <gtest/gtest.h>

#include "files/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "runtime/string_slots.h"
#include "views/testing/view_fixture.h"

namespace {

class NamedViews : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    set_named_view_count(0);
  }
  void TearDown() override {
    set_named_view_count(0);
    ViewTest::TearDown();
  }
  // Stores view n: centre, height and width-to-height ratio.
  static void store(int32_t n, const char* name, double x, double y, double height, double aspect) {
    double values[10] = {x, y, height, aspect, 0, 0, 1, 0, 0, 0};
    FixedText<56> text(name);
    STORE_VIEW(n, values, text);
    set_named_view_count(n);
  }
  static void resize(int32_t width, int32_t height) {
    set_view_client_size(width, height);
    reset_viewports();
    ADJBOR();
    INITT2();
    XJCMG.IVPCUR = -99;
    int32_t view = 1;
    SELVP(view);
  }
  // The world window shown: y of its bottom and top, centre x.
  static void shown(double& y1, double& y2, double& cx) {
    double x1 = 0, x2 = 0;
    int32_t read = 0;
    OPWIN(x1, y1, x2, y2, read);
    cx = (x1 + x2) / 2;
  }
};

TEST_F(NamedViews, ACountOfZeroAndNamesWithoutTrailingBlanks) {
  EXPECT_EQ(NUM_NAMED_VIEWS(), 0);
  store(1, "FRONT   ", 0, 0, 1, 1);
  store(2, "Detail A", 0, 0, 1, 1);
  EXPECT_EQ(NUM_NAMED_VIEWS(), 2);
  int32_t n = 1;
  NEXT_NAMED_VIEW(n);
  EXPECT_EQ(get_cstring(1), "FRONT");
  n = 2;
  NEXT_NAMED_VIEW(n);
  EXPECT_EQ(get_cstring(1), "Detail A");
}

TEST_F(NamedViews, AViewFillsTheWindowByItsHeightOrByItsWidthWhenWider) {
  test_line(test_point(-1000.0, -1000.0), test_point(1000.0, 1000.0));
  store(1, "WIDE", 30.0, 40.0, 100.0, 2.0);
  struct Case {
    int32_t width, height;
    double half_height;  // of the y range shown
  };
  for (const Case c : {Case{800, 400, 50.0}, Case{400, 400, 100.0}, Case{200, 100, 50.0}, Case{100, 400, 400.0}}) {
    resize(c.width, c.height);
    int32_t n = 1;
    views_documents_fake.subdrawing_stale = 0;
    ZOOM_NAMED_VIEW(n);
    double y1 = 0, y2 = 0, cx = 0;
    shown(y1, y2, cx);
    EXPECT_NEAR(y1, 40.0 - c.half_height, 0.01 * c.half_height) << c.width << " x " << c.height;
    EXPECT_NEAR(y2, 40.0 + c.half_height, 0.01 * c.half_height) << c.width << " x " << c.height;
    EXPECT_NEAR(cx, 30.0, 0.5);
    EXPECT_EQ(XJZPAR.no_margin, 0) << "the no-margin flag is cleared again";
    EXPECT_EQ(views_documents_fake.subdrawing_stale, 1);
  }
}

TEST_F(NamedViews, TheRectangleForPrintingIsWidenedByAThousandth) {
  store(1, "PRINT", 0.0, 0.0, 100.0, 1.5);
  store(2, "OFF", 10.0, -20.0, 10.0, 1.0);
  int32_t n = 1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VIEW_SIZE(n, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, -75.15);
  EXPECT_DOUBLE_EQ(y1, -50.1);
  EXPECT_DOUBLE_EQ(x2, 75.15);
  EXPECT_DOUBLE_EQ(y2, 50.1);
  n = 2;
  VIEW_SIZE(n, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 4.99);
  EXPECT_DOUBLE_EQ(y2, -14.99);

  // A drawing read with an offset was moved by it; its views move with it.
  XJOFF.x = -1000.0, XJOFF.y = 500.0;
  n = 1;
  VIEW_SIZE(n, x1, y1, x2, y2);
  XJOFF = XjOffBlock{};
  EXPECT_DOUBLE_EQ(x1, -1075.15);
  EXPECT_DOUBLE_EQ(y2, 550.1);
}

}  // namespace
