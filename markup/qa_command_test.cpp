// The QA command: what it does around each QA operation (the mark-up layer,
// the changed flags, the menus), the start of a numbered run and the
// renumbering of the drawing's QA numbers.
#include "markup/qa_command.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "documents/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/markup_fixture.h"
#include "platform/message_box.h"
#include "resources/dialogs.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/trace_capture.h"
#include "text/text_entities.h"
#include "markup/testing/fake_qa_clock.h"

namespace {

constexpr int32_t kStartNumberField = 299;

class QaCommandTest : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    ensure_qt_app();
    QA = QaBlock{};
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    set_user_ini_path(tmp_.write("vtuser.ini", "[QA]\n"));
  }
  void TearDown() override {
    free_qa_number_list();
    QA = QaBlock{};
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    set_user_ini_path("");
    MarkupTest::TearDown();
  }
  static int32_t markup_layer() {
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
    return idx;
  }
  // Runs QAMARKUP with the next modal dialog answered by button (0: no
  // dialog expected); returns the trace it left.
  static std::string qamarkup(int32_t option, int32_t button = 0, const std::string& start = "") {
    if (button != 0)
      when_modal_shown([button, start](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        // The export's Save As dialog: cancelled.
        if (qobject_cast<QFileDialog*>(d) != nullptr) return d->reject();
        auto* e = qobject_cast<QLineEdit*>(dialog_item(d, kStartNumberField));
        if (!start.empty() && e != nullptr) e->setText(QString::fromStdString(start));
        if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, button))) b->click();
      });
    ScopedTraceCapture trace;
    int32_t o = option;
    QAMARKUP(o);
    return trace.take();
  }
  static int32_t menu_updates() {
    const auto& log = import_upcall_fakes.log;
    return int32_t(std::count(log.begin(), log.end(), std::string("update_menu_states")));
  }
  void fresh_flags() {
    import_upcall_fakes.log.clear();
    session_list.subdrawing_stale = 0;
    session_list.needs_markup_save[1][layout_number_index(-1)] = 0;
  }
  // A QA symbol reference of size `size` and, unless number is empty, its
  // number text owned by it on the mark-up layer, where placing puts it.
  static int32_t qa_symbol(const std::string& number, int32_t layer, int32_t flag_word = 1, double size = 8.0) {
    int32_t symbol = build::symbol(kCodeInsert, "QASYM8|", layer);
    GSTSTR(symbol);
    XJTEXT.rec.word(symbol_word::kFlags) = flag_word;
    XJTEXT.rec.set_dbl(symbol_word::kSize2, size);
    PSTSTR(symbol);
    if (!number.empty()) {
      int32_t text = build::symbol(kCodeText, number, IDX_MU_LAYER());
      int32_t kind = 5, key = QA.key[5], owner = symbol;
      IPUTNGA(kind, text, key, owner);
    }
    return symbol;
  }
  static std::string text_of(int32_t n) {
    FixedText<256> text;
    IGET_TEXTVAL(n, text.ref());
    return text.str();
  }
};

TEST_F(QaCommandTest, WithoutADrawingNothingRuns) {
  session_list.hist_count = 0;
  int32_t idx = markup_layer();
  TOGGLE_MARKUP_LAYER();
  fresh_flags();
  for (int32_t option : {2, 3, 5, 6, 7, 8, 9}) {
    EXPECT_EQ(qamarkup(option), "QAMARKUP: " + std::to_string(option) + "\n") << option;
    EXPECT_EQ(INQ_LAYER_ON(idx), 0) << option;
    EXPECT_EQ(session_list.subdrawing_stale, 0) << option;
    EXPECT_EQ(menu_updates(), 0) << option;
    EXPECT_EQ(markups_in_progress(), 0) << option;
  }
}

