// The size and resolution of raster image symbols.
#include "inquiry/image_facts.h"

#include <gtest/gtest.h>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/upcalls.h"

namespace {

class ImageFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
  }
  // Tears down in the reverse order of SetUp, the text store before the database.
  void TearDown() override {
    free_text_store();
    end_empty_database();
  }
  // An image placed at (x, y), w by h millimetres, of pw by ph pixels, in slot.
  static int32_t image(double x, double y, double w, double h, double pw, double ph, int32_t slot = 3) {
    // The symbol is first created, then loaded into the shared buffer XJTEXT, changed there and
    // written back; without PSTSTR the changes would be lost at the next load. A double takes two
    // words of the record, hence y at kInsertion + 2.
    int32_t n = build::symbol(kCodeImage, "plan.png");
    GSTSTR(n);
    SymbolRecord& r = XJTEXT.rec;
    r.set_dbl(symbol_word::kInsertion, x);
    r.set_dbl(symbol_word::kInsertion + 2, y);
    r.set_dbl(symbol_word::kSize1, w);
    r.set_dbl(symbol_word::kSize2, h);
    r.set_dbl(symbol_word::kPixelWidth, pw);
    r.set_dbl(symbol_word::kPixelHeight, ph);
    r.word(symbol_word::kPoint1) = slot;
    PSTSTR(n);
    return n;
  }
};

TEST_F(ImageFacts, ResolutionAndInchesFollowThePlacedWidth) {
  struct Case {
    double w, h, pw, ph;
    int32_t dpi;
  };
  // The resolution is pixel width over width in inches, so 2000 / (254 / 25.4) gives 200 and 300.6
  // over about one inch rounds to 301. Width 0 gives 0 instead of a division by zero, and a
  // negative width keeps its sign: -200.
  const Case cases[] = {{254, 127, 2000, 1000, 200}, {254, 127, 2000.4, 999.6, 200}, {25.4, 25.4, 300.6, 300, 301},
                        {0, 10, 2000, 1000, 0},      {-254, 127, 2000, 1000, -200}};
  for (const Case& c : cases) {
    int32_t n = image(5, 6, c.w, c.h, c.pw, c.ph);
    EXPECT_EQ(INQ_IMAGE_DPI(n), c.dpi) << c.w << " " << c.pw;
    // GET_IMAGE_INFO takes no symbol number and reads whatever the buffer holds, so the symbol is
    // loaded first.
    GSTSTR(n);
    int32_t dpi = -1, wpx = -1, hpx = -1;
    double win = -1, hin = -1;
    GET_IMAGE_INFO(dpi, wpx, hpx, win, hin);
    EXPECT_EQ(dpi, c.dpi);
    EXPECT_EQ(wpx, std::lround(c.pw));
    EXPECT_EQ(hpx, std::lround(c.ph));
    // The divisor is 25.4 in single precision written out as a double. The same division is done
    // on both sides, so exact equality is expected.
    EXPECT_EQ(win, c.w / 25.399999618530273);
    EXPECT_EQ(hin, c.h / 25.399999618530273);
  }
  int32_t n = image(5, 6, 254, 127, 2000, 1000);
  GSTSTR(n);
  int32_t dpi = 0, wpx = 0, hpx = 0;
  double win = 0, hin = 0;
  GET_IMAGE_INFO(dpi, wpx, hpx, win, hin);
  // 254 / 25.399999618530273 is about 10.00000015; with a double precision 25.4 this check would
  // fail.
  EXPECT_GT(win, 10.0) << "slightly above 10: the divisor is single precision";
}

TEST_F(ImageFacts, TheImagesPlacementPixelsAndSlot) {
  int32_t n = image(5.5, 6.5, 254, 127, 2000.4, 999.5, 7);
  double x = 0, y = 0, w = 0, h = 0;
  int32_t wpx = 0, hpx = 0, slot = 0;
  IMAGE_INFO(n, x, y, w, h, wpx, hpx, slot);
  EXPECT_EQ(x, 5.5);
  EXPECT_EQ(y, 6.5);
  EXPECT_EQ(w, 254.0);
  EXPECT_EQ(h, 127.0);
  EXPECT_EQ(wpx, 2000);
  EXPECT_EQ(hpx, 1000) << "halves away from zero";
  EXPECT_EQ(slot, 7);
  int32_t page = build::symbol(kCodePdfPage, "doc.pdf");
  // The variable still holds 7 from the image, so the 0 proves that it is written for other symbol
  // kinds too.
  IMAGE_INFO(page, x, y, w, h, wpx, hpx, slot);
  EXPECT_EQ(slot, 0) << "a PDF page has no image slot";
}

}  // namespace
