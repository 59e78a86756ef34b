// Edit > Text Touch up as a user runs it, with scripted picks and points in
// the test view: the explode offer of the first touch-up, editing, moving,
// copying, deleting and matching the properties of the drawing's texts.
#include "markup/text_touchup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/copy_move.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/fakes/edition_fakes.h"
#include "files/drawing_stream.h"
#include "import/texts.h"
#include "inquiry/pick_aids.h"
#include "geometry/half_words.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/qa_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

constexpr int32_t kShiftClick = 2;
constexpr int32_t kTextCode = 1;

class TextTouchup : public QaMarkupTest {
 protected:
  void SetUp() override {
    QaMarkupTest::SetUp();
    qa_settings.leader = 0;
    // The explode offer was answered for this drawing; its own test asks.
    XJVWHD.explode_blocks = 0;
  }
  void TearDown() override {
    XJVWHD = XjVwhdBlock{};
    QaMarkupTest::TearDown();
  }
  // A drawing text on layer 1 at (x, y), 6 high, with its extents.
  static int32_t text(const std::string& s, double x, double y, int32_t code = kTextCode) {
    int32_t n = build::symbol(code, s, 1);
    GSTSTR(n);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion, x);
    XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, y);
    XJTEXT.rec.set_dbl(symbol_word::kSize1, 6.0);
    XJTEXT.rec.word(symbol_word::kPen) = 1;
    PSTSTR(n);
    SET_SYMMAX(n);
    return n;
  }
  // A QA symbol at (x, y): a block reference on the mark-up layer.
  int32_t qa_symbol(int32_t x, int32_t y) {
    click_at(kFree, x, y);
    click_at(kFree, x + 20, y);
    click(kRight);
    int32_t mode = 0, cancelled = 0;
    double size = 0;
    ADD_QA_SYM(mode, size, cancelled);
    EXPECT_EQ(overruns_, 0);
    for (int32_t n = XJCONT.highest[kSymbol - 1]; n >= 1; --n) {
      GSTSTR(n);
      if (XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert) return n;
    }
    return 0;
  }
  static std::string text_of(int32_t n) {
    FixedText<256> t;
    const int32_t len = IGET_TEXTVAL(n, t.ref());
    return t.str().substr(0, size_t(len > 0 ? len : 0));
  }
  static const SymbolRecord& record(int32_t n) {
    GSTSTR(n);
    return XJTEXT.rec;
  }
  static bool alive(int32_t n) { return record(n).word(symbol_word::kCode) > 0; }
  // Edit > Text Touch up (command, operation) over the script given before;
  // it must end the command.
  void touchup(int32_t command, int32_t operation) {
    session_list.subdrawing_stale = 0;
    XJ6XX(command, operation);
    EXPECT_EQ(overruns_, 0);
    EXPECT_TRUE(script_.empty()) << script_.size() << " scripted actions left over";
  }
  static std::string shown_messages() {
    std::string shown;
    for (const std::string& c : g_fake_dialogs.calls) shown += c + "\n";
    return shown;
  }
};

// The first touch-up in a drawing with a block reference asks once whether
// to explode the blocks: No explodes nothing and is not asked again.
TEST_F(TextTouchup, NoToTheExplodeOfferIsRememberedForTheDrawing) {
  const int32_t reference = qa_symbol(10, 10);
  ASSERT_GT(reference, 0);
  text("T", 40, 30);
  XJVWHD.explode_blocks = 1;
  const int32_t references_before = XJCONT.highest[kSymbol - 1];
  boxes_.answer() = kIdNo;
  touchup(2, 1);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  const MessageBoxRequest box = ScopedBoxRecorder::requests().front();
  ScopedBoxRecorder::requests().clear();
  EXPECT_EQ(box.caption, "Explode Blocks?");
  EXPECT_EQ(box.text,
            "Text within Blocks and Dimensions may be inaccessable for Text operations\n\n"
            "Explode Blocks now to make Text accessible?");
  EXPECT_EQ(box.style, 4);
  EXPECT_TRUE(alive(reference));
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], references_before);
  EXPECT_EQ(XJVWHD.explode_blocks, 0) << "kept with the drawing's viewer header";

  touchup(2, 1);
  EXPECT_TRUE(ScopedBoxRecorder::requests().empty()) << "asked once per drawing";
}

// Yes explodes the drawing's block references with the mark-up layer off,
// so that a mark-up block (a QA symbol here) stays whole; the layer is on
// again afterwards.
TEST_F(TextTouchup, YesExplodesTheDrawingsBlocksButNotTheMarkups) {
  int32_t qa = qa_symbol(10, 10);
  ASSERT_GT(qa, 0);
  // A reference to the same block on layer 1, a drawing block.
  double x = 40, y = 30, z = 0;
  int32_t drawing_block = 0;
  double one = 1.0, none = 0.0;
  TRASET(one, one, one, none, none, none, none, none, none);
  COPYST(qa, x, y, z, drawing_block);
  ASSERT_GT(drawing_block, 0);
  GSTSTR(drawing_block);
  XJTEXT.rec.word(symbol_word::kLayer) = 1;
  XJTEXT.rec.word(symbol_word::kKindWord) = 0;  // not marked as a mark-up reference
  PSTSTR(drawing_block);
  XJVWHD.explode_blocks = 1;
  boxes_.answer() = kIdYes;
  touchup(2, 1);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  ScopedBoxRecorder::requests().clear();
  EXPECT_FALSE(alive(drawing_block)) << "the drawing's block reference is exploded";
  EXPECT_TRUE(alive(qa)) << "the mark-up block stays whole";
  EXPECT_EQ(INQ_MARKUP_LAYER_STATE(), 1);
  EXPECT_EQ(XJVWHD.explode_blocks, 0);
}

