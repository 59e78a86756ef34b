/*
 * Checks the z-buffer through its public calls: an image is set up and lit, faces are filled into
 * it, and bands, intensities and depths are read back pixel by pixel. The image and its buffers
 * are global, so a test calls start() before it draws, and the fixture releases the buffers
 * afterwards. Two later groups go on to the finished picture: one shows it in the window, the
 * other prints it onto an in-memory page and measures what changed there. The expected numbers
 * follow from the lighting and depth range chosen in start().
 */
#include "views/zbuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/view_helpers.h"
#include "views/fakes/print_fakes.h"
#include "views/testing/view_fixture.h"

namespace {

// Vertices of the pieces lie back to back in v, and counts says how many belong to each piece. The
// one normal serves the whole face; its default points along +z, against the light of start(), so
// the face is fully lit.
struct Face {
  std::vector<int32_t> counts;
  std::vector<ZbufVertex> v;
  double normal[3] = {0, 0, 1};
};

// A face of one piece through the points (x, y, depth).
Face piece(std::initializer_list<std::array<double, 3>> points) {
  Face f;
  for (const auto& p : points) f.v.push_back({p[0], p[1], p[2]});
  f.counts.push_back(static_cast<int32_t>(f.v.size()));
  return f;
}

// The corners run round the rectangle, all at one depth. Both end columns and both end rows get
// filled, so a box from 5 to 15 is 11 pixels wide, not 10.
Face box(double x1, double y1, double x2, double y2, double depth) {
  return piece({{x1, y1, depth}, {x2, y1, depth}, {x2, y2, depth}, {x1, y2, depth}});
}

class ZbufferTest : public ViewTest {
 protected:
  void TearDown() override {
    // The buffers hang on global state and would otherwise outlive the test. Tests that have
    // already freed them may still come through here, as a second free does no harm.
    zbuf_free();
    ViewTest::TearDown();
  }
  // An image of width x rows pixels (width a multiple of 4) lit by one full
  // light travelling into the screen.
  int32_t start(int32_t width, int32_t rows, int32_t band_size = 10) {
    // The x limits are columns with both ends included, hence width - 1, while y2 - y1 is the row
    // count itself. A width of 101 gives x2 = 100 and an image 104 wide.
    int32_t x1 = 0, y1 = 0, x2 = width - 1, y2 = rows, status = 0;
    double near = double(0.001f), far = 100.0;
    zbuf_init(band_size, y1, x1, y2, x2, near, far, status);
    // The light travels along -z with weight 1, so a normal of +z meets it head on. Ambient 0.3 is
    // what remains without the light, and 0.6 scales the light on a face turned away.
    double ambient = double(0.3f), back = double(0.6f), w = 1.0, dx = 0, dy = 0, dz = -1;
    int32_t one = 1;
    zbuf_set_lights(ambient, one, &w, &dx, &dy, &dz, back);
    // The status is that of zbuf_init: 1 when the buffers exist, negative when one could not be
    // allocated.
    return status;
  }
  // Takes a copy of the face because the fill is handed writable pointers to its counts, vertices
  // and normal; the caller's face stays as it was for further use.
  static int32_t draw(Face f, int32_t band) {
    // -9 matches none of the expected results, so a fill that left status unset would fail the
    // comparison.
    int32_t pieces = static_cast<int32_t>(f.counts.size()), status = -9;
    zbuf_fill_face(pieces, f.counts.data(), f.v.data(), f.normal, band, status);
    return status;
  }
  static int32_t band_at(int32_t x, int32_t row) {
    int32_t band = 0, intensity = 0;
    zbuf_pixel(x, row, band, intensity);
    return band;
  }
  static int32_t intensity_at(int32_t x, int32_t row) {
    int32_t band = 0, intensity = 0;
    zbuf_pixel(x, row, band, intensity);
    return intensity;
  }
  // The pixels of the image holding the band.
  static int32_t count_band(int32_t band) {
    // Runs over the padded width, so the columns added by rounding up to a multiple of 4 are
    // counted too.
    int32_t n = 0;
    for (int32_t row = 0; row < zbuf_rows(); ++row)
      for (int32_t x = 0; x < zbuf_width(); ++x) n += band_at(x, row) == band;
    return n;
  }
};

TEST_F(ZbufferTest, ImageWidthRoundsUpToFourAndStartsEmptyAndFar) {
  struct Case {
    int32_t width, rows, w4;
  } cases[] = {{101, 7, 104}, {104, 3, 104}, {1, 1, 4}, {200, 100, 200}};
  for (const Case& c : cases) {
    ASSERT_EQ(start(c.width, c.rows), 1) << c.width;
    EXPECT_EQ(zbuf_width(), c.w4) << c.width;
    EXPECT_EQ(zbuf_rows(), c.rows) << c.width;
    EXPECT_EQ(count_band(0), c.w4 * c.rows);
    // The empty depth lies far beyond the far limit of 100, so the first face drawn at a pixel is
    // nearer than what is there.
    EXPECT_EQ(zbuf_depth(c.w4 - 1, c.rows - 1), 1000000.0);
    zbuf_free();
  }
}

TEST_F(ZbufferTest, AllocationFailureNamesTheBufferAndDrawsNothing) {
  // succeed is the number of allocations let through before one fails, which picks the buffer: 0
  // the edge table, 1 the depths, 2 the colours.
  struct Case {
    int succeed;
    int32_t status;
    const char* trace;
  } cases[] = {{0, -1, "Cannot Allocate Memory for Edgetable"},
               {1, -2, "Cannot Allocate Memory for Depthbuffer"},
               {2, -4, "Cannot Allocate Memory for Colourbuffer"}};
  for (const Case& c : cases) {
    ScopedTraceCapture trace;
    int32_t status = 0;
    {
      // The failure is in force for start() alone; the box drawn below needs working allocations
      // for its own vectors.
      ScopedAllocFailure fail(c.succeed);
      status = start(40, 20);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_NE(trace.take().find(c.trace), std::string::npos) << c.status;
    EXPECT_EQ(draw(box(2, 2, 30, 15, 0.5), 3), 0) << "a face needs every buffer";
    zbuf_free();
    zbuf_free();  // freeing twice is harmless
  }
}

TEST_F(ZbufferTest, BoxFillsItsPixelsWithBandAndLitIntensity) {
  ASSERT_EQ(start(40, 30), 1);
  EXPECT_EQ(draw(box(5, 4, 15, 12, 0.5), 3), 1);
  // Columns 5..15 and rows 4..12, each end included.
  EXPECT_EQ(count_band(3), 11 * 9);
  EXPECT_EQ(band_at(5, 4), 3);
  EXPECT_EQ(band_at(15, 12), 3);
  EXPECT_EQ(band_at(16, 8), 0);
  EXPECT_EQ(band_at(10, 13), 0);
  EXPECT_EQ(intensity_at(10, 8), 255);  // facing the light: full strength
  EXPECT_DOUBLE_EQ(zbuf_depth(10, 8), 0.5);
}

TEST_F(ZbufferTest, BackOfAFaceGetsTheBackFactorOfTheLight) {
  ASSERT_EQ(start(40, 30), 1);
  Face back = box(5, 4, 15, 12, 0.5);
  back.normal[2] = -1;
  draw(back, 1);
  // (1 - 0.3) * 0.6 + 0.3 = 0.72 of 255.
  EXPECT_EQ(intensity_at(10, 8), 184);
  // This normal is at right angles to the light, which therefore adds nothing: 0.3 of 255 is 76.5,
  // and 0.3f widened to double is slightly more, so it rounds to 77.
  Face edge_on = box(20, 4, 30, 12, 0.5);
  edge_on.normal[0] = 1;
  edge_on.normal[2] = 0;
  draw(edge_on, 2);
  EXPECT_EQ(intensity_at(25, 8), 77);  // ambient only
}

TEST_F(ZbufferTest, NearerFaceHidesTheOtherWhicheverIsDrawnFirst) {
  for (bool near_first : {true, false}) {
    ASSERT_EQ(start(40, 30), 1);
    // The boxes share columns and rows 10 to 20. If the far box won any pixel there, the near one
    // would count fewer than its 16 x 16.
    Face near = box(5, 5, 20, 20, 0.2), far = box(10, 10, 30, 25, 0.6);
    if (near_first) {
      draw(near, 1);
      draw(far, 2);
    } else {
      draw(far, 2);
      draw(near, 1);
    }
    EXPECT_EQ(band_at(15, 15), 1) << near_first;  // overlap: the near face
    EXPECT_EQ(band_at(25, 22), 2) << near_first;  // only the far face
    EXPECT_EQ(band_at(7, 7), 1) << near_first;
    EXPECT_EQ(count_band(1), 16 * 16) << near_first;
    zbuf_free();
  }
}

TEST_F(ZbufferTest, EqualDepthNeedsToBeNearerToOverwrite) {
  ASSERT_EQ(start(40, 30), 1);
  draw(box(5, 5, 20, 20, 0.5), 1);
  draw(box(5, 5, 20, 20, 0.5), 2);
  EXPECT_EQ(band_at(12, 12), 1);
  // A tie keeps the face drawn first, but being nearer by as little as 0.00001 is enough to
  // replace it.
  draw(box(5, 5, 20, 20, 0.5 - 0.00001), 3);
  EXPECT_EQ(band_at(12, 12), 3);
}

TEST_F(ZbufferTest, FacesAreCutAtTheNearAndFarDepth) {
  ASSERT_EQ(start(120, 10), 1);
  // Depth runs from -50 at x = 0 to 150 at x = 100: kept from about x = 25
  // (depth 0.001) to x = 75 (depth 100).
  Face f = piece({{0, 2, -50}, {100, 2, 150}, {100, 8, 150}, {0, 8, -50}});
  EXPECT_EQ(draw(f, 4), 1);
  // Columns 25 and 75 lie on the two cuts, where rounding decides, so the checks look one column
  // to either side.
  EXPECT_EQ(band_at(24, 5), 0);
  EXPECT_EQ(band_at(26, 5), 4);
  EXPECT_EQ(band_at(74, 5), 4);
  EXPECT_EQ(band_at(76, 5), 0);
  // Depth grows by 2 per column, so the tolerance allows for a shift of about one column.
  EXPECT_NEAR(zbuf_depth(50, 5), 50.0, 2.1);
  // Wholly beyond either depth, or outside the image: nothing, status 0.
  EXPECT_EQ(draw(box(2, 2, 8, 8, 150), 5), 0);
  EXPECT_EQ(draw(box(2, 2, 8, 8, 0.0005), 5), 0);
  EXPECT_EQ(draw(box(200, 2, 300, 8, 1), 5), 0);
  EXPECT_EQ(count_band(5), 0);
}

TEST_F(ZbufferTest, FaceOverTheImageEdgesIsCutToTheImage) {
  ASSERT_EQ(start(40, 30), 1);
  EXPECT_EQ(draw(box(-100, -100, 500, 500, 1), 6), 1);
  EXPECT_EQ(count_band(6), 40 * 30);
}

TEST_F(ZbufferTest, BandIsKeptAsAByte) {
  ASSERT_EQ(start(40, 30), 1);
  // The colour buffer has one byte for the band: 257 wraps to 1, and -1 below becomes 255.
  draw(box(2, 2, 10, 10, 0.5), 257);
  EXPECT_EQ(band_at(5, 5), 1);
  draw(box(12, 2, 20, 10, 0.5), -1);  // a pen without a band
  EXPECT_EQ(band_at(15, 5), 255);
}

TEST_F(ZbufferTest, FaceOnOneRowIsDrawnThroughItsHorizontalEdges) {
  ASSERT_EQ(start(40, 30), 1);
  // The three heights 10.2, 10.3 and 9.8 all round to row 10, so no edge crosses from one row to
  // another. Columns 5 to 20 make the 16 pixels.
  EXPECT_EQ(draw(piece({{5, 10.2, 0.5}, {20, 10.3, 0.5}, {12, 9.8, 0.5}}), 7), 1);
  EXPECT_EQ(count_band(7), 16);
  for (int32_t x = 5; x <= 20; ++x) EXPECT_EQ(band_at(x, 10), 7) << x;
}

TEST_F(ZbufferTest, LineIsDrawnAtFullIntensityAlongItsRows) {
  ASSERT_EQ(start(40, 30), 1);
  // Two points make a line. As a face, this normal would give the dimmed 184 of the back side, so
  // 255 proves the lights were left out.
  Face line = piece({{2, 2, 0.5}, {12, 22, 0.5}});
  line.normal[2] = -1;  // a line ignores the lights
  EXPECT_EQ(draw(line, 8), 1);
  EXPECT_EQ(intensity_at(2, 2), 255);
  // One or two pixels on each row from 2 to 22 (x climbs by one every two rows).
  for (int32_t row = 2; row <= 22; ++row) {
    int32_t on_row = 0;
    for (int32_t x = 0; x < 40; ++x) on_row += band_at(x, row) == 8;
    EXPECT_GE(on_row, 1) << row;
    EXPECT_LE(on_row, 2) << row;
  }
  EXPECT_EQ(band_at(12, 22), 8);
}

TEST_F(ZbufferTest, VerticalLeftEdgeStartsEverySpanInItsColumn) {
  ASSERT_EQ(start(40, 30), 1);
  // The closing edge from (6, 25) back to (6, 3) is the vertical one; the right side slopes, so
  // the spans differ in length but must share their first column.
  draw(piece({{6, 3, 0.5}, {30, 3, 0.5}, {14, 25, 0.5}, {6, 25, 0.5}}), 2);
  for (int32_t row = 3; row <= 25; ++row) {
    EXPECT_EQ(band_at(6, row), 2) << row;
    EXPECT_EQ(band_at(5, row), 0) << row;
  }
}

TEST_F(ZbufferTest, PiecesOfOneFaceLeaveTheirHoleOpen) {
  ASSERT_EQ(start(40, 30), 1);
  Face f = box(2, 2, 30, 25, 0.5);
  Face hole = box(10, 10, 20, 18, 0.5);
  // The hole becomes a second piece of the same face, with its own count. Both pieces run round
  // the same way, so the hole does not depend on opposite winding.
  f.v.insert(f.v.end(), hole.v.begin(), hole.v.end());
  f.counts.push_back(4);
  EXPECT_EQ(draw(f, 3), 1);
  EXPECT_EQ(band_at(5, 5), 3);
  EXPECT_EQ(band_at(15, 14), 0);
  EXPECT_EQ(band_at(25, 20), 3);
}

TEST_F(ZbufferTest, FaceBeyondTheTablesIsDroppedWithATraceLine) {
  ASSERT_EQ(start(40, 30), 1);
  Face f;
  // One vertex more than the tables take. The points cycle through a small patch well inside the
  // image, so their number is the sole reason for the drop.
  for (int32_t k = 0; k < kZbufFaceCapacity + 1; ++k) f.v.push_back({5.0 + (k % 7), 5.0 + (k % 5), 0.5});
  f.counts.push_back(static_cast<int32_t>(f.v.size()));
  ScopedTraceCapture trace;
  EXPECT_EQ(draw(f, 3), 0);
  EXPECT_NE(trace.take().find("not drawn"), std::string::npos);
  EXPECT_EQ(count_band(3), 0);
}

// ---- Output ------------------------------------------------------------------

TEST_F(ZbufferTest, EmptyImageShowsTheBackgroundAndAFaceItsShadeColour) {
  scribble();
  ASSERT_EQ(start(kWidth + 1, kHeight, 20), 1);
  EXPECT_EQ(zbuf_width(), 204);
  draw(box(10, 10, 50, 40, 0.5), 1);
  zbuf_show();
  uint8_t bg[3], shade[3];
  get_pen_rgb(-1, bg);
  // The pen's bytes come in the order blue, green, red, so they are swapped for qRgb; the mask
  // drops the alpha byte.
  EXPECT_EQ(at(100, 80), qRgb(bg[2], bg[1], bg[0]) & 0xffffff);
  EXPECT_EQ(at(0, 0), qRgb(bg[2], bg[1], bg[0]) & 0xffffff);
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), qRgb(bg[2], bg[1], bg[0]) & 0xffffff);
  // Band 1 at intensity 255 with 20 shades a band: pen 64 + 20 + 19.
  get_pen_rgb(103, shade);
  EXPECT_EQ(at(30, 25), qRgb(shade[2], shade[1], shade[0]) & 0xffffff);
  EXPECT_EQ(at(10, 10), at(30, 25));
  EXPECT_EQ(at(9, 10), at(100, 80));
  EXPECT_EQ(at(10, 41), at(100, 80));
}

