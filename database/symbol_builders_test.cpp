/*
 * Runs the symbol builders against a fresh text store, with fakes standing in for the display,
 * markup and message code they call. A test builds a symbol, reloads it by number with GSTSTR,
 * then compares the words of XJTEXT.rec and the string fetched through the record's text
 * reference. XJTEXT is one shared buffer, so the assertions see whichever symbol was loaded last.
 * XJSS3 allocates its own symbol, while XJSS4 and XJSS5 need one prepared beforehand.
 */
#include "database/symbol_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/fakes/display_fakes_text.h"
#include "database/fakes/markup_fakes_pages.h"
#include "database/store_accessors.h"
#include "database/testing/fresh_text_store.h"
#include "geometry/half_words.h"
#include "runtime/fakes/graphics_fakes_messages.h"

namespace {

using namespace symbol_word;

class SymbolBuilders : public FreshTextStore {
 protected:
  // The base SetUp comes first because it resets text_fake and XJLAY0; the layer, line type, pen
  // and thickness set here would otherwise be lost.
  void SetUp() override {
    FreshTextStore::SetUp();
    display_text_fake = DisplayTextFake{};
    markup_pages_fake = MarkupPagesFake{};
    reset_fake_graphics_messages();
    XJLAY0.current_layer = 7;
    text_fake.ltype = 2;
    text_fake.pen = 5;
    text_fake.thick = 3;
  }

  // The string of symbol n as the text store holds it.
  std::string string_of(int32_t n) {
    // Loading n has a side effect callers may use: symbol n stays in XJTEXT afterwards.
    GSTSTR(n);
    int32_t len = 0, off = 0, page = XJTEXT.rec.word(kTextPage);
    // The text reference packs length and offset in one word; the page has a word of its own.
    UPLPST(XJTEXT.rec.word(kTextRef), len, off);
    GETTEX(len, page, off);
    return std::string(XJTMPC.stx.view().substr(0, static_cast<size_t>(len)));
  }

  // A symbol allocated and prepared as the import does before XJSS4/XJSS5.
  int32_t prepared_symbol() {
    // GSTSTR makes the newly allocated number current in XJTEXT, which is where XJSS4 and XJSS5
    // look for their symbol.
    int32_t ierr = 0, n = 0;
    SYMINC(ierr, n);
    GSTSTR(n);
    PSTSTR(n);
    return n;
  }

