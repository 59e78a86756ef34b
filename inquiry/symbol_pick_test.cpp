// Picking symbols: image picks, counts without QA number texts, pages of a
// document, the messages, the offer of several and the interactive pick.
#include <gtest/gtest.h>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/font_table.h"
#include "database/fakes/layer_services_fakes.h"
#include "database/fakes/markup_fakes.h"
#include "database/layer_table.h"
#include "files/drawing_stream.h"
#include "inquiry/testing/pick_fixture.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/text_state.h"

namespace {

// Drives SYMSL1 through the pick helper, and SYMSEL with queued clicks, over symbols whose boxes
// are chosen around the cursor. The mode decides what comes back: 99 gives a count, the other
// modes used here give a symbol number or 0. The total stands for what a generic pick has already
// counted; it silences the not-found message from 1 on and makes a lone symbol be offered from 2
// on. Clicks that answer an offer must be queued before the pick. TearDown restores the page and
// document globals that the page test changes.
class SymbolPick : public PickTest {
 protected:
  void TearDown() override {
    layer_services_fake.page_count = 1;
    markup_fake.current_page = 0;
    XJVWHD.raster_document = 0;
    PickTest::TearDown();
  }
  static int32_t pick(int32_t kinds, int32_t mode, int32_t total, double x = 30, double y = 20) {
    // Starting at -1 keeps a result that was never written apart from 0, which means nothing was
    // picked.
    int32_t symbol = -1, cancel = 0;
    double z = 0;
    SYMSL1(symbol, x, y, z, kinds, mode, total, cancel);
    return symbol;
  }
  // Gives symbol n the page attribute.
  static void on_page(int32_t n, int32_t page) {
    // Each kind has its own span of cells, and symbol n is the nth in its span. The key is built
    // from page_number_key, so a test must set that first: 3 gives 10003.
    int32_t cell = (kSymbol - 1) * kKindSpan + n, key = XJLAY0.page_number_key + 10000, aux = 0,
            next = 120000001, value = page;
    PUTLNG(cell, key, value, aux, next);
  }
};

TEST_F(SymbolPick, AnImagePickTakesTheSmallerOfTwoOverlappingImagesAtOnce) {
  reference_box(0, 0, 60, 40, kCodeImage);
  const int32_t smaller = reference_box(20, 10, 40, 30, kCodeImage);
  // Its area of 100 is below the smaller image's 400, so it would win if the kinds were ignored.
  reference_box(25, 15, 35, 25);  // a block reference: not asked for
  EXPECT_EQ(pick(4, 0, 0), smaller);
  EXPECT_EQ(shown(kFlashPrompt), 0);
  EXPECT_EQ(pick(4, 99, 0), 2) << "the count";
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SymbolPick, NotFoundIsSaidOnlyWhenTheGenericPickCountedNothing) {
  // Both boxes begin at (40, 30), well away from the cursor at (30, 20), so every case finds
  // nothing.
  reference_box(40, 30, 50, 40, kCodeImage);
  reference_box(40, 30, 50, 40);
  struct Case {
    int32_t kinds, total;
    const char* said;  // nullptr: nothing said
  };
  // Kinds 15 includes images and PDF pages but also texts and references, so it is no image pick
  // and gets the symbol message.
  const Case cases[] = {{2, 0, "Symbol not found"}, {4, 0, "Bitmap/PDF not found"}, {8, 0, "Bitmap/PDF not found"},
                        {15, 0, "Symbol not found"}, {2, 1, nullptr},             {4, 2, nullptr}};
  for (const Case& c : cases) {
    forget_shown();
    EXPECT_EQ(pick(c.kinds, 0, c.total), 0);
    EXPECT_EQ(shown("not found"), c.said ? 1 : 0) << c.kinds << " " << c.total;
    if (c.said) {
      EXPECT_EQ(shown(c.said), 1) << c.kinds;
    }
  }
}

TEST_F(SymbolPick, SeveralSymbolsAreCountedThenOfferedSmallestFirst) {
  const int32_t large = reference_box(10, 5, 50, 35);
  const int32_t small = reference_box(25, 15, 35, 25);
  // The first click turns down the small box (area 100), the second accepts the large one (area
  // 1200); getting the large one back proves the order of the offer.
  click(kReject);
  click(kAccept);
  EXPECT_EQ(pick(15, 998, 0), large);
  EXPECT_EQ(shown("Number of Symbols found:-        2"), 1) << log_;
  EXPECT_EQ(shown(kFlashPrompt), 2);
  // One candidate is flashed when the generic pick counted other entities.
  start_empty_database();
  const int32_t lone = reference_box(25, 15, 35, 25);
  // With a total of 1 the lone symbol is returned without a flash, so only the pick with a total
  // of 2 raises the flash count from 2 to 3.
  EXPECT_EQ(pick(15, 998, 1), lone);
  click(kAccept);
  EXPECT_EQ(pick(15, 999, 2), lone);
  EXPECT_EQ(shown(kFlashPrompt), 3);
  EXPECT_NE(small, 0);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SymbolPick, ATextMustHoldTheCursorInItsOutlineWidenedByFourPixels) {
  // The text "nofile" of font 1, 2.5 high, at (20, 15); its stored extents
  // are (20..40, 15..25). Laid out in the default stroke font its outline
  // ends near (33, 17.5); where no stroke font can be had the layout is not
  // the font's, so the stored extents alone decide, for this text and for
  // every later text of the font (each case is picked twice).
  reference_box(20, 15, 40, 25, kCodeText);
  XJCONT.font_count = 1;
  XJFONT.name[0].assign("SIMPLEX_UF");
  XJFONT.real_name[0].assign("SIMPLEX_UF");
  struct Case {
    double x, y;
    int32_t in_font, without_font;
  };
  // (23.5, 12) is 3 below the box and hits only through the widening. (30, 23) and (39, 16) are
  // inside the stored extents but off the outline, and (24, 27) is just above the extents, so
  // these three hit only without a font.
  const Case cases[] = {{22, 16, 1, 1}, {23.5, 12, 1, 1}, {20, 15, 1, 1}, {30, 23, 0, 1}, {39, 16, 0, 1}, {24, 27, 0, 1}};
  for (const bool fonts : {true, false}) {
    XJPAWD = XjPawdBlock{};
    if (fonts) {
      const std::string folder = std::string(VT_FONT_DIR) + "/";
      XJPAWD.program_dir.assign(folder);
      XJPAWD.program_dir_len = static_cast<int32_t>(folder.size());
    }
    SYMFST();
    for (int32_t round = 1; round <= 2; ++round) {
      for (const Case& c : cases) {
        EXPECT_EQ(pick(1, 99, 0, c.x, c.y), fonts ? c.in_font : c.without_font)
            << (fonts ? "in the font " : "without a font ") << c.x << " " << c.y << " round " << round;
      }
    }
  }
  XJPAWD = XjPawdBlock{};
  SYMFST();
}

TEST_F(SymbolPick, ASymbolWithoutExtentsIsTakenAtOnceByItsInsertionPoint) {
  const int32_t n = build::symbol(kCodeInsert, "door");
  int32_t m = n;
  GSTSTR(m);
  // The distance from the cursor is hypot(0.5, 0.5), about 0.71, which is within the tolerance T1.
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 30.5);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 20.5);
  PSTSTR(m);
  reference_box(25, 15, 35, 25);
  EXPECT_EQ(pick(15, 999, 2), n) << "no confirmation";
  // The search returns at this symbol, so the box created after it, which also holds the cursor,
  // is not counted.
  EXPECT_EQ(pick(15, 99, 0), 1) << "the count";
  click(kReject);
  // From (32, 22) the insertion point is hypot(1.5, 1.5), about 2.12, away. The box remains, and
  // the queued reject turns it down, which gives 0.
  EXPECT_EQ(pick(15, 999, 2, 32, 22), 0) << "beyond T: only the other is offered";
  EXPECT_EQ(shown(kFlashPrompt), 1);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SymbolPick, InADocumentOfSeveralPagesOnlyTheCurrentPagesSymbolsAndTheBaseImageTakePart) {
  XJLAY0.page_number_key = 3;
  layer_services_fake.page_count = 3;
  markup_fake.current_page = 1;
  XJVWHD.raster_document = 1;
  const int32_t base = reference_box(0, 0, 60, 40, kCodeImage);
  // The base image is put on page 2 while page 1 is current, so finding it shows that its page is
  // not looked at.
  on_page(base, 2);
  const int32_t other_page = reference_box(25, 15, 35, 25);
  on_page(other_page, 2);
  const int32_t this_page = reference_box(20, 10, 40, 30);
  on_page(this_page, 1);
  // Carries no page attribute and so takes part whichever page is current; it is the second symbol
  // in both counts of 2.
  const int32_t every_page = reference_box(15, 5, 45, 35);
  EXPECT_EQ(pick(4, 0, 0), base) << "the base image always";
  EXPECT_EQ(pick(2, 99, 0), 2);
  click(kAccept);
  // The areas are 400 for this page's box and 900 for the one without a page, so this page's is
  // offered first.
  EXPECT_EQ(pick(2, 999, 2), this_page);
  markup_fake.current_page = 2;
  EXPECT_EQ(pick(2, 99, 0), 2);
  click(kAccept);
  EXPECT_EQ(pick(2, 999, 2), other_page);
  // A drawing of one page: the page words are not looked at.
  layer_services_fake.page_count = 1;
  EXPECT_EQ(pick(2, 99, 0), 3);
  EXPECT_NE(every_page, 0);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SymbolPick, TheInteractivePickPromptsByKindAndAsksUntilASymbolIsFound) {
  const int32_t image = reference_box(20, 10, 40, 30, kCodeImage);
  const int32_t door = reference_box(20, 10, 40, 30);
  struct Case {
    int32_t kinds;
    const char* prompt;
    int32_t symbol;
  };
  for (const Case c : {Case{2, "Select Text or Symbol by locating it with the cursor", door},
                       Case{4, "Select Bitmap or PDF document", image}}) {
    forget_shown();
    // This point misses both boxes, so SYMSEL prompts a second time before the next click finds
    // the symbol. The boxes are identical, which leaves the kinds alone to decide between image
    // and door.
    click_at(kAccept, 55, 40);
    click_at(kAccept, 30, 20);
    int32_t symbol = -1, key = -1, kinds = c.kinds;
    double x = 0, y = 0, z = 0;
    SYMSEL(symbol, x, y, z, key, kinds);
    EXPECT_EQ(symbol, c.symbol) << c.kinds;
    EXPECT_EQ(key, kAccept);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(shown(c.prompt), 2) << c.kinds;
    // The cursor is on a symbol, yet any key but accept returns before the search, so the symbol
    // stays 0.
    click_at(kEnd, 30, 20);
    SYMSEL(symbol, x, y, z, key, kinds);
    EXPECT_EQ(symbol, 0);
    EXPECT_EQ(key, kEnd);
  }
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