// Swaps the output device for an in-memory page. The page starts in a colour that is neither white
// nor expected in the picture, so white paper laid down by the print counts as printed too.
class ZbufferPrintTest : public ZbufferTest {
 protected:
  void SetUp() override {
    ZbufferTest::SetUp();
    views_print_fake = ViewsPrintFake{};
    page_.fill(qRgb(1, 2, 3));
    page_dc_.select_image(&page_);
    graphics_device.output_dc = &page_dc_;
  }
  void TearDown() override {
    // The global device must point back at the screen before page_dc_ is destroyed with the
    // fixture, or it would be left dangling.
    graphics_device.output_dc = &graphics_device.screen;
    ZbufferTest::TearDown();
  }
  // The box of page pixels that are no longer the page's own colour.
  QRect printed() const {
    QRect r;
    for (int y = 0; y < page_.height(); ++y)
      for (int x = 0; x < page_.width(); ++x)
        if ((page_.pixel(x, y) & 0xffffff) != (qRgb(1, 2, 3) & 0xffffff)) r |= QRect(x, y, 1, 1);
    // This is the bounding box of the changed pixels; it does not show that each pixel inside was
    // printed.
    return r;
  }
  QImage page_{1000, 800, QImage::Format_RGB32};
  DeviceContext page_dc_;
};

