// The print range and scale: the range type of a drawing, the windows of
// each type with their sorting and clip switches, the orientation request,
// the quarter-turned range of the PDF printer, the fit of the range to the
// page grid, and the paper and area sizes.
#include "print/print_range.h"

#include <cmath>
#include <vector>

#include "database/testing/entity_builders.h"
#include "print/print_run.h"
#include "print/testing/print_engine_fixture.h"

namespace {

class PrintRange : public PrintEngineTest {};

TEST_F(PrintRange, TheRangeTypeOfTheDrawing) {
  struct Case {
    const char* what;
    int32_t source, range, fit, limits_valid, expected;
  };
  const Case cases[] = {
      {"the shaded view", 11, 3, 0, 0, 1},
      {"fit to page off: the paper window, whatever the range", 1, 0, 0, 1, 2},
      {"fit to page off with the display", 1, 1, 0, 1, 2},
      {"fit to page off with named views", 1, 4, 0, 1, 2},
      {"limits of a drawing without valid limits", 1, 3, 1, 0, 0},
      {"limits of a drawing with them", 1, 3, 1, 1, 3},
      {"named views", 1, 4, 1, 0, 4},
      {"display", 1, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    XJPRNT.print_source = c.source;
    XJPRNT.print_range = c.range;
    print_options().fit_to_page = c.fit;
    DXFHDR.limits_valid = c.limits_valid;
    EXPECT_EQ(LGET_PRN_RANGE_TYPE(), c.expected) << c.what;
    EXPECT_EQ(INQ_FITTOPAGE(), c.fit) << c.what;
  }
}

// Each range type's window, whether its corners are sorted and which clip
// switches it sets; the same from the print set-up and from the dialogs'
// question, which leaves the print window alone.
TEST_F(PrintRange, WindowsSortingAndClipSwitchesOfEachType) {
  build::line(build::point(-3.0, 2.0), build::point(7.0, 12.0));
  XJCONT.extents[0] = 7.0, XJCONT.extents[1] = -3.0, XJCONT.extents[2] = 12.0, XJCONT.extents[3] = 2.0;
  XJCONT.limits[0] = 420.0, XJCONT.limits[1] = 0.0, XJCONT.limits[2] = 297.0, XJCONT.limits[3] = 0.0;
  view(400, 200, 10.0, 20.0, 2.0);
  struct Case {
    const char* what;
    int32_t type, source;
    double stored[4];
    double window[4];
    int32_t force_clip, clip_on;
  };
  const Case cases[] = {
      {"whole drawing", 0, 1, {}, {-3, 2, 7, 12}, 1, 1},
      {"display", 1, 1, {}, {10, 20, 210, 120}, 1, 1},
      {"window picked right to left, top to bottom", 2, 1, {50, 40, 10, 20}, {10, 20, 50, 40}, 1, 1},
      {"limits", 3, 1, {}, {0, 0, 420, 297}, 1, 0},
      {"named view, used as stored", 4, 1, {50, 40, 10, 20}, {50, 40, 10, 20}, 1, 1},
      {"shaded view: the kept extents", 2, 11, {50, 40, 10, 20}, {-3, 2, 7, 12}, 0, 0},
  };
  for (const Case& c : cases) {
    for (const bool question : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (question ? " (asked)" : " (set up)"));
      XJPRNT.print_source = c.source;
      std::copy(c.stored, c.stored + 4, VWPRNT.stored_window);
      XJNOCH.range_fixed = 0;
      XJNOCH.never_clip = 1;
      inside_window_flag() = 0;
      double w[4] = {};
      int32_t type = c.type;
      if (question) {
        const double before[4] = {1, 2, 3, 4};
        std::copy(before, before + 4, XJPRNT.print_window);
        GET_PRN_RANGE(type, w[0], w[1], w[2], w[3]);
        EXPECT_EQ(std::vector<double>(XJPRNT.print_window, XJPRNT.print_window + 4),
                  std::vector<double>(before, before + 4));
      } else {
        PRN_RANGE_THIS_DRAWING(type);
        std::copy(XJPRNT.print_window, XJPRNT.print_window + 4, w);
        EXPECT_EQ(std::vector<double>(w, w + 4),
                  std::vector<double>(XJPRNT.scale_range, XJPRNT.scale_range + 4));
      }
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], c.window[i], 1e-9) << i;
      EXPECT_EQ(XJNOCH.range_fixed, c.force_clip);
      EXPECT_EQ(inside_window_flag(), c.clip_on);
      EXPECT_EQ(XJNOCH.never_clip, 0) << "the clip arguments are not kept";
      EXPECT_EQ(print_range_switch(), c.force_clip);
    }
  }
}

