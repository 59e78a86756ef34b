// Mark-up blocks and the sketch tools with scripted clicks: block names, the
// block file and its reference, lines, boxes, arrows and freehand strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "database/attributes.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "dwgread/staged_polyline.h"
#include "graphics/device.h"
#include "runtime/upcalls.h"
#include "graphics/upcalls.h"
#include "markup/markup_blocks.h"
#include "markup/markup_commands.h"
#include "markup/markup_tools.h"
#include "markup/testing/markup_fixture.h"
#include "text/text_entities.h"

namespace {


// Holds plain copies of the fields the tests compare, so a result stays valid after the next
// symbol is loaded into the shared record.
struct Reference {
  std::string name;
  double x = 0, y = 0, z = 0;
  int32_t flag_word = 0, block_flags = 0, layer = 0, code = 0;
  double scale = 0;
};

// GSTSTR loads symbol n into the global XJTEXT record, which r only aliases. GET_BLOCK_NAME is
// given no symbol number, so it must come after that load. A double takes two 32-bit words, hence
// the steps of 2 and 4 from kInsertion to y and z.
Reference reference(int32_t n) {
  GSTSTR(n);
  const SymbolRecord& r = XJTEXT.rec;
  Reference out;
  out.code = r.word(symbol_word::kCode);
  out.flag_word = r.word(symbol_word::kFlags);
  out.block_flags = r.word(symbol_word::kKindWord);
  int32_t word = r.word(symbol_word::kLayer);
  out.layer = IGETLAY(word);
  out.x = r.dbl(symbol_word::kInsertion);
  out.y = r.dbl(symbol_word::kInsertion + 2);
  out.z = r.dbl(symbol_word::kInsertion + 4);
  out.scale = r.dbl(symbol_word::kSize1);
  FixedText<256> name;
  int32_t length = 0;
  GET_BLOCK_NAME(name, length);
  out.name = name.str();
  return out;
}

class MarkupTools : public MarkupTest {
 protected:
  // The clicks must be scripted before this call. An overrun means the tool asked for more clicks
  // than the test supplied.
  void tool(int32_t t) {
    int32_t n = t;
    MARKUP(n);
    EXPECT_EQ(overruns_, 0);
  }
  // This is the highest symbol number in use, not a count of live symbols. It equals the number of
  // references only while a test creates no other symbols and deletes none.
  static int32_t references() { return XJCONT.highest[kSymbol - 1]; }
  // Drawn (not background) pixels in the box of target pixels.
  static int32_t drawn_in(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Both bounds are inclusive: 12, 9, 18, 11 covers 7 by 3, or 21 pixels.
    int32_t n = 0;
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y) n += at(x, y) != white() ? 1 : 0;
    return n;
  }
  // Only what the block display draws: the view cleared, the mark-ups drawn.
  static void redraw_markups() {
    // Clearing first removes what the tool itself drew while running, so the pixels counted
    // afterwards come from the stored references.
    int32_t view = 1;
    clear_viewport(view);
    DRAW_MARKUPS();
  }
};

TEST_F(MarkupTools, BlockNamesSkipOnlyVisibleMarkupReferences) {
  struct Case {
    const char* what;
    bool on_markup_layer;
    int32_t flag_word;
    const char* next;
  } cases[] = {
      {"no reference", false, 0, "_V_W_M100"},
      {"a mark-up reference takes the name", true, 1, "_V_W_M101"},
      {"an even flag word takes none", true, 2, "_V_W_M100"},
      {"another layer takes none", false, 1, "_V_W_M100"},
  };
  // Each case needs a new database and a reset SKETCH. The name counter lives in SKETCH, and a
  // count carried over from the case before would move the expected 100.
  for (const Case& c : cases) {
    free_text_store();
    end_empty_database();
    start_empty_database();
    start_fresh_text_store();
    SKETCH = SketchBlock{};
    const int32_t idx = add_markup_layer();
    if (std::string(c.what) != "no reference") {
      build::PlacedSymbol s;
      s.code = 998;
      s.layer = c.on_markup_layer ? idx : 1;
      int32_t n = build::placed_symbol("~T\\_V_W_M100|", s);
      // This edits the record placed_symbol left loaded in XJTEXT, so nothing may load another
      // symbol before PSTSTR stores it under n.
      XJTEXT.rec.word(symbol_word::kFlags) = c.flag_word;
      PSTSTR(n);
    }
    FixedText<256> name;
    GET_UNIQUE_MU_BLKNAM(name);
    EXPECT_EQ(name.str(), c.next) << c.what;
    // The name search must not leave the mark-up layer as the only active one.
    EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0) << c.what;
  }
}

