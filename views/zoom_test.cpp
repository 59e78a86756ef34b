#include "views/zoom.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QObject>

#include <cmath>

#include "database/clear_database.h"
#include "graphics/fakes/input_fakes.h"
#include "import/upcalls.h"
#include "graphics/kernel.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/testing/temp_dir.h"
#include "views/testing/view_fixture.h"

namespace {

using Zoom = ViewTest;

// Points at the corners of the box (x1, y1) .. (x2, y2), joined by a line.
void box_drawing(double x1, double y1, double x2, double y2) { test_line(test_point(x1, y1), test_point(x2, y2)); }

TEST_F(Zoom, FitSpansTheUsableSpanFromTheMarginPixelAndCentresTheOtherAxis) {
  struct Case {
    const char* what;
    double x2, y2;
  };
  const Case cases[] = {{"wider than the view", 100.0, 10.0}, {"taller than the view", 10.0, 100.0}};
  for (const Case& c : cases) {
    if (&c != cases) restart();
    box_drawing(0.0, 0.0, c.x2, c.y2);
    mode(-1);
    const double m = static_cast<double>(0.004f);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixel_of(0.0, 0.0, x0, y0);
    pixel_of(c.x2, c.y2, x1, y1);
    if (c.x2 > c.y2) {
      EXPECT_NEAR(x0, std::lround(m * kWidth), 1e-6) << c.what;
      EXPECT_NEAR(x1 - x0, (1 - 2 * m) * kWidth, 1e-6) << c.what;
      EXPECT_NEAR((y0 + y1) / 2, std::lround(m * kHeight) + (1 - 2 * m) * kHeight / 2, 1e-6) << c.what;
    } else {
      EXPECT_NEAR(y0, std::lround(m * kHeight), 1e-6) << c.what;
      EXPECT_NEAR(y1 - y0, (1 - 2 * m) * kHeight, 1e-6) << c.what;
      EXPECT_NEAR((x0 + x1) / 2, std::lround(m * kWidth) + (1 - 2 * m) * kWidth / 2, 1e-6) << c.what;
    }
    EXPECT_EQ(IQGLVL(), 2) << "one level pushed";
    EXPECT_EQ(XJZPAR.zoomed_all, 1);
    EXPECT_EQ(XJZPAR.fit, 1);
  }
}

// The fit for a window never shown sets the view the fit to all sets, and
// leaves the window's picture as it was.
TEST_F(Zoom, TheUndrawnFitSetsTheViewOfTheFitWithoutDrawingIt) {
  constexpr QRgb kUntouched = 0xff123456;
  const auto changed_pixels = [] {
    int32_t n = 0;
    const QImage& front = graphics_device.front;
    for (int y = 0; y < front.height(); ++y)
      for (int x = 0; x < front.width(); ++x) n += front.pixel(x, y) != kUntouched;
    return n;
  };
  const struct {
    const char* what;
    void (*fit)();
    bool drawn;
  } cases[] = {{"fit to all", [] { mode(-1); }, true}, {"undrawn fit", ZOOM_ALL_UNDRAWN, false}};
  double corners[2][4] = {};
  for (int32_t i = 0; i < 2; ++i) {
    if (i > 0) restart();
    box_drawing(3.0, -2.0, 90.0, 40.0);
    graphics_device.front.fill(kUntouched);
    cases[i].fit();
    EXPECT_EQ(changed_pixels() > 0, cases[i].drawn) << cases[i].what;
    pixel_of(3.0, -2.0, corners[i][0], corners[i][1]);
    pixel_of(90.0, 40.0, corners[i][2], corners[i][3]);
    EXPECT_EQ(IQGLVL(), 2) << cases[i].what;
    EXPECT_EQ(XJZPAR.zoomed_all, 1) << cases[i].what;
    EXPECT_EQ(XJZPAR.fit, 1) << cases[i].what;
  }
  for (int32_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(corners[1][k], corners[0][k]) << k;
  EXPECT_NE(corners[0][0], corners[0][2]);
}

TEST_F(Zoom, ARasterImageFitsWithoutMarginAndFitWidthMeetsTheTopMargin) {
  box_drawing(0.0, 0.0, 100.0, 10.0);
  views_documents_fake.single_bitmap = 1;
  mode(-1);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  pixel_of(0.0, 0.0, x0, y0);
  pixel_of(100.0, 10.0, x1, y1);
  EXPECT_NEAR(x0, 0.0, 1e-6);
  EXPECT_NEAR(x1, kWidth, 1e-6);

  views_documents_fake.single_bitmap = 0;
  box_drawing(0.0, 0.0, 10.0, 100.0);  // now taller: fit width decides by the width alone
  mode(9);
  const double m = static_cast<double>(0.004f);
  pixel_of(0.0, 0.0, x0, y0);
  pixel_of(100.0, 100.0, x1, y1);
  EXPECT_NEAR(x1 - x0, (1 - 2 * m) * kWidth, 1e-6);
  EXPECT_NEAR(y1, std::lround(m * kHeight) + (1 - 2 * m) * kHeight, 1e-6) << "top of the extents at the top margin";
}

TEST_F(Zoom, ASinglePointKeepsTheScaleOnTheMarginCorner) {
  test_point(5.0, 7.0);
  const double before = XJGSCA.SX;
  mode(-1);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before);
  double px = 0, py = 0;
  pixel_of(5.0, 7.0, px, py);
  EXPECT_NEAR(px, std::lround(0.004 * kWidth), 1e-9);
  EXPECT_NEAR(py, std::lround(0.004 * kHeight), 1e-9);
}

// The centre zooms take their point from the 1:1 view's centre here: the
// middle of a raster image symbol of the given size (the located point's
// stand-in in these tests); with the GPS link centring, a zoom acts once.
void centre_zooms_on(double x, double y) {
  int32_t image = test_symbol(kCodeImage);
  GSTSTR(image);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 0.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 0.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 2 * x);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 2 * y);
  PSTSTR(image);
  views_documents_fake.base_bitmap = image;
  fake_input_world().base_bitmap = 1;
  XJZPAR.one_to_one = 1;
  XJZPAR.gps_status = XJZPAR.gps_autocen = 1;
}