TEST_F(ZbufferPrintTest, ActualSizePrintsTwiceTheImageCentredOnWhite) {
  views_print_fake.page[2] = 1000;
  views_print_fake.page[3] = 800;
  ASSERT_EQ(start(400, 300), 1);
  int32_t fit = 0;
  zbuf_print(fit);
  const QRect r = printed();
  // Twice 400 x 300 is 800 x 600, which leaves (1000 - 800) / 2 = 100 at the sides and (800 - 600)
  // / 2 = 100 above.
  EXPECT_EQ(r.width(), 800);
  EXPECT_EQ(r.height(), 600);
  EXPECT_EQ(r.left(), 100);
  EXPECT_NEAR(r.top(), 100, 1);
  EXPECT_EQ(page_.pixel(500, 400) & 0xffffff, 0xffffffu);  // nothing drawn prints white
}

TEST_F(ZbufferPrintTest, FitToPageFillsThePageLessAMarginAndKeepsTheShape) {
  views_print_fake.page[2] = 1000;
  views_print_fake.page[3] = 800;
  ASSERT_EQ(start(400, 300), 1);
  draw(box(0, 0, 199, 299, 0.5), 1);  // the left half
  int32_t fit = 1;
  zbuf_print(fit);
  const QRect r = printed();
  // The smaller scale: (1000 - 20) / 400 = 2.45 across, against 2.6 down.
  EXPECT_EQ(r.width(), 980);
  // 300 rows at 2.45 give 735, leaving (800 - 735) / 2 = 32.5 above, hence the tolerance on the
  // top.
  EXPECT_EQ(r.height(), 735);
  EXPECT_NEAR(r.left(), 10, 1);
  EXPECT_NEAR(r.top(), 32, 1);
  // Page column 300 is image column (300 - 10) / 2.45, about 118, inside the box; column 700 is
  // about 281, beyond its last column 199.
  EXPECT_NE(page_.pixel(300, 400) & 0xffffff, 0xffffffu);  // the left half is drawn
  EXPECT_EQ(page_.pixel(700, 400) & 0xffffff, 0xffffffu);  // the right half is paper
}

}  // namespace