// A window 300 wide and 200 high asks for landscape; on the PDF printer
// with the view at 90 degrees the range is turned a quarter and the request
// inverted; at 180 degrees it stays.
TEST_F(PrintRange, OrientationRequestAndTheTurnedRangeOfThePdfPrinter) {
  struct Case {
    const char* what;
    int32_t pdf;
    double degrees, cosine, sine;
    int32_t landscape;
    double scale_range[4];
  };
  const Case cases[] = {
      {"paper printer", 0, 0, 1, 0, 1, {100, 50, 400, 250}},
      {"paper printer, view at 90", 0, 90, 0, 1, 1, {100, 50, 400, 250}},
      {"PDF printer, unturned", 1, 0, 1, 0, 1, {100, 50, 400, 250}},
      {"PDF printer, view at 90", 1, 90, 0, 1, 0, {50, -400, 250, -100}},
      {"PDF printer, view at 270", 1, 270, 0, -1, 0, {50, -400, 250, -100}},
      {"PDF printer, view at 180", 1, 180, -1, 0, 1, {100, 50, 400, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    print_job.pdf_printer = static_cast<int16_t>(c.pdf);
    turn(c.degrees, c.cosine, c.sine);
    const double window[4] = {400, 250, 100, 50};
    std::copy(window, window + 4, VWPRNT.stored_window);
    int32_t type = 2;
    PRN_RANGE_THIS_DRAWING(type);
    EXPECT_EQ(VWPRNT.print_rotation, static_cast<int32_t>(c.degrees));
    EXPECT_EQ(VWPRNT.landscape, c.landscape);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(XJPRNT.scale_range[i], c.scale_range[i]) << i;
  }
}

// The display range of a turned view covers what the screen shows; a paper
// printer prints it unturned, the PDF printer keeps the turn. The dialogs'
// question leaves the view turned.
TEST_F(PrintRange, TheDisplayRangeOfATurnedView) {
  view(400, 200, 0.0, 0.0, 1.0);
  for (const int32_t pdf : {0, 1}) {
    SCOPED_TRACE(pdf);
    print_job.pdf_printer = static_cast<int16_t>(pdf);
    turn(90.0, 0.0, 1.0);
    // The screen's corners in the drawing, turned as the view shows them.
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (auto [ix, iy] : {std::pair{0, 0}, {400, 0}, {0, 200}, {400, 200}}) {
      double x = 0, y = 0;
      ZCNIXY(ix, iy, x, y);
      xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    EXPECT_NEAR(xmax - xmin, 200.0, 1e-9) << "the turned view shows 200 units across";
    int32_t type = 1;
    double q[4] = {};
    GET_PRN_RANGE(type, q[0], q[1], q[2], q[3]);
    EXPECT_EQ(XJGROT.IROT, 1) << "a question turns nothing off";
    PRN_RANGE_THIS_DRAWING(type);
    const double* w = XJPRNT.print_window;
    EXPECT_NEAR(w[0], xmin, 1e-9);
    EXPECT_NEAR(w[1], ymin, 1e-9);
    EXPECT_NEAR(w[2], xmax, 1e-9);
    EXPECT_NEAR(w[3], ymax, 1e-9);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], w[i], 1e-9) << i;
    EXPECT_EQ(XJGROT.IROT, pdf) << "only the PDF printer prints it turned";
  }
}

// The fit of the range to the grid: the integer products of sheet pixels
// and sheets over the range, the smaller fit (across when equal), then the
// resolution's ratio; the shaded view prints a drawing unit as a millimetre.
TEST_F(PrintRange, TheScaleFitsTheRangeToTheGrid) {
  struct Case {
    const char* what;
    int32_t source, page_w, page_h, cols, rows;
    double range[4];
    int32_t dpi_x, dpi_y;
    double ratio, sx, sy;
  };
  const double mm600 = 600 / double(25.4f), mm300 = 300 / double(25.4f);
  const Case cases[] = {
      {"across is the smaller fit", 1, 4800, 6600, 1, 1, {0, 0, 480, 330}, 600, 600, 1.0, 10, 10},
      {"down is the smaller fit", 1, 4800, 6600, 1, 1, {0, 0, 48, 660}, 600, 600, 1.0, 10, 10},
      {"a grid of 2 x 3 sheets", 1, 1000, 500, 2, 3, {10, 10, 110, 60}, 600, 600, 1.0, 20, 20},
      {"corners in any order", 1, 1000, 500, 2, 3, {110, 60, 10, 10}, 600, 600, 1.0, 20, 20},
      {"twice the dots across", 1, 1000, 1000, 1, 1, {0, 0, 100, 100}, 600, 300, 2.0, 10, 20},
      {"twice the dots down", 1, 1000, 1000, 1, 1, {0, 0, 100, 100}, 300, 600, 0.5, 20, 10},
      {"a ratio of 1.005 is not corrected", 1, 1000, 1000, 1, 1, {0, 0, 100, 100}, 603, 600, 1.005, 10, 10},
      {"a range of no height fits across", 1, 1000, 1000, 1, 1, {0, 5, 50, 5}, 600, 600, 1.0, 20, 20},
      {"a range of no width fits down", 1, 1000, 1000, 1, 1, {5, 0, 5, 25}, 600, 600, 1.0, 40, 40},
      {"shaded view", 11, 1000, 1000, 1, 1, {0, 0, 1, 1}, 600, 600, 1.0, mm600, mm600},
      {"shaded view, twice the dots across", 11, 1000, 1000, 1, 1, {0, 0, 1, 1}, 600, 300, 2.0, mm600,
       2 * mm300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XJPRNT.print_source = c.source;
    page(c.page_w, c.page_h, c.cols, c.rows);
    XJPRNT.dpi_x = c.dpi_x, XJPRNT.dpi_y = c.dpi_y, XJPRNT.dpi_ratio = c.ratio;
    range(c.range[0], c.range[1], c.range[2], c.range[3]);
    PRN_SCALE_THIS_DRAWING();
    EXPECT_DOUBLE_EQ(XJGSCA.SX, c.sx);
    EXPECT_DOUBLE_EQ(XJGSCA.SY, c.sy);
  }
}

// A drawing of one point has a range of one drawing unit around it.
TEST_F(PrintRange, ARangeOfOnePointIsWidenedToAUnitSquare) {
  const double stored[4] = {5, 7, 5, 7};
  std::copy(stored, stored + 4, VWPRNT.stored_window);
  int32_t type = 2;
  PRN_RANGE_THIS_DRAWING(type);
  const double expected[4] = {4.5, 6.5, 5.5, 7.5};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(XJPRNT.print_window[i], expected[i]) << i;
  page(1000, 1000);
  PRN_SCALE_THIS_DRAWING();
  EXPECT_DOUBLE_EQ(XJGSCA.SX, 1000.0);
}

// The paper in inches or millimetres (within the single-precision 25.4) and
// the printed area of a grid at a scale.
TEST_F(PrintRange, PaperAndAreaFromTheResolutionAndThePage) {
  page(4800, 6600, 2, 3);
  print_options().paper_units = 1;
  print_options().print_scale = 100.0;
  derive_paper_dimensions();
  EXPECT_DOUBLE_EQ(XJPRNT.paper_width, 8.0);
  EXPECT_DOUBLE_EQ(XJPRNT.paper_height, 11.0);
  EXPECT_DOUBLE_EQ(XJPRNT.area_width, 1600.0);
  EXPECT_DOUBLE_EQ(XJPRNT.area_height, 3300.0);
  print_options().paper_units = 0;
  print_options().print_scale = 1.0;
  VWPRNT.grid_cols = VWPRNT.grid_rows = 1;
  derive_paper_dimensions();
  EXPECT_NEAR(XJPRNT.paper_width, 203.2, 1e-5);
  EXPECT_NEAR(XJPRNT.paper_height, 279.4, 1e-5);
  EXPECT_DOUBLE_EQ(XJPRNT.paper_width, 8 * double(25.4f));
  XJPRNT.dpi_x = 600, XJPRNT.dpi_y = 300;
  derive_paper_dimensions();
  EXPECT_DOUBLE_EQ(XJPRNT.dpi_ratio, 2.0);
}

}  // namespace
