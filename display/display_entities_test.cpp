/*
 * Checks how plane vertices are read, how a symbol's string is unpacked and how the base PDF page
 * is found, each against a test database started before and ended after the test. The helpers
 * store a plane's words or a whole symbol. The tests then call the routine and compare its
 * reference arguments with what it left in shared places: the vertex and word buffers, the text
 * work area, the current symbol record and string slot 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "runtime/fakes/files_fakes.h"
#include "display/testing/display_test_database.h"
#include "runtime/string_slots.h"

namespace {

class DisplayEntities : public ::testing::Test {
 protected:
  void SetUp() override { start_display_test_database(); }
  void TearDown() override { end_display_test_database(); }

  // The words go one by one into the plane's cell, which is the plane number offset by
  // NSHIFT.plane_base.
  void plane_vertices(int32_t plane, const std::vector<int32_t>& words) {
    int32_t cell = NSHIFT.plane_base + plane;
    for (int32_t w : words) {
      int32_t value = w;
      LPTSTO(value, cell);
    }
  }
  // Copies out of the shared buffer, so count must not exceed the vertices the last PLAVER call
  // reported.
  std::vector<int32_t> collected(int32_t count) {
    const int32_t* v = plaver_vertices();
    return std::vector<int32_t>(v, v + count);
  }
  // A symbol with a code and a string, stored as number n.
  void symbol(int32_t n, int32_t code, const std::string& text, double w = 10, double h = 5) {
    GSTSTR(n);
    XJTEXT.rec.word(symbol_word::kCode) = code;
    // The rotation depends on n, so a test can tell which symbol an answer came from: symbol 3
    // carries 43.
    XJTEXT.rec.word(symbol_word::kRotation) = 40 + n;
    XJTEXT.rec.set_dbl(symbol_word::kSize1, w);
    XJTEXT.rec.set_dbl(symbol_word::kSize2, h);
    XJTMPC.stx.assign(text);
    int32_t len = static_cast<int32_t>(text.size());
    PUTTEX1(len);
    PSTSTR(n);
    // The highest number only rises, so storing symbol 4 a second time leaves it at 4.
    XJCONT.highest[kSymbol - 1] = n > XJCONT.highest[kSymbol - 1] ? n : XJCONT.highest[kSymbol - 1];
  }
};

TEST_F(DisplayEntities, PlaneVerticesSkipInactivePointsAndRepeats) {
  int32_t p4 = 4, deleted = -32000, zero = 0;
  LPTPCK(p4, deleted, zero);
  // 1, 2, an arc to 5 (bulge word), the inactive 4 with its arc edge, 2 twice.
  plane_vertices(3, {1, 2, -5, 370001234, -4, 370000010, 2, 2, 6});
  // Mode 0 drops -4 with its bulge word and the repeated 2, then adds 1 to close the outline:
  // seven words. Its vertex list names 2 once, while mode 1 keeps the return to 2 and adds no
  // closing word.
  int32_t n = 3, words = -1, vertices = -1, mode = 0;
  PLAVER(n, words, vertices, mode);
  EXPECT_EQ(vertices, 4);
  EXPECT_EQ(collected(vertices), (std::vector<int32_t>{1, 2, 5, 6}));
  const int32_t* w = plaver_words();
  EXPECT_EQ(std::vector<int32_t>(w, w + words), (std::vector<int32_t>{1, 2, -5, 370001234, 2, 6, 1}));
  mode = 1;
  PLAVER(n, words, vertices, mode);
  EXPECT_EQ(words, 6) << "not closed";
  EXPECT_EQ(collected(vertices), (std::vector<int32_t>{1, 2, 5, 2, 6}));
}

TEST_F(DisplayEntities, APlaneWithoutVerticesHasNone) {
  // The counts start at -1, so the zeros expected below must come from the call.
  int32_t n = -8, words = -1, vertices = -1, mode = 0;
  PLAVER(n, words, vertices, mode);
  EXPECT_EQ(words, 0);
  EXPECT_EQ(vertices, 0);
}

TEST_F(DisplayEntities, TheSymbolStringComesFromTheTextStore) {
  symbol(1, 1, "Valve V-12");
  XJTMPC.stx.assign("an older and longer work area");
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  EXPECT_EQ(len, 10);
  EXPECT_EQ(XJTMPC.stx.str(), "Valve V-12") << "into the work area, blank-padded";
  int32_t page = XJTEXT.rec.word(symbol_word::kTextPage), ref = XJTEXT.rec.word(symbol_word::kTextRef);
  // The work area is overwritten first, so the text can only come back through the page and
  // reference passed in.
  XJTMPC.stx.assign("other");
  UNPACK_SYMSTR0(page, ref, len);
  EXPECT_EQ(XJTMPC.stx.str(), "Valve V-12");
  XJTEXT.rec.word(symbol_word::kTextRef) = 0;  // no string
  UNPACK_SYMSTR(len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(XJTMPC.stx.str(), "");
}

TEST_F(DisplayEntities, TheBasePdfIsTheFirstActivePdfPage) {
  const std::string plan = "/home/ann/Plan.pdf", later = "/home/ann/Later.pdf";
  g_ufexsa_result = 0;  // the files are found
  // Symbol 1 has another code and symbol 2 a negated one, so the search must pass over both and
  // stop at 3.
  symbol(1, 1, "a text");
  symbol(2, -kCodePdfPage, "/deleted.pdf");
  symbol(3, kCodePdfPage, plan, 841, 594);
  symbol(4, kCodePdfPage, later, 100, 200);
  int32_t n = -1, value = 0, orientation = 0;
  raster_symbol_state.pdf_document = 0;  // not a PDF document: no base page
  GET_BASE_PDF(n, value, orientation);
  EXPECT_EQ(n, 0);

  raster_symbol_state.pdf_document = 1;
  GET_BASE_PDF(n, value, orientation);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(XJTEXT.current, 3);
  // 43 is symbol 3's rotation word, 40 + 3, and orientation 2 follows from its width 841 exceeding
  // its height 594.
  EXPECT_EQ(value, 43);
  EXPECT_EQ(orientation, 2);
  EXPECT_EQ(get_cstring(1), plan);

  XJCONT.block_start[kSymbol - 1] = 4;  // only the latest addition is searched
  GET_BASE_PDF(n, value, orientation);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(orientation, 1);
  symbol(4, kCodePdfPage, later, 200, 200);  // square: portrait
  // The assignment passes orientation itself, reset to 0, so the 1 expected next is not left over
  // from the call before.
  GET_BASE_PDF(n, value, orientation = 0);
  EXPECT_EQ(orientation, 1);

  // A base page whose file is gone: its number, the rest untouched; the
  // search was asked to report the missing file.
  g_ufexsa_result = 1;
  value = orientation = -7;
  GET_BASE_PDF(n, value, orientation);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(orientation, -7);
  EXPECT_EQ(get_cstring(1), later) << "string slot 1 as the call before left it";
  EXPECT_EQ(g_ufexsa_entry, 1);

  // Only symbols 1 and 2 remain in the searched range, and neither is an active PDF page.
  XJCONT.highest[kSymbol - 1] = 2;
  XJCONT.block_start[kSymbol - 1] = 1;
  GET_BASE_PDF(n, value, orientation);
  EXPECT_EQ(n, 0);
  raster_symbol_state = RasterSymbolState{};
  g_ufexsa_result = 1;
}

}  // namespace
