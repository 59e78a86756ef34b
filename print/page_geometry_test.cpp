// The page measurement: the usable area and its one margin for printers
// with and without hard margins, a PDF document, and sheets that overlap.
#include <gtest/gtest.h>

#include "print/page_geometry.h"

namespace {

TEST(PageMeasurement, OneMarginOnAllFourSides) {
  struct Case {
    const char* what;
    PageMeasure page;
    int32_t margin, usable_w, usable_h, overlap_margin;
  };
  const Case cases[] = {
      // u = 0.99 x printable = 4752 x 6534; the narrower side gives the margin.
      {"600 dpi, hard side margins", {4800, 6600, 5100, 6600, 0, false}, 24, 4752, 6552, 0},
      {"the same turned", {6600, 4800, 6600, 5100, 0, false}, 24, 6552, 4752, 0},
      // No hard margins (PDF output): half of 1.25 % of the shorter side.
      {"A4 at 600 dpi, all printable", {4960, 7015, 4960, 7015, 0, false}, 31, 4898, 6953, 0},
      {"A4 landscape, all printable", {7015, 4960, 7015, 4960, 0, false}, 31, 6953, 4898, 0},
      // A PDF document is printed on the whole paper.
      {"a PDF document, all printable", {4960, 7015, 4960, 7015, 0, true}, 0, 4960, 7015, 0},
      // 5 % overlap: 2.5 % of the shorter printable side, also the overlap.
      {"grid with 5 % overlap", {4960, 7015, 4960, 7015, 5, false}, 124, 4712, 6767, 124},
      {"grid with 5 % overlap, hard margins", {4800, 6600, 5100, 6600, 5, false}, 120, 4560, 6360, 120},
      // A long roll at high resolution stays in range (no 16-bit wrap).
      {"long roll", {40000, 400000, 40000, 400000, 0, false}, 250, 39500, 399500, 0},
  };
  for (const Case& c : cases) {
    const PageArea a = measure_page(c.page);
    EXPECT_EQ(a.margin, c.margin) << c.what;
    EXPECT_EQ(a.usable_w, c.usable_w) << c.what;
    EXPECT_EQ(a.usable_h, c.usable_h) << c.what;
    EXPECT_EQ(a.overlap_margin, c.overlap_margin) << c.what;
  }
}

}  // namespace