// What each option leaves: the mark-up layer shown, the mark-ups flagged
// unless the operation changed nothing or was the export, the menus updated.
TEST_F(QaCommandTest, EachOptionShowsTheLayerAndFlagsTheMarkupsAsItsResultSays) {
  struct Case {
    int32_t option, button;
    const char* runs;
    int32_t flagged;
  };
  const Case cases[] = {
      {2, 0, "MOVE_QA_SYM", 1},          // a move always flags
      {7, 0, "BLOCK_MOVE", 0},            // a block move ended before it moved anything
      {6, kIdCancel, "export_qa_attribs", 0},  // an export never flags
      {5, 0, "EDIT_QA_SYM_ATTRIBS", 0},  // nothing applied
      {3, kIdCancel, "", 0},               // the start number dialog cancelled: no placing
      {8, kIdOk, "", 1},                   // renumbering confirmed, even with nothing to renumber
      {8, kIdCancel, "", 0},
      {4, 0, "", 1},                     // no operation: flagged as a change
  };
  int32_t idx = markup_layer();
  qa_settings.ask_start = 1;
  for (const Case& c : cases) {
    if (INQ_LAYER_ON(idx) != 0) TOGGLE_MARKUP_LAYER();
    ASSERT_EQ(INQ_LAYER_ON(idx), 0);
    fresh_flags();
    const std::string trace = qamarkup(c.option, c.button);
    EXPECT_EQ(trace.rfind("QAMARKUP: " + std::to_string(c.option) + "\n", 0), 0u) << c.option << trace;
    EXPECT_NE(trace.find(c.runs), std::string::npos) << c.option << trace;
    if (c.option == 3) {
      EXPECT_EQ(trace.find("ADD_QA_SYM"), std::string::npos) << trace;
    }
    EXPECT_NE(INQ_LAYER_ON(idx), 0) << c.option;
    EXPECT_EQ(needs_save(1, -1), c.flagged) << c.option << " " << c.button;
    EXPECT_EQ(menu_updates(), 1) << c.option;
  }
}

TEST_F(QaCommandTest, DeleteRunsTheMarkupDeleteAndNothingMore) {
  markup_layer();
  fresh_flags();
  const std::string trace = qamarkup(9);
  EXPECT_EQ(trace.rfind("QAMARKUP: 9\n", 0), 0u) << trace;
  for (const char* other : {"MOVE_QA_SYM", "BLOCK_MOVE", "export_qa_attribs", "EDIT_QA_SYM_ATTRIBS", "ADD_QA_SYM"})
    EXPECT_EQ(trace.find(other), std::string::npos) << trace;
  EXPECT_EQ(menu_updates(), 1) << "only the mark-up command's own refresh";
}

// The start number is asked after the QA time-out; taking it starts the run
// of new symbols and notes the activity, so the next run is not asked again.
TEST_F(QaCommandTest, ARunStartsWhenTheStartNumberIsTakenAndNotesTheActivity) {
  markup_layer();
  fake_qa_now = 100000;
  const QaClock old = set_qa_clock(&fake_qa_clock);
  reset_qa_state();
  ASSERT_EQ(qa_time_expired(), 1);
  EXPECT_NE(qamarkup(3, kIdOk, "7").find("ADD_QA_SYM: 0"), std::string::npos);
  EXPECT_EQ(qa_numbering.next, 7);
  EXPECT_EQ(qa_time_expired(), 0);
  EXPECT_NE(qamarkup(3).find("ADD_QA_SYM: 0"), std::string::npos) << "not asked again within the time-out";
  set_qa_clock(old);
}

// The renumbering lists every active QA reference with flag word 1 and a
// number text, on any layer, sorts them and rewrites their texts fitted to
// their symbols.
TEST_F(QaCommandTest, RenumberingRewritesEveryListedNumberFittedToItsSymbol) {
  int32_t layer = markup_layer();
  QA.key[5] = attribute_name_key("ID_OWNER");
  FixedText<kLayerNameLength> name("HIDDEN");
  int32_t hidden = 0, keep = -1, off = 0, unlocked = 0;
  ADD_CHANGE_LAYER(hidden, name, keep, keep, keep, off, unlocked);
  ASSERT_EQ(INQ_LAYER_ON(hidden), 0);

  qa_symbol("12", layer);
  qa_symbol("3", hidden, 1, 4.0);           // a symbol on an off layer: renumbered too
  qa_symbol("", layer);                     // no number text: left out
  qa_symbol("1", layer, 0);                 // flag word 0: not a placed QA symbol
  int32_t removed = qa_symbol("2", layer);
  GSTSTR(removed);
  XJTEXT.rec.word(symbol_word::kCode) = 0;  // removed
  PSTSTR(removed);
  qa_symbol("20", layer, 1, 10.0);

  fresh_flags();
  qamarkup(8, kIdOk, "1");
  ASSERT_EQ(qa_number_list().size(), 3u);
  std::vector<std::string> texts;
  for (const QaNumberEntry& e : qa_number_list()) texts.push_back(text_of(e.entity));
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3"})) << "3, 12, 20 in order of value";
  for (const QaNumberEntry& e : qa_number_list()) {
    int32_t n = e.entity, len = int32_t(text_of(n).size());
    double size = e.size, height = 0, width = 0;
    fit_qa_number_text(len, size, height, width);
    GSTSTR(n);
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), height) << e.size;
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), width) << e.size;
  }
  std::vector<double> sizes;
  for (const QaNumberEntry& e : qa_number_list()) sizes.push_back(e.size);
  EXPECT_EQ(sizes, (std::vector<double>{4.0, 8.0, 10.0}));
  EXPECT_EQ(needs_save(1, -1), 1);
}

}  // namespace
