// The View menu's whole-view commands, the paging keys, the GPS centring and
// the start-up view, run through the real zoom on a 200 x 100 view.
#include "views/view_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "database/counters.h"
#include "import/fakes/upcall_fakes.h"
#include "import/header_section.h"
#include "runtime/fakes/print_fakes.h"
#include "views/fakes/print_fakes.h"
#include "views/gps_centring.h"
#include "views/testing/view_fixture.h"
#include "views/zoom_switches.h"

void ZOOM_PAGE(int32_t& key);

namespace {

class ViewCommands : public ViewTest {
 protected:
  // The base set-up runs first. The print flag, the header's limits flag, the drawing offset and
  // the zoom range are globals that the commands read, so each is put back here and no test
  // inherits what an earlier one left.
  void SetUp() override {
    ViewTest::SetUp();
    DXFHDR.limits_valid = 0;
    std::fill(XJCONT.range_box, XJCONT.range_box + 6, 0.0);
    XJOFF = XjOffBlock{};
    g_print_running = 0;
    views_print_fake = ViewsPrintFake{};
    // The central part reaches to 0.75 of the half window. The GPS test places its positions at
    // 0.74 and 0.76, just on either side of this, so the two must change together.
    double size = 0.75;
    F_GPS_CEN_SIZE(size);
  }
  void TearDown() override {
    DXFHDR.limits_valid = 0;
    // The limits are cleared here only, not in SetUp: a box left behind by drawing_with_limits
    // would still be there for a later test that flags limits as valid without writing its own.
    std::fill(XJCONT.limits, XJCONT.limits + 6, 0.0);
    std::fill(XJCONT.range_box, XJCONT.range_box + 6, 0.0);
    XJOFF = XjOffBlock{};
    ViewTest::TearDown();
  }
  // The world window the view shows: x1, y1 at pixel (0, 0), x2, y2 at the
  // far corner.
  struct Window {
    double x1, y1, x2, y2;
    double cx() const { return (x1 + x2) / 2; }
    double cy() const { return (y1 + y2) / 2; }
    // Width and height keep their sign, from pixel (0, 0) towards the far corner, so a test that
    // needs a size takes the absolute value.
    double w() const { return x2 - x1; }
    double h() const { return y2 - y1; }
  };
  static Window window() {
    Window v{};
    int32_t read = 0;
    OPWIN(v.x1, v.y1, v.x2, v.y2, read);
    return v;
  }
  // The drawing: a line from (0, 0) to (100, 50); its limits (valid) the
  // box (-100, -100) .. (300, 100), held as x max, x min, y max, y min. The
  // zoom range holds what an earlier zoom left there.
  static void drawing_with_limits() {
    test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
    DXFHDR.limits_valid = 1;
    const double limits[6] = {300.0, -100.0, 100.0, -100.0, 0.0, 0.0};
    std::copy(limits, limits + 6, XJCONT.limits);
    // A leftover window 10 units wide: if ZOOM_LIMITS fitted the zoom range without filling it
    // from the limits first, neither shows_extents nor shows_limits would hold.
    const double earlier[6] = {10.0, 20.0, 10.0, 20.0, 0.0, 0.0};
    std::copy(earlier, earlier + 6, XJCONT.range_box);
  }
  // A pixel of the view in world units: the fit places edges on whole pixels.
  static double pixel() { return std::fabs(window().w()) / kWidth; }
  // The extents centre on x = 50 and show a little over 100 units, the limits centre on x = 100
  // and show a little over 400. A pixel is then about 0.5 or 2 units, far less than the 50 units
  // between the two centres.
  static bool shows_extents() { return std::fabs(window().cx() - 50.0) < pixel() && window().w() < 110.0; }
  static bool shows_limits() { return std::fabs(window().cx() - 100.0) < pixel() && window().w() > 390.0; }
  // A reference to the fake's flag, so that a test can also clear it before a command and see that
  // the command itself set it.
  static int32_t& stale() { return views_documents_fake.subdrawing_stale; }
};

TEST_F(ViewCommands, ZoomAllFitsTheExtentsButALayoutReadShowsItsLimitsOnce) {
  drawing_with_limits();
  XJZPAR.one_to_one = 1;
  // Set once and not cleared between the two calls: the second Zoom All reaches the extents only
  // because IS_ACAD_LAYOUT no longer answers 1 once it has been asked.
  import_upcall_fakes.acad_layout = 1;
  ZOOM_ALL();
  EXPECT_TRUE(shows_limits()) << "first Zoom All after the read of a layout";
  EXPECT_EQ(XJZPAR.zoomed_all, 0) << "the limits zoom clears it";
  EXPECT_EQ(XJZPAR.one_to_one, 0);
  EXPECT_EQ(stale(), 1);
  ZOOM_ALL();
  EXPECT_TRUE(shows_extents()) << "the next Zoom All";
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  EXPECT_EQ(IQGLVL(), 3) << "each zoom pushed one level";
  // The order changes on the way: the limits are held as maximum before minimum (300, -100, 100,
  // -100), the range as minimum before maximum. The later fit to the extents leaves the range as
  // ZOOM_LIMITS wrote it.
  const double limits[6] = {-100, 300, -100, 100, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(XJCONT.range_box[i], limits[i]) << "the zoom range stays";
}

TEST_F(ViewCommands, ZoomLimitsFitsValidLimitsElseActsAsZoomAll) {
  drawing_with_limits();
  ZOOM_LIMITS();
  EXPECT_TRUE(shows_limits());
  EXPECT_EQ(XJZPAR.zoomed_all, 0);
  EXPECT_EQ(stale(), 1);

  const double range[6] = {-100, 300, -100, 100, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(XJCONT.range_box[i], range[i]) << "the limits stay in the zoom range";

  stale() = 0;
  // The limits themselves still hold the 400 by 200 box, so the header's flag alone turns the
  // command to the extents.
  DXFHDR.limits_valid = 0;
  ZOOM_LIMITS();
  EXPECT_TRUE(shows_extents()) << "without valid limits";
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  EXPECT_EQ(stale(), 1);
  EXPECT_EQ(DEF_LIMITS_VALID(), 0);

  // Limits flagged valid but of no size (a layout without a sheet) are no
  // window to fit: the extents are shown.
  DXFHDR.limits_valid = 1;
  // With all six values 0 the test 0 > 0 fails for x, and the flag no longer matters.
  std::fill(XJCONT.limits, XJCONT.limits + 6, 0.0);
  ZOOM_LIMITS();
  EXPECT_TRUE(shows_extents()) << "limits of no size";
}

TEST_F(ViewCommands, ZoomAllDuringAPrintKeepsThePrinterValuesAndTheFlags) {
  drawing_with_limits();
  g_print_running = 1;
  ZOOM_ALL();
  EXPECT_EQ(views_print_fake.stored, 1);
  EXPECT_EQ(views_print_fake.restored, 1);
  // During a print ZOOM_ALL skips its own writes to zoomed_all and one_to_one, so the 1 found here
  // comes from the zoom to the extents.
  EXPECT_EQ(XJZPAR.zoomed_all, 1) << "set by the fit itself";
  EXPECT_TRUE(shows_extents());
}

// Three zooms raise the history from level 1 to level 4. That matters because XJVIEW installs the
// saved view only above level 2; with fewer zooms it would go back to level 1 instead.
TEST_F(ViewCommands, RevertRightAfterALoadRecallsTheSavedViewThenStepsBack) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  ZOOM_ALL();  // the view the drawing was loaded with
  double range[6] = {0, 10, 0, 10, 0, 0};
  ZOOM_TO_RANGE(range);
  const Window small = window();
  ZOOM_ALL();
  // The drawing's saved view: a recognisable window about (40, 20).
  XJVIEX.slot[0].x0 = XJGSCA.X0 + 10;
  XJVIEX.slot[0].y0 = XJGSCA.Y0;
  // The scale is the current one and only x0 differs, so the recalled view has the same width as
  // the full view but another centre.
  XJVIEX.slot[0].scale = XJGSCA.SX;
  XJVIEX.slot[0].angle = 0.0;
  const Window all = window();

  // A cleared flag sends VWREVERT to the saved view. That recall sets the flag again, which is why
  // the next two calls step through the history instead.
  stale() = 0;  // the sub-drawing was just read back
  VWREVERT();
  EXPECT_EQ(stale(), 1);
  EXPECT_NE(window().cx(), all.cx()) << "the saved view came back";
  EXPECT_NEAR(window().w(), all.w(), 1e-6);
  const Window saved = window();

  VWREVERT();
  EXPECT_NEAR(window().cx(), all.cx(), 1e-6) << "back one level";
  VWREVERT();
  EXPECT_NEAR(window().cx(), saved.cx(), 1e-6) << "revert exchanges the last two views";
  EXPECT_NE(window().w(), small.w());
}

TEST_F(ViewCommands, OneToOneIsOnlyForRasterDocuments) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  ZOOM_ALL();
  const Window before = window();
  // A successful 1:1 zoom would clear this flag, so finding it still 1 shows that the command
  // returned before it changed anything.
  XJZPAR.zoomed_all = 1;
  VWSCALE1TO1();
  EXPECT_NE(message().find("Zoom 1:1 applicable only to bitmaps"), std::string::npos) << message();
  EXPECT_EQ(XJZPAR.one_to_one, 0);
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  EXPECT_EQ(window().x1, before.x1);
  EXPECT_EQ(window().w(), before.w());
  EXPECT_EQ(IQGLVL(), 2);
}

TEST_F(ViewCommands, FitPageWidthAndTheMenuZoomClearTheirFlagsAndMarkTheView) {
  // The line is 10 wide and 100 high. Fitting all of it would need a window about 200 wide, while
  // fitting the width alone gives 10 / 0.992, about 10.08.
  test_line(test_point(0.0, 0.0), test_point(10.0, 100.0));
  XJZPAR.zoomed_all = 1;
  FIT_PAGE_WIDTH();
  EXPECT_EQ(XJZPAR.zoomed_all, 0);
  EXPECT_EQ(stale(), 1);
  EXPECT_NEAR(window().w(), 10.0 / (1 - 2 * static_cast<double>(0.004f)), 1e-6) << "the width fills the view";

  XJZPAR.one_to_one = 1;
  stale() = 0;
  // Mode 8 is the revert. XJ_ZOOM keeps one_to_one for mode 5 only, so any other mode clears it.
  int32_t back = 8;
  XJ_ZOOM(back);
  EXPECT_EQ(XJZPAR.one_to_one, 0);
  EXPECT_EQ(stale(), 1);
  EXPECT_EQ(IQGLVL(), 2) << "the revert exchanged the two views";
}

TEST_F(ViewCommands, PagingMovesTheWindowByItsFractionInTheTurnedDirection) {
  struct Case {
    const char* what;
    int32_t key;
    double turn;  // plan rotation in degrees
    int32_t raster;
    // The fractions apply to the signed width and height: -0.9 moves the centre towards the edge
    // of pixel row 0. At 180 degrees the height changes sign with the view, so Page Down stays at
    // +0.9; at 90 degrees the screen's vertical runs along world x, so the move shows in fx.
    double fx, fy;  // the move of the centre in widths and heights
  };
  const Case cases[] = {
      {"Page Up", 1, 0, 0, 0.0, -0.9},
      {"Page Down", 2, 0, 0, 0.0, 0.9},
      {"left arrow on a drawing", 37, 0, 0, 0.24, 0.0},
      {"right arrow on a drawing", 39, 0, 0, -0.24, 0.0},
      {"up arrow on a raster", 38, 0, 1, 0.0, -0.1},
      {"down arrow on a raster", 40, 0, 1, 0.0, 0.1},
      {"Page Down at 90 degrees", 2, 90, 0, 0.9, 0.0},
      {"Page Up at 270 degrees", 1, 270, 0, -0.9, 0.0},
      {"left arrow at 90 degrees", 37, 90, 0, 0.0, -0.24},
      {"Page Down at 180 degrees", 2, 180, 0, 0.0, 0.9},
  };
  for (const Case& c : cases) {
    // SetUp has already prepared the first case; each later one restarts, so that it does not
    // begin with the turn and the history of the case before.
    if (&c != cases) restart();
    test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
    ZOOM_ALL();
    if (c.turn != 0) {
      double turn = c.turn;
      GROTAT(turn);
    }
    views_documents_fake.raster_drawing = c.raster;
    // Taken after the turn, so that the differences below measure the paging alone.
    const Window before = window();
    int32_t key = c.key;
    ZOOM_PAGE(key);
    const Window after = window();
    const double tol = 1e-6 * std::fabs(before.w());
    EXPECT_NEAR(after.cx() - before.cx(), c.fx * before.w(), tol) << c.what;
    EXPECT_NEAR(after.cy() - before.cy(), c.fy * before.h(), tol) << c.what;
    EXPECT_NEAR(after.w(), before.w(), tol) << c.what << ": the size stays";
    EXPECT_NEAR(after.h(), before.h(), tol) << c.what;
  }
}

TEST_F(ViewCommands, AGpsPositionInsideTheCentralPartLeavesTheViewOutsideItRecentres) {
  test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  ZOOM_ALL();
  const Window v = window();
  // With a half width of about 50 units the edge of the central part lies about 37.5 from the
  // centre: 0.74 gives 37 and stays inside, 0.76 further down gives 38 and falls outside.
  const double inside_x = v.cx() + 0.74 * v.w() / 2, inside_y = v.cy() - 0.74 * std::fabs(v.h()) / 2;
  double x = inside_x, y = inside_y;
  AUTO_PAN_CENTER(x, y);
  EXPECT_EQ(window().x1, v.x1);
  EXPECT_EQ(window().y1, v.y1);
  // Still the one level pushed by Zoom All: a position inside the central part must not fill the
  // history with views that never changed.
  EXPECT_EQ(IQGLVL(), 2);

  x = v.cx() + 0.76 * v.w() / 2;
  // Only x lies outside the central part; one coordinate is enough to recentre the view.
  y = v.cy();
  AUTO_PAN_CENTER(x, y);
  const double tol = 1e-6 * v.w();
  EXPECT_NEAR(window().cx(), x, tol);
  EXPECT_NEAR(window().cy(), y, tol);
  EXPECT_NEAR(window().w(), v.w(), tol) << "the scale stays";
}

TEST_F(ViewCommands, TheStartUpViewIsASquareAboutTheCentrePlusTheDrawingOffset) {
  struct Case {
    const char* what;
    double dx, dy;
  };
  const Case cases[] = {{"no offset", 0.0, 0.0}, {"shifted read", -1000.0, 500.0}};
  for (const Case& c : cases) {
    if (&c != cases) restart();
    // The drawing is 4000 units wide, so a fit to its extents could not pass for the 20 unit
    // square.
    test_line(test_point(-2000.0, -2000.0), test_point(2000.0, 2000.0));
    XJOFF.x = c.dx;
    XJOFF.y = c.dy;
    views_documents_fake.zoom_switch[0] = 30.0;
    views_documents_fake.zoom_switch[1] = 40.0;
    views_documents_fake.zoom_switch[2] = 20.0;
    ZOOM_STARTUP_VIEW();
    const Window v = window();
    EXPECT_NEAR(v.cx(), 30.0 + c.dx, pixel()) << c.what;
    EXPECT_NEAR(v.cy(), 40.0 + c.dy, pixel()) << c.what;
    // The view is twice as wide as high, so the height decides the scale: 20 / 0.992 is about
    // 20.16.
    EXPECT_NEAR(std::fabs(v.h()), 20.0 / (1 - 2 * static_cast<double>(0.004f)), 1e-6)
        << c.what << ": the square's side fills the height inside the margin";
    // Half the side, 10, on either side of (30, 40) gives 20..40 and 30..50. The shifted read
    // moves these to -980..-960 and 530..550.
    const double square[6] = {20.0 + c.dx, 40.0 + c.dx, 30.0 + c.dy, 50.0 + c.dy, 0.0, 0.0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(XJCONT.range_box[i], square[i]) << c.what << " slot " << i;
    EXPECT_EQ(stale(), 1);
  }
}

}  // namespace