// A text edited to hold "%%u" gets flags word 1; edited again without it,
// 0. Each edit flags the drawing changed; Cancel ends the loop and changes
// nothing.
TEST_F(TextTouchup, EditingSetsTheOverlineFlagFromTheTextAndCancelChangesNothing) {
  const int32_t n = text("Room 12", 20, 20);
  struct Case {
    int32_t confirm;
    const char* edited;
    const char* text;
    int32_t flags;
    int32_t changed;
  } cases[] = {
      {1, "%%uRoom 14", "%%uRoom 14", 1, 1},
      {1, "Room 15", "Room 15", 0, 1},
      {0, "Room 99", "Room 15", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    markup_app_fake.confirm = c.confirm;
    markup_app_fake.edited_text = c.edited;
    click_at(kFree, 22, 22);
    if (c.confirm == 1) click(kRight);  // a cancelled dialog ends the loop itself
    touchup(1, 1);
    EXPECT_EQ(text_of(n), c.text);
    EXPECT_EQ(record(n).word(symbol_word::kTextCodes), c.flags);
    EXPECT_EQ(session_list.subdrawing_stale, c.changed);
  }
}

// Moving: a text of another page is passed over, a text of this page lands
// at the located point and the drawing is flagged changed.
TEST_F(TextTouchup, MoveTakesTextsOfTheShownPageOnly) {
  const int32_t here = text("here", 10, 10), elsewhere = text("there", 40, 30);
  FixedText<32> page_name("V_PAGE");
  int32_t len = 6;
  XJLAY0.page_number_key = INIT_NGA(page_name, len);
  int32_t kind = kSymbol, n = elsewhere, page = 2;
  IPUTNGA(kind, n, XJLAY0.page_number_key, page);
  SKETCH.current_page = 1;

  click_at(kFree, 42, 32);  // the text of page 2: passed over
  click_at(kFree, 12, 12);  // picked
  click_at(kFree, 30, 20);  // its new place
  click(kRight);
  touchup(4, 1);
  EXPECT_DOUBLE_EQ(record(here).dbl(symbol_word::kInsertion), 30.0);
  EXPECT_DOUBLE_EQ(record(here).dbl(symbol_word::kInsertion + 2), 20.0);
  EXPECT_DOUBLE_EQ(record(elsewhere).dbl(symbol_word::kInsertion), 40.0);
  EXPECT_EQ(session_list.subdrawing_stale, 1);
}

// A copied block reference's insertion point is exactly the located point:
// snapped to the drawing point near the click, or the clicked position with
// Shift.
TEST_F(TextTouchup, ACopyLandsOnTheLocatedPoint) {
  const int32_t reference = qa_symbol(10, 10);
  ASSERT_GT(reference, 0);
  build::point(40.5, 30.5);
  struct Case {
    const char* what;
    int32_t code;
    double x, y;
  } cases[] = {
      {"snapped", kFree, 40.5, 30.5},
      {"with Shift", kShiftClick, 40.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = XJCONT.highest[kSymbol - 1];
    click_at(kFree, 10, 12);  // the QA symbol's rim, within four pixels of its number
    click(2);                 // the number, the smaller, is offered first: not this one
    click(kFree);             // the QA symbol
    click_at(c.code, 40, 30);
    click(kRight);
    touchup(4, 2);
    ASSERT_EQ(XJCONT.highest[kSymbol - 1], before + 1);
    const SymbolRecord& copy = record(before + 1);
    EXPECT_EQ(copy.word(symbol_word::kCode), kCodeInsert);
    EXPECT_DOUBLE_EQ(copy.dbl(symbol_word::kInsertion), c.x);
    EXPECT_DOUBLE_EQ(copy.dbl(symbol_word::kInsertion + 2), c.y);
    EXPECT_EQ(session_list.subdrawing_stale, 1);
  }
}

// Copy Text copies block references as well as texts: in a drawing whose
// only symbols are block references it copies the one picked, and only a
// drawing with neither is told it holds none.
TEST_F(TextTouchup, ABlockReferenceIsCopiedInADrawingWithoutTexts) {
  const int32_t reference = qa_symbol(10, 10);
  ASSERT_GT(reference, 0);
  // Its number goes: no text is left in the drawing.
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    int32_t& code = XJTEXT.rec.word(symbol_word::kCode);
    if (n != reference && code > 0) code = -code;
    PSTSTR(n);
  }
  int32_t quiet = 0;
  ASSERT_EQ(IHAS_TEXT(quiet), 0);
  const int32_t before = XJCONT.highest[kSymbol - 1];
  click_at(kFree, 10, 12);  // the QA symbol's rim
  click_at(kShiftClick, 40, 30);
  click(kRight);
  touchup(4, 2);
  EXPECT_EQ(shown_messages().find("Drawing does not have any"), std::string::npos) << shown_messages();
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], before + 1);
  EXPECT_EQ(record(before + 1).word(symbol_word::kCode), kCodeInsert);
  EXPECT_DOUBLE_EQ(record(before + 1).dbl(symbol_word::kInsertion), 40.0);
  EXPECT_DOUBLE_EQ(record(before + 1).dbl(symbol_word::kInsertion + 2), 30.0);
  EXPECT_EQ(session_list.subdrawing_stale, 1);

  // Neither texts nor references: nothing to pick, and the message says so.
  for (int32_t n : {reference, before + 1}) {
    GSTSTR(n);
    XJTEXT.rec.word(symbol_word::kCode) = -kCodeInsert;
    PSTSTR(n);
  }
  reset_fake_dialogs();
  touchup(4, 2);
  EXPECT_NE(shown_messages().find("Drawing does not have any Text, Blocks, or Bitmaps"), std::string::npos)
      << shown_messages();
  EXPECT_EQ(session_list.subdrawing_stale, 0);
}