  // The order is xmax, xmin, ymax, ymin, zmax, zmin; the index steps by 2 because a double fills
  // two record words.
  static void expect_extents(const SymbolRecord& r, const double (&e)[6]) {
    for (int32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(r.dbl(kExtents + 2 * i), e[i]) << i;
  }
};

TEST_F(SymbolBuilders, ABlockReferenceIsStoredWithItsNameAndPlacement) {
  int32_t n = -1, flags = 3, flags2 = 9;
  double x = 10, y = 20, z = 30, s2 = 2, s1 = 1.5, s3 = 4, a1 = 90, a2 = 0, a3 = 0;
  FixedText<256> name("PUMP_BLOCK");
  XJSS3(n, name, x, y, z, s2, s1, s3, a1, a2, a3, flags, flags2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  EXPECT_EQ(r.word(kCode), kCodeInsert);
  double c = 0, s = 0;
  // The rotation word holds a packed cosine and sine, not an angle, so 90 degrees comes back as
  // about 0 and 1, within the packing's rounding.
  GCOSSI(r.word(kRotation), c, s);
  EXPECT_NEAR(c, 0.0, 1e-4);
  EXPECT_NEAR(s, 1.0, 1e-4);
  EXPECT_EQ(r.word(kLayer), (2 << 20) + 7) << "line type 2, the current layer 7";
  // Pen 5 sits in the high half and thickness 3 in the low half: 5 * 65536 + 3 = 327683.
  EXPECT_EQ(r.word(kPen), (5 << 16) + 3);
  EXPECT_EQ(r.word(kKindWord), 3);
  EXPECT_EQ(r.word(kFlags), 9);
  EXPECT_EQ(r.word(kZero44), 0);
  EXPECT_DOUBLE_EQ(r.dbl(kInsertion), 10);
  EXPECT_DOUBLE_EQ(r.dbl(kInsertion + 2), 20);
  EXPECT_DOUBLE_EQ(r.dbl(kInsertion + 4), 30);
  // XJSS3 takes s2 before s1, so the three different scales would reveal a swap: kSize1 gets s1 =
  // 1.5 and kSize2 gets s2 = 2.
  EXPECT_DOUBLE_EQ(r.dbl(kSize1), 1.5);
  EXPECT_DOUBLE_EQ(r.dbl(kSize2), 2);
  EXPECT_DOUBLE_EQ(r.dbl(kScale3), 4);
  EXPECT_DOUBLE_EQ(r.dbl(kAngles), 90);
  EXPECT_DOUBLE_EQ(r.dbl(kAngles + 2), 0);
  EXPECT_EQ(markup_fake.clear_sym_vars_calls, 1);
  EXPECT_EQ(string_of(n), "PUMP_BLOCK");
  EXPECT_EQ(XJTEXT.current, 1);
}

TEST_F(SymbolBuilders, AtTheSymbolLimitNoReferenceOverwritesAnExistingSymbol) {
  int32_t n = 0, flags = 0, flags2 = 0;
  double x = 1, y = 2, z = 0, one = 1, zero = 0;
  FixedText<256> first("FIRST"), second("SECOND");
  XJSS3(n, first, x, y, z, one, one, one, zero, zero, zero, flags, flags2);
  ASSERT_EQ(n, 1);
  // One symbol exists already, so a limit of 1 makes the next allocation fail.
  XJLIMT.limit[kSymbol - 1] = 1;
  int32_t again = 1;  // a caller that reuses its variable
  double x2 = 99;
  XJSS3(again, second, x2, y, z, one, one, one, zero, zero, zero, flags, flags2);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(string_of(1), "FIRST");
  // string_of(1) has just loaded symbol 1; its x must still be 1, not the 99 of the refused call.
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(kInsertion), 1);
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 1u);
  EXPECT_EQ(g_fake_graphics_messages.status_lines[0], "*** Symbol limit reached, reference not added");
}

TEST_F(SymbolBuilders, ARasterImageFillsThePreparedSymbol) {
  int32_t prepared = prepared_symbol();
  int32_t n = 0, value = 77, flags = 0x600, clip = 12, page = 2, pages = 5;
  double x = 100, y = 50, w = 40, h = 30, pw = 4000, ph = 3000, angle = 0;
  FixedText<256> name("/data/Scans/Sheet 1.tif");
  XJSS4(n, name, x, y, w, h, pw, ph, angle, value, flags, clip, page, pages);
  EXPECT_EQ(n, prepared);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  EXPECT_EQ(r.word(kCode), kCodeImage);
  EXPECT_EQ(r.word(kRotation), 10000) << "cosine 1, sine 0";
  int32_t count = 0, current = 0;
  // One word carries both numbers, page count first and current page second.
  JBREAK(r.word(kKindWord), count, current);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(r.word(kPoint1), 77);
  EXPECT_EQ(r.word(kPoint2), 0);
  EXPECT_EQ(r.word(kImageFlags), 0x600);
  EXPECT_EQ(r.word(kClipCurve), 12);
  EXPECT_EQ(r.word(kZero44), 0);
  for (int32_t word = kScale3; word < kImageFlags; ++word) EXPECT_EQ(r.word(word), 0) << word;
  // The mask keeps the low 12 bits, dropping the line type stored from bit 20 up.
  EXPECT_EQ(r.word(kLayer) & 4095, 7);
  EXPECT_DOUBLE_EQ(r.dbl(kSize1), 40);
  EXPECT_DOUBLE_EQ(r.dbl(kSize2), 30);
  EXPECT_DOUBLE_EQ(r.dbl(kPixelWidth), 4000);
  EXPECT_DOUBLE_EQ(r.dbl(kPixelHeight), 3000);
  // The extents run from the insertion point: 100 + 40 = 140 and 50 + 30 = 80, flat in z.
  expect_extents(r, {140, 100, 80, 50, 0, 0});
  EXPECT_EQ(string_of(n), "/data/Scans/Sheet 1.tif");
  EXPECT_EQ(XJTEXT.current, n);
}

TEST_F(SymbolBuilders, APdfPageAndItsUpdates) {
  int32_t prepared = prepared_symbol();
  int32_t n = 0, page = 1, pages = 12, value = 3;
  double x = 0, y = 0, w = 841, h = 594;
  FixedText<256> name("/home/ann/Docs/Plan.pdf");
  XJSS5(n, name, x, y, w, h, page, pages, value);
  EXPECT_EQ(n, prepared);
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(kCode), kCodePdfPage);
  // For a PDF page the rotation word carries the value argument, not a packed angle.
  EXPECT_EQ(XJTEXT.rec.word(kRotation), 3);
  EXPECT_EQ(XJTEXT.rec.word(kPoint1), 0);
  // XJSS5 has no pixel arguments, so the pixel size repeats the width and height.
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(kPixelWidth), 841);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(kPixelHeight), 594);
  expect_extents(XJTEXT.rec, {841, 0, 594, 0, 0, 0});
  EXPECT_EQ(string_of(n), "/home/ann/Docs/Plan.pdf");

  // The updates take no symbol number; they find their target through the base PDF the display
  // reports.
  display_text_fake.base_pdf = n;
  int32_t shown = 7;
  UPDATE_CUR_PDF_PAGE(shown);
  GSTSTR(n);
  int32_t count = 0, current = 0;
  JBREAK(XJTEXT.rec.word(kKindWord), count, current);
  // Only the page half changes, from 1 to 7; the count of 12 must survive the repacking.
  EXPECT_EQ(count, 12);
  EXPECT_EQ(current, 7);
  EXPECT_EQ(markup_pages_fake.page_count, 12);
  EXPECT_EQ(markup_pages_fake.current_page, 7);

  // Switched on first so that the update's switching it off can be seen.
  XJCONT.range_box_on = 1;
  double width = 420, height = 297;
  UPDATE_PDF_PAGE_SIZE(width, height);
  GSTSTR(n);
  expect_extents(XJTEXT.rec, {420, 0, 297, 0, 0, 0});
  EXPECT_EQ(XJCONT.range_box_on, 0);
}

// A fresh database leaves no symbol current in XJTEXT; n starts at -1 so that the 0 must come from
// XJSS4.
TEST_F(SymbolBuilders, WithoutAPreparedSymbolNoImageOrPageIsBuilt) {
  int32_t n = -1, value = 0, flags = 0, clip = 0, page = 1, pages = 1;
  double x = 0, y = 0, w = 1, h = 1, angle = 0;
  FixedText<256> name("/a.tif");
  XJSS4(n, name, x, y, w, h, w, h, angle, value, flags, clip, page, pages);
  EXPECT_EQ(n, 0);
  XJSS5(n, name, x, y, w, h, page, pages, value);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(XJTEX1.fill_pointer, 0) << "no string stored for nothing";
}

TEST_F(SymbolBuilders, WithoutABasePdfTheUpdatesDoNothing) {
  XJCONT.range_box_on = 1;
  int32_t page = 3;
  UPDATE_CUR_PDF_PAGE(page);
  double w = 1, h = 1;
  UPDATE_PDF_PAGE_SIZE(w, h);
  EXPECT_EQ(markup_pages_fake.calls, 0);
  EXPECT_EQ(XJCONT.range_box_on, 1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0);
}

}  // namespace