TEST_F(MarkupTools, BlockNamesOfTextsPaperSpaceAndPastNineHundredNinetyNine) {
  add_markup_layer();
  FixedText<256> name;
  GET_UNIQUE_TEXT_BLKNAM(name);
  EXPECT_EQ(name.str(), "_V_W_T100");
  session_list.slot_flags[1] = 2;  // paper space shown
  // Layout index 2 gives the suffix 2 + 99 = 101. The number before it is still 100, because the
  // text name above did not use up a mark-up number.
  session_list.current_layout[1] = 2;
  GET_UNIQUE_MU_BLKNAM(name);
  EXPECT_EQ(name.str(), "_V_W_M100_101");
  session_list.slot_flags[1] = 0;
  // The counter holds the last number given out, so 999 makes the next name 1000.
  SKETCH.markup_counter = 999;
  GET_UNIQUE_MU_BLKNAM(name);
  EXPECT_EQ(name.str(), "_V_W_M1000") << "no wrap to a name with a blank";
}

TEST_F(MarkupTools, ABoxIsOneBlockFileAndAReferenceAtItsFirstCorner) {
  click_at(kFree, 10, 10);
  click_at(kFree, 20, 16);
  click(kRight);
  tool(4);

  ASSERT_EQ(references(), 1);
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 0) << "the planes live in the block file";
  const Reference r = reference(1);
  EXPECT_EQ(r.code, 998);
  EXPECT_EQ(r.name, "_V_W_M100");
  EXPECT_EQ(r.flag_word, 1);
  EXPECT_EQ(r.block_flags, kMarkupReferenceMark) << "a mark-up reference, which no explode takes apart";
  EXPECT_EQ(r.layer, IDX_MU_LAYER());
  EXPECT_DOUBLE_EQ(r.x, 10.0);
  EXPECT_DOUBLE_EQ(r.y, 10.0);
  EXPECT_DOUBLE_EQ(r.z, 0.0);
  EXPECT_DOUBLE_EQ(r.scale, 1.0);
  EXPECT_TRUE(tmp_.exists("~t/_V_W_M100.DF3"));
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(markups_in_progress(), 1);

  // The block display draws the outline where it was drawn: block entities
  // relative to the first corner, the reference there.
  redraw_markups();
  // Each probe is a band three pixels wide around one side and stops two short of the corners, so
  // a neighbouring side cannot satisfy it.
  EXPECT_GT(drawn_in(12, 9, 18, 11), 0) << "bottom side";
  EXPECT_GT(drawn_in(12, 15, 18, 17), 0) << "top side";
  EXPECT_GT(drawn_in(9, 12, 11, 14), 0) << "left side";
  EXPECT_GT(drawn_in(19, 12, 21, 14), 0) << "right side";
  EXPECT_EQ(drawn_in(13, 13, 17, 13), 0) << "inside";
}

TEST_F(MarkupTools, TheSameCornerTwiceAsksAgain) {
  click_at(kFree, 10, 10);
  click_at(kFree, 10, 10);
  // The repeated click is dropped but the first corner is kept, so the box runs from 10, 10 to 30,
  // 20 and its right side lies at x = 30.
  click_at(kFree, 30, 20);
  click(kRight);
  tool(4);
  ASSERT_EQ(references(), 1);
  const Reference r = reference(1);
  EXPECT_DOUBLE_EQ(r.x, 10.0);
  redraw_markups();
  EXPECT_GT(drawn_in(29, 12, 31, 18), 0) << "the second corner given after the repeat";
}

TEST_F(MarkupTools, LinesChainUntilEndedAtTheSecondPrompt) {
  // Traced: 10,10 to 20,10 makes M100, the repeat uses no name, and 20,10 to 20,20 makes M101. The
  // right click ends that chain, 40,30 to 50,30 makes M102, and of the last two right clicks one
  // ends the chain and the other the tool.
  click_at(kFree, 10, 10);
  click_at(kFree, 20, 10);
  click_at(kFree, 20, 10);  // the same point again makes nothing
  click_at(kFree, 20, 20);
  click(kRight);  // a new chain
  click_at(kFree, 40, 30);
  click_at(kFree, 50, 30);
  click(kRight);
  click(kRight);  // ends the tool
  tool(1);

  ASSERT_EQ(references(), 3);
  const double at_x[] = {10, 20, 40}, at_y[] = {10, 10, 30};
  const char* names[] = {"_V_W_M100", "_V_W_M101", "_V_W_M102"};
  for (int32_t i = 0; i < 3; ++i) {
    const Reference r = reference(i + 1);
    EXPECT_EQ(r.name, names[i]) << i;
    EXPECT_DOUBLE_EQ(r.x, at_x[i]) << i;
    EXPECT_DOUBLE_EQ(r.y, at_y[i]) << i;
  }
  // Two-point blocks are accepted only while this flag is set. Left on, it would let a later
  // two-point freehand stroke through.
  EXPECT_EQ(SKETCH.two_point, 0);
  redraw_markups();
  EXPECT_GT(drawn_in(14, 9, 16, 11), 0);
  EXPECT_GT(drawn_in(19, 14, 21, 16), 0);
  EXPECT_GT(drawn_in(44, 29, 46, 31), 0);
  // A segment from 20,20 to 40,30 would pass through 30,25, inside this box.
  EXPECT_EQ(drawn_in(25, 25, 35, 28), 0) << "no segment joins the chains";
}