// Match properties: the targets take the source's height, width scaling,
// font and pen and keep their justification.
TEST_F(TextTouchup, MatchedTextsTakeHeightWidthFontAndPenButKeepTheirJustification) {
  int32_t source = text("SRC", 10, 10, (2 << 16) + 1);
  GSTSTR(source);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 3.5);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 0.75);
  XJTEXT.rec.word(symbol_word::kPen) = 5;
  PSTSTR(source);
  const int32_t target = text("TGT", 40, 30, (7 << 16) + 5);
  const int32_t untouched = text("OTHER", 40, 10, (7 << 16) + 5);
  click_at(kFree, 11, 11);  // the source
  click_at(kFree, 42, 32);  // a target
  click(kRight);
  touchup(4, 3);
  const SymbolRecord& t = record(target);
  EXPECT_DOUBLE_EQ(t.dbl(symbol_word::kSize1), 3.5);
  EXPECT_DOUBLE_EQ(t.dbl(symbol_word::kSize2), 0.75);
  int32_t code = t.word(symbol_word::kCode), font = 0, justification = 0;
  GET_LOW(code, font);
  GET_HIGH(code, justification);
  EXPECT_EQ(font, 2);
  EXPECT_EQ(justification, 5);
  EXPECT_EQ(t.word(symbol_word::kPen), 5);
  EXPECT_EQ(record(untouched).word(symbol_word::kCode), (7 << 16) + 5);
  EXPECT_DOUBLE_EQ(record(untouched).dbl(symbol_word::kSize1), 6.0);
  EXPECT_EQ(session_list.subdrawing_stale, 1);
}

// Deleting texts removes each for good; deleting the last one says that the
// drawing has no text left. A drawing without texts says so at once.
TEST_F(TextTouchup, DeletingTheLastTextSaysNoneIsLeft) {
  const int32_t first = text("A", 10, 10), second = text("B", 40, 30);
  click_at(kFree, 11, 11);
  click(kRight);
  touchup(3, 1);
  EXPECT_FALSE(alive(first));
  EXPECT_TRUE(alive(second));
  EXPECT_EQ(shown_messages().find("Drawing does not have any Text/Shapes"), std::string::npos);
  EXPECT_EQ(session_list.subdrawing_stale, 1);

  click_at(kFree, 41, 31);
  click(kRight);
  touchup(3, 1);
  EXPECT_FALSE(alive(second));
  EXPECT_NE(shown_messages().find("Drawing does not have any Text/Shapes"), std::string::npos) << shown_messages();

  reset_fake_dialogs();
  for (int32_t operation : {1, 2, 3}) touchup(4, operation);
  touchup(1, 1);
  EXPECT_NE(shown_messages().find("Drawing does not have any Text/Shapes"), std::string::npos);
  EXPECT_EQ(session_list.subdrawing_stale, 0);
}

// Without an open drawing the touch-up does nothing: no offer, no pick, no
// message.
TEST_F(TextTouchup, WithoutAnOpenDrawingNothingRuns) {
  const int32_t n = text("A", 10, 10);
  qa_symbol(30, 30);
  XJVWHD.explode_blocks = 1;
  session_list.hist_count = 0;
  for (int32_t command : {1, 3, 4}) touchup(command, 1);
  EXPECT_TRUE(alive(n));
  EXPECT_TRUE(ScopedBoxRecorder::requests().empty());
  EXPECT_TRUE(g_fake_dialogs.calls.empty()) << shown_messages();
  EXPECT_EQ(XJVWHD.explode_blocks, 1);
}

}  // namespace