TEST_F(Zoom, InAndOutMultiplyOrDivideAndPutThePointOnTheCentrePixel) {
  box_drawing(0.0, 0.0, 100.0, 50.0);
  centre_zooms_on(30.0, 20.0);
  for (int32_t m : {6, 7, 7, 6}) {
    const double s = XJGSCA.SX;
    const int32_t levels = IQGLVL();
    mode(m);
    const double expected = m == 6 ? s * kZoomFactor : s / kZoomFactor;
    EXPECT_NEAR(XJGSCA.SX / expected, 1.0, 1e-14) << m;
    double px = 0, py = 0;
    pixel_of(30.0, 20.0, px, py);
    EXPECT_NEAR(px, kWidth / 2, 0.5) << m;
    EXPECT_NEAR(py, kHeight / 2, 0.5) << m;
    EXPECT_EQ(IQGLVL(), levels + 1) << "exactly one level per accepted zoom";
    EXPECT_EQ(XJZPAR.zoomed_all, 0);
  }
  EXPECT_EQ(kZoomFactor, 1.7089999914169312);
}

// The user at a located zoom: the press of the given button, queued for the
// first locate to take, then, each time a locate waits, its release and after
// it right clicks, which cancel the next locate of a repeating zoom.
class LocateAnswers {
 public:
  explicit LocateAnswers(int32_t button) {
    queue_event(button);
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  queue_event(waits_++ % 2 == 0 ? 0 : 4);
                                  QAbstractEventDispatcher::instance()->wakeUp();
                                });
  }
  ~LocateAnswers() { QObject::disconnect(waiting_); }

 private:
  QMetaObject::Connection waiting_;
  int32_t waits_ = 0;
};

// A middle click (key code 2) turns the zoom's direction round; a cancelled
// locate ends a repeating zoom with nothing more changed, and a zoom or box
// cancelled at once changes nothing and pushes no level.
TEST_F(Zoom, KeyCodeTwoReversesTheDirectionAndACancelledLocateChangesNothing) {
  box_drawing(0.0, 0.0, 100.0, 50.0);
  mode(-1);
  struct Case {
    int32_t mode;
    int32_t button;
    double factor;  // the scale after the zoom over the scale before
  };
  const Case cases[] = {{6, 1, kZoomFactor}, {6, 2, 1.0 / kZoomFactor}, {7, 1, 1.0 / kZoomFactor},
                        {7, 2, kZoomFactor}};
  for (const Case& c : cases) {
    const double s = XJGSCA.SX;
    const int32_t levels = IQGLVL();
    {
      LocateAnswers user(c.button);
      mode(c.mode);
    }
    EXPECT_NEAR(XJGSCA.SX / s, c.factor, 1e-12) << c.mode << " button " << c.button;
    EXPECT_EQ(IQGLVL(), levels + 1) << "one level for the accepted zoom, none for the cancelled locate";
  }

  const double s = XJGSCA.SX, x0 = XJGSCA.X0, y0 = XJGSCA.Y0;
  const int32_t levels = IQGLVL();
  for (int32_t m : {6, 3}) {
    LocateAnswers user(4);
    mode(m);
  }
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(XJGSCA.Y0, y0);
  EXPECT_EQ(IQGLVL(), levels);
}