TEST_F(MarkupTools, AnArrowIsOneSegmentWithItsHeadAtTheSecondPoint) {
  click_at(kFree, 10, 24);
  click_at(kFree, 50, 24);
  click(kRight);
  tool(2);
  ASSERT_EQ(references(), 1);
  EXPECT_DOUBLE_EQ(reference(1).x, 10.0);
  redraw_markups();
  EXPECT_GT(drawn_in(20, 23, 30, 25), 0) << "the shaft";
  // The wings spread back from the tip: off the shaft near the head, not
  // near the tail.
  EXPECT_GT(drawn_in(40, 27, 46, 32), 0);
  EXPECT_GT(drawn_in(40, 16, 46, 21), 0);
  EXPECT_EQ(drawn_in(10, 27, 16, 32), 0);
}

TEST_F(MarkupTools, AStrokeOfFewerThanThreePointsMakesNothing) {
  add_markup_layer();
  // The database is not reset between rounds, so the expected counts rely on the short strokes
  // running first. Three points give 5,5, then 15,13, then 25,5.
  for (int32_t points : {1, 2, 3}) {
    double x = 5, y = 5;
    int32_t text = 0, closed = 0, dimension = 0;
    markup_poly_start(x, y, text, closed, dimension);
    for (int32_t i = 1; i < points; ++i) {
      double px = 5 + 10 * i, py = 5 + 8 * (i % 2);
      markup_poly_add_point(px, py);
    }
    int32_t plane = 0;
    ADD_MARKUP_POLY(plane);
    EXPECT_EQ(references(), points < 3 ? 0 : 1) << points;
    EXPECT_EQ(XJCONT.highest[kPlane - 1], 0) << points;
  }
}

TEST_F(MarkupTools, ABlockFileThatCannotBeWrittenGetsNoReferenceAndTheToolGoesOn) {
  // The open names the file in the engine's error message; the box is taken
  // back, and the next box is made once the folder is there again.
  std::filesystem::remove_all(tmp_.file("~t"));
  click_at(kFree, 10, 10);
  click_at(kFree, 20, 16);
  // This step runs between the clicks of the two boxes, so the folder is still absent when the
  // first box is written.
  then([this] { std::filesystem::create_directories(tmp_.file("~t")); });
  click_at(kFree, 30, 30);
  click_at(kFree, 40, 36);
  click(kRight);
  tool(4);
  ASSERT_EQ(references(), 1) << "only the second box";
  EXPECT_DOUBLE_EQ(reference(1).x, 30.0);
  // The failed box has used up number 100, and it is not given out again.
  EXPECT_EQ(reference(1).name, "_V_W_M101");
  EXPECT_FALSE(tmp_.exists("~t/_V_W_M100.DF3"));
  EXPECT_TRUE(tmp_.exists("~t/_V_W_M101.DF3"));
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 0) << "what the block added is taken back";
  EXPECT_EQ(DXF.in_block, 0);
}

TEST_F(MarkupTools, OnPageThreeEveryMarkupCarriesThePage) {
  SKETCH.page_count = 4;
  SKETCH.current_page = 3;
  click_at(kFree, 10, 10);
  click_at(kFree, 20, 16);
  click(kRight);
  tool(4);
  ASSERT_EQ(references(), 1);
  // Stops here if no page attribute key exists, since the lookup below would mean nothing with key
  // 0.
  ASSERT_NE(XJLAY0.page_number_key, 0);
  int32_t kind = kSymbol, n = 1;
  EXPECT_EQ(IGET_NGAVAL(kind, n, XJLAY0.page_number_key), 3);
}

TEST_F(MarkupTools, TheFirstStartOfARunEmptiesTildeTOnceAndOnlyInsideTheWorkFolder) {
  tmp_.write("~t/_V_W_M100.DF3");
  remove_temp_folder();
  EXPECT_TRUE(std::filesystem::is_directory(tmp_.file("~t")));
  EXPECT_FALSE(tmp_.exists("~t/_V_W_M100.DF3"));
  tmp_.write("~t/_V_W_M101.DF3");
  remove_temp_folder();
  EXPECT_TRUE(tmp_.exists("~t/_V_W_M101.DF3")) << "once a run";

  // A "~t" that is a link to a folder elsewhere: nothing there is deleted.
  TempDir elsewhere;
  elsewhere.write("keep.DF3");
  // The real folder has to go first, because a link cannot be created at a path that exists.
  std::filesystem::remove_all(tmp_.file("~t"));
  std::filesystem::create_directory_symlink(elsewhere.path(), tmp_.file("~t"));
  // Makes the next call count as the first of a run. Otherwise it would skip the emptying and the
  // check would pass without the link being tried.
  SKETCH.temp_folder_made = 0;
  remove_temp_folder();
  EXPECT_TRUE(elsewhere.exists("keep.DF3"));
}

}  // namespace
