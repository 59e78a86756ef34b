// The printer units chosen for PDF output of raster and PDF documents.
#include <gtest/gtest.h>

#include "print/pdf_resolution.h"

namespace {

// One call and its result; expected 0 means that dpi is kept.
struct Case {
  const char* what;
  int32_t dpi, max_dpi;
  bool pdf_document;
  int32_t image_w, image_h, page_w, page_h;
  int32_t expected;
};

TEST(PdfItemResolution, FollowsTheDocumentAndThePage) {
  // The first two rows both fit at 133 dpi, which a max_dpi of 300 raises to 300 and one of 100
  // leaves alone. The tall image has 2000 pixels on 6000 / 600 = 10 inches, hence 200. Reaching
  // the page on one side is enough to keep dpi. PDF rows pass no image size because that branch
  // returns before sizes are looked at, and the coarse printer returns 0 before the floor of 300
  // applies.
  const Case cases[] = {
      {"wide image on a portrait page, fitted resolution below the maximum", 600, 300, false, 1000, 800, 4500, 6000, 300},
      {"wide image, fitted resolution above the maximum", 600, 100, false, 1000, 800, 4500, 6000, 133},
      {"tall image fits by its height", 600, 100, false, 800, 2000, 4500, 6000, 200},
      {"image as large as the page across keeps the printer's", 600, 300, false, 4500, 100, 4500, 6000, 0},
      {"image larger than the page keeps the printer's", 600, 300, false, 5000, 7000, 4500, 6000, 0},
      {"printer not finer than the maximum", 300, 300, false, 1000, 800, 2250, 3000, 0},
      {"PDF document at the maximum", 600, 400, true, 0, 0, 4500, 6000, 400},
      {"PDF document never below 300", 600, 150, true, 0, 0, 4500, 6000, 300},
      {"PDF document on a coarse printer", 200, 300, true, 0, 0, 1500, 2000, 0},
      {"raster without a size", 600, 300, false, 0, 0, 4500, 6000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pdf_item_resolution(c.dpi, c.max_dpi, c.pdf_document, c.image_w, c.image_h, c.page_w, c.page_h),
              c.expected)
        << c.what;
}

}  // namespace