TEST_F(Zoom, AViewportClipLeftInForceIsForgottenByZoomAndByTheClear) {
  // The viewport whose clip is in force (its symbol number): left behind by a
  // draw that was broken off, it would keep the next viewport from setting
  // its own clip.
  box_drawing(0, 0, 100, 50);
  for (int32_t m : {-1, 9}) {
    viewport_clip_flag() = 7;
    mode(m);
    EXPECT_EQ(viewport_clip_flag(), 0) << m;
  }
  // The clear makes its scratch files in the work folder.
  TempDir work;
  const XjPawdBlock folders = XJPAWD;
  XJPAWD.work_dir.ref().assign(work.path() + "/");
  XJPAWD.work_dir_len = static_cast<int32_t>(work.path().size()) + 1;
  XJPAWD.lock_dir_len = 0;
  viewport_clip_flag() = 7;
  int32_t clear = 2;
  XJCLR(clear);
  close_all_channels();
  XJPAWD = folders;
  EXPECT_EQ(viewport_clip_flag(), 0);
  viewport_clip_flag() = 7;
  mode(-1);  // the drawing is empty now: the zoom does nothing else
  EXPECT_EQ(viewport_clip_flag(), 0);
}

TEST_F(Zoom, AnEmptyDrawingZoomsSilently) {
  const double s = XJGSCA.SX, x0 = XJGSCA.X0;
  for (int32_t m : {-1, 9, 6, 7, 3, 5}) mode(m);
  EXPECT_EQ(IQGLVL(), 1);
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(XJZPAR.zoomed_all, 0);
}

TEST_F(Zoom, TheZoomInLimitIsTenToTheTenOverTheBaseScaleAtLeastOne) {
  struct Case {
    double k, scale;
    int32_t refused;
  };
  const Case cases[] = {{1.0, 1e10, 0},   {1.0, 1.0000001e10, 1}, {0.5, 1e10, 0}, {0.5, 1.0000001e10, 1},
                        {4.0, 2.5e9, 0},  {4.0, 2.5000001e9, 1},  {1.0, 0.0, 0}};
  for (const Case& c : cases) {
    XJDSCL.K = c.k;
    forget_messages();
    double s = c.scale;
    EXPECT_EQ(IZOOM_TOO_CLOSE(s), c.refused) << c.k << " " << c.scale;
    EXPECT_EQ(message().find("Cannot zoom in further") != std::string::npos, c.refused == 1) << message();
  }
  // A refused zoom pushes no level and keeps the view.
  XJDSCL.K = 1.0;
  box_drawing(0.0, 0.0, 10.0, 10.0);
  centre_zooms_on(5.0, 5.0);
  XJGSCA.SX = XJGSCA.SY = 6e9;
  mode(6);
  EXPECT_EQ(XJGSCA.SX, 6e9);
  EXPECT_EQ(IQGLVL(), 1);
}

TEST_F(Zoom, ARangeInEitherOrderGivesOneViewAndTheRangeSettingComesBack) {
  box_drawing(-50.0, -50.0, 500.0, 500.0);
  XJCONT.range_box_on = 0;
  const double kept[6] = {1, 2, 3, 4, 5, 6};
  std::copy(kept, kept + 6, XJCONT.range_box);
  double forward[6] = {10, 60, 20, 30, 0, 0}, backward[6] = {60, 10, 30, 20, 0, 0};
  ZOOM_TO_RANGE(forward);
  const double s = XJGSCA.SX, x0 = XJGSCA.X0, y0 = XJGSCA.Y0;
  ZOOM_TO_RANGE(backward);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, s);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, x0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, y0);
  double px = 0, py = 0;
  pixel_of(10.0, 25.0, px, py);
  EXPECT_NEAR(px, std::lround(0.004 * kWidth), 1e-6) << "the range's left edge on the margin";
  EXPECT_EQ(XJCONT.range_box_on, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(XJCONT.range_box[i], kept[i]);
  EXPECT_EQ(IQGLVL(), 3);
}

TEST_F(Zoom, AFitWithNothingActiveKeepsTheView) {
  int32_t symbol = test_symbol(998);  // a block reference whose extents were never computed
  GSTSTR(symbol);
  XJTEXT.rec.set_dbl(symbol_word::kExtents, -1e20);
  PSTSTR(symbol);
  const double s = XJGSCA.SX, x0 = XJGSCA.X0;
  mode(-1);
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(IQGLVL(), 1);

  // A text in the same state counts by its insertion point (1, 2).
  int32_t text = test_symbol(1);
  GSTSTR(text);
  XJTEXT.rec.set_dbl(symbol_word::kExtents, -1e20);
  PSTSTR(text);
  double e[6];
  RECKRA(e);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_EQ(e[1], 1.0);
  EXPECT_EQ(e[2], 2.0);
  EXPECT_EQ(e[3], 2.0);
}

}  // namespace
