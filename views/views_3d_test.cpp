// The 3-D views command: the plan view, the predefined-view list, the rotated
// view of the view dialog, each fitting the drawing to the new view once.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/fakes/app_fakes_view.h"
#include "geometry/upcalls.h"
#include "graphics/fakes/locate_fakes.h"
#include "views/testing/view_fixture.h"
#include "views/view_commands.h"

namespace {

class Views3d : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view_app_fakes = ViewAppFakes{};
    fake_locate_world() = FakeLocateWorld{};
    views_documents_fake.subdrawing_stale = 0;
    test_line(test_point(0.0, 0.0, 0.0), test_point(100.0, 50.0, 20.0));
  }
  static void run(int32_t code) { XJ_VIEWS(code); }
  // True when the drawing's corners lie inside the view and it fills one axis.
  static bool fitted() {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixel_of(0.0, 0.0, x0, y0);
    pixel_of(100.0, 50.0, x1, y1);
    const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    return w <= kWidth + 1e-6 && h <= kHeight + 1e-6 && (w > 0.95 * kWidth || h > 0.95 * kHeight);
  }
};

TEST_F(Views3d, PlanViewComesBackFromA3dViewFittedAsOneLevel) {
  int32_t ierr = 0, top_front_left = 10;
  SETMAT1(ierr, top_front_left);
  ASSERT_EQ(XJM11.work_mode, 1);
  XJZPAR.zoomed_all = 0;
  run(21);
  EXPECT_EQ(XJM11.work_mode, 0) << "the plan view";
  EXPECT_TRUE(fitted());
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  EXPECT_EQ(XJZPAR.background_redraw, 0);
  EXPECT_EQ(views_command_active(), 0);
  EXPECT_EQ(views_documents_fake.subdrawing_stale, 1);
  EXPECT_EQ(IQGLVL(), 2) << "the view change and its fit push one level together";
}

TEST_F(Views3d, ACancelledListOfPredefinedViewsChangesNothing) {
  const double x0 = XJGSCA.X0, s = XJGSCA.SX;
  run(1);
  ASSERT_EQ(fake_locate_world().calls.size(), 1u);
  EXPECT_EQ(fake_locate_world().calls[0], "choice 2222 16 2221") << "16 view names under their title";
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(IQGLVL(), 1);
}

TEST_F(Views3d, TheRotatedViewFitsOnceOrStopsWhenTheDialogIsCancelled) {
  struct Case {
    const char* what;
    int32_t result;  // the dialog's: 0 cancelled, -1 plan view
    int32_t levels;  // the view before is pushed either way
  };
  const Case cases[] = {{"cancelled", 0, 2}, {"plan view chosen", -1, 2}};
  for (const Case& c : cases) {
    if (&c != cases) {
      restart();
      test_line(test_point(0.0, 0.0, 0.0), test_point(100.0, 50.0, 20.0));
    }
    view_app_fakes = ViewAppFakes{};
    view_app_fakes.result = c.result;
    const double x0 = XJGSCA.X0;
    run(5);
    EXPECT_EQ(IQGLVL(), c.levels) << c.what;
    if (c.result == 0) EXPECT_EQ(XJGSCA.X0, x0) << c.what << ": no zoom";
    else EXPECT_TRUE(fitted()) << c.what;
    EXPECT_EQ(views_command_active(), 0) << c.what;
  }
}

}  // namespace
