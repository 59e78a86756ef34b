// Edit Markup Text and Move Markup Text with scripted clicks: the edit
// through the Enter Markup Text dialog, a plain text through the Edit Text
// dialog, the move with the layers it leaves as they were, and the drawing
// without mark-up texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "import/texts.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "inquiry/upcalls.h"
#include "display/block_explode.h"
#include "database/pen_words.h"
#include "display/upcalls.h"
#include "dwgread/multiline_text.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_text_entry.h"
#include "markup/markup_tools.h"
#include "markup/testing/markup_fixture.h"
#include "resources/dialogs.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/testing/trace_capture.h"
#include "text/font_loader.h"
#include "text/testing/font_fixture.h"

namespace {


struct Placed {
  double x = 0, y = 0, a1 = 0, s1 = 0;
  std::string name;
};

class MarkupTextTools : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    markup_settings = MarkupSettings{};
    set_user_ini_path(tmp_.write("vtuser.ini", "[Markup]\n"));
    // A text block read back from its file loads its font again: the stroke
    // fonts beside the program, as the program has them.
    kept_program_dir_ = XJPAWD.program_dir;
    kept_program_dir_len_ = XJPAWD.program_dir_len;
    use_built_font_folder();
    int32_t idx = 0;
    ADD_MARKUP_LAYER(idx);
  }
  void TearDown() override {
    XJPAWD.program_dir = kept_program_dir_;
    XJPAWD.program_dir_len = kept_program_dir_len_;
    forget_loaded_font();
    set_user_ini_path("");
    markup_settings = MarkupSettings{};
    free_mtext_buffers();
    MarkupTest::TearDown();
  }
  // A new mark-up text "text" placed at (x, y) as the dialog hands it over.
  void place_text(const std::string& text, int32_t x, int32_t y, double height = 8.0) {
    click_at(kFree, x, y);
    click(kRight);
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    mtext.text = text;
    int32_t editing = 0, pass = 0;
    const double origin[3] = {0, 0, 0};
    place_markup_text(editing, origin, 0.0, 0.0, height, 1, pass);
    free_mtext_buffers();
  }
  void markup(int32_t tool) {
    int32_t n = tool;
    MARKUP(n);
  }
  // The live block references.
  static std::vector<int32_t> references() {
    std::vector<int32_t> out;
    for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
      int32_t k = s;
      GSTSTR(k);
      if (XJTEXT.rec.word(symbol_word::kCode) == 998) out.push_back(s);
    }
    return out;
  }
  static Placed placed(int32_t n) {
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    Placed p;
    p.x = r.dbl(symbol_word::kInsertion);
    p.y = r.dbl(symbol_word::kInsertion + 2);
    p.a1 = r.dbl(symbol_word::kAngles);
    p.s1 = r.dbl(symbol_word::kSize1);
    FixedText<256> name;
    int32_t length = 0;
    GET_BLOCK_NAME(name, length);
    p.name = name.str();
    return p;
  }
  // Runs the tool; any dialog that opens is answered by act.
  void run_tool(int32_t tool, const std::function<void(QDialog*)>& act) {
    opened_ = 0;
    with_dialog([this, tool] { markup(tool); },
                [this, act](QDialog* d) {
                  ++opened_;
                  act(d);
                });
    EXPECT_EQ(overruns_, 0);
  }
  static void press(QDialog* d, int32_t id) {
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) b->click();
  }
  int32_t opened_ = 0;
  FixedText<256> kept_program_dir_;
  int32_t kept_program_dir_len_ = 0;
};

TEST_F(MarkupTextTools, AnEditedTextIsMadeAgainInPlaceFromTheDialog) {
  markup_settings.border = 1;
  place_text("Old", 20, 20);
  ASSERT_EQ(references().size(), 1u);
  markup_settings.border = 0;
  const Placed before = placed(references()[0]);

  QString shown;
  bool border_ticked = false;
  click_at(kFree, 22, 22);  // on the text
  click(kRight);            // ends the tool after the edit
  run_tool(7, [&](QDialog* d) {
    auto* box = qobject_cast<QPlainTextEdit*>(dialog_item(d, 201));
    shown = box->toPlainText();
    border_ticked = qobject_cast<QCheckBox*>(dialog_item(d, 5472))->isChecked();
    box->setPlainText("New");
    press(d, 1);
  });
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(shown, "Old");
  EXPECT_TRUE(border_ticked) << "the block's own border";
  EXPECT_EQ(markup_settings.border, 0) << "the setting is left alone";
  const std::vector<int32_t> now = references();
  ASSERT_EQ(now.size(), 1u) << "the old block is replaced";
  const Placed after = placed(now[0]);
  EXPECT_NE(after.name, before.name);
  EXPECT_DOUBLE_EQ(after.x, before.x);
  EXPECT_DOUBLE_EQ(after.y, before.y);
  EXPECT_DOUBLE_EQ(after.a1, before.a1);
  EXPECT_DOUBLE_EQ(after.s1, before.s1);
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
}

TEST_F(MarkupTextTools, APlainTextOnTheMarkupLayerGoesToTheEditTextDialog) {
  int32_t n = build::symbol(1, "Q7", IDX_MU_LAYER());
  GSTSTR(n);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 20.0);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, 20.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 6.0);
  PSTSTR(n);
  SET_SYMMAX(n);
  markup_app_fake.confirm = 1;
  markup_app_fake.edited_text = "Q8";
  click_at(kFree, 22, 22);
  click(kRight);
  run_tool(7, [](QDialog* d) { d->reject(); });
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(markup_app_fake.edit_text_shown, std::vector<std::string>{"Q7"});
  GSTSTR(n);
  int32_t len = 0, off = 0;
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
  GETTEX(len, XJTEXT.rec.word(symbol_word::kTextPage), off);
  EXPECT_EQ(std::string(XJTMPC.stx.ref().data(), size_t(len)), "Q8");
  EXPECT_EQ(needs_save(1, -1), 1);
}

TEST_F(MarkupTextTools, AMovedTextLandsAtTheLocatedPointAndTheLayersComeBack) {
  place_text("Go", 10, 10);
  int32_t other = 0, pen = 3, thickness = 1, line_type = 1, keep = -1;
  FixedText<256> name("WALLS");
  ADD_CHANGE_LAYER(other, name, pen, thickness, line_type, keep, keep);
  ASSERT_GT(other, 0);
  int32_t n = references()[0];
  bool only_markup_while_moving = false;
  click_at(kFree, 12, 12);  // pick
  then([&] { only_markup_while_moving = INQ_LAYER_ON(other) == 0 || INQ_MU_LAY_ACTIVE_ONLY() != 0; });
  click_at(kFree, 40, 30);  // its new place
  click(kRight);
  ScopedTraceCapture trace;
  markup(8);
  EXPECT_NE(trace.take().find("Move text or block"), std::string::npos);
  EXPECT_EQ(overruns_, 0);
  EXPECT_TRUE(only_markup_while_moving);
  EXPECT_DOUBLE_EQ(placed(n).x, 40.0);
  EXPECT_DOUBLE_EQ(placed(n).y, 30.0);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  EXPECT_NE(INQ_LAYER_ON(other), 0);
  EXPECT_EQ(needs_save(1, -1), 1);
}

TEST_F(MarkupTextTools, MovingWithoutMarkupTextsSaysSo) {
  // Only mark-up texts count: a box block and a plain text elsewhere do not.
  click_at(kFree, 40, 10);
  click_at(kFree, 60, 40);
  click(kRight);
  markup(4);
  build::symbol(1, "elsewhere", 1);
  int32_t quiet = 0;
  EXPECT_EQ(IHAS_MARKUP_TEXT(quiet), 0);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  session_list.needs_markup_save[1][layout_number_index(-1)] = 0;
  reset_fake_dialogs();
  markup(8);
  std::string shown;
  for (const std::string& c : g_fake_dialogs.calls) shown += c + "\n";
  EXPECT_NE(shown.find("Drawing does not have any Markup Text"), std::string::npos) << shown;
  reset_fake_dialogs();
  EXPECT_EQ(needs_save(1, -1), 0);
  place_text("T", 10, 10);
  EXPECT_EQ(IHAS_MARKUP_TEXT(quiet), 1);
}

// A measurement label edited in Edit Markup Text: the label made again keeps
// the links of its path or area (the old label gone from them) and, like the
// label the measurement made, has its background and border in the
// dimension pens, not the mark-up text pens.
TEST_F(MarkupTextTools, AnEditedMeasurementLabelKeepsItsLinksAndDimensionPens) {
  constexpr int32_t kShift = 2;
  struct Case {
    bool area;
    std::vector<std::pair<int32_t, int32_t>> points;  // the path, or two corners
    int32_t label_x, label_y;                         // where the label is put
  } cases[] = {{false, {{6, 6}, {30, 6}}, 36, 30}, {true, {{4, 4}, {24, 14}}, 36, 40}};
  // An attribute value (the engine takes its arguments by reference).
  const auto value = [](int32_t kind, int32_t n, int32_t key) { return IGET_NGAVAL(kind, n, key); };
  for (const Case& c : cases) {
    start_measuring_afresh();  // no arrows: only the label is a symbol
    measure_settings.blank_path = measure_settings.blank_area = 1;
    measure_settings.border_path = measure_settings.border_area = 1;
    // Mark-up text pens that differ from the dimension pens.
    markup_settings.active = MarkupPens{1, 1, 2, 3, 5, 4};
    markup_settings.working = markup_settings.active;
    apply_markup_dim_pens();

    for (const auto& [x, y] : c.points) click_at(kShift, x, y);
    if (!c.area) click(kRight);              // the path ends
    click_at(kFree, c.label_x, c.label_y);   // the label is put
    click(kRight);                           // no further measurement
    int32_t iret = 0;
    if (c.area) {
      int32_t rectangle = 1;
      MEASURE_AREA(rectangle, iret);
    } else {
      MEASURE_POLY_DIST(iret);
    }
    EXPECT_EQ(overruns_, 0) << c.area;
    const MeasureComBlock& m = MEASURE_COM;
    const int32_t owner_kind = c.area ? kPlane : kCurve, owner = 1, boundary = c.area ? 1 : 0;
    const int32_t owner_key = c.area ? m.key_area : m.key_leng;
    const int32_t old_label = value(owner_kind, owner, m.key_label);
    ASSERT_GT(old_label, 0) << c.area;

    click_at(kFree, c.label_x + 2, c.label_y - 2);  // on the label
    click(kRight);
    run_tool(7, [](QDialog* d) {
      qobject_cast<QPlainTextEdit*>(dialog_item(d, 201))->setPlainText("12.34");
      press(d, 1);
    });
    ASSERT_EQ(opened_, 1) << c.area;
    const int32_t label = value(owner_kind, owner, m.key_label);
    EXPECT_NE(label, old_label) << c.area;
    ASSERT_EQ(references(), std::vector<int32_t>{label}) << "the old label is gone, area " << c.area;
    EXPECT_EQ(value(kSymbol, label, owner_key), owner) << c.area;
    EXPECT_EQ(value(kSymbol, label, m.key_label), label) << c.area;
    if (c.area) {
      EXPECT_EQ(value(kSymbol, label, m.key_boundary), boundary);
      EXPECT_EQ(value(kCurve, boundary, m.key_label), label);
    }
    EXPECT_DOUBLE_EQ(placed(label).x, c.label_x) << c.area;
    EXPECT_DOUBLE_EQ(placed(label).y, c.label_y) << c.area;

    // The block's background plane and border pieces, read back.
    const int32_t planes_before = XJCONT.highest[kPlane - 1];
    int32_t n = label;
    UNPACK_SYMBOL(n);
    std::vector<int32_t> pens;
    for (int32_t p = planes_before + 1; p <= XJCONT.highest[kPlane - 1]; ++p) {
      int32_t k = p;
      GSTPLA(k);
      int32_t word = XJPLAN.rec.word(plane_word::kPen), pen = 0, thickness = 0;
      PENTH_UPK(word, pen, thickness);
      pens.push_back(pen);
    }
    EXPECT_EQ(pens, (std::vector<int32_t>{4, 5, 5, 5, 5}))
        << "the background in the dimension text background pen, the border in the dimension text pen, area "
        << c.area;
  }
  set_arrow_head(1);
  MEASURE_COM = MeasureComBlock{};
  measure_settings = MeasureSettings{};
}

// Cancel, or OK with the text emptied, leaves the picked text block as it
// was: the same reference, block and extents (it can be picked again), and
// the drawing not flagged as changed.
class MarkupTextEditEnded : public MarkupTextTools, public testing::WithParamInterface<bool> {};

TEST_P(MarkupTextEditEnded, LeavesTheTextAsItWas) {
  const bool cancel = GetParam();
  place_text("Keep", 20, 20);
  ASSERT_EQ(references().size(), 1u);
  int32_t n = references()[0];
  DRAW_MARKUPS();  // the extents as drawn
  GSTSTR(n);
  double extents[6];
  for (int32_t i = 0; i < 6; ++i) extents[i] = XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i);
  ASSERT_GT(extents[0], extents[1]);
  const std::string name = placed(n).name;
  session_list.needs_markup_save[1][layout_number_index(-1)] = 0;

  click_at(kFree, 22, 22);
  click(kRight);
  int32_t nothing_added = 0;
  opened_ = 0;
  with_dialog([&nothing_added] { TEXT_MARKUP_EDIT(nothing_added); },
              [this, cancel](QDialog* d) {
                ++opened_;
                if (!cancel) qobject_cast<QPlainTextEdit*>(dialog_item(d, 201))->setPlainText("");
                press(d, cancel ? 2 : 1);
              });
  EXPECT_EQ(overruns_, 0);
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(nothing_added, 1);
  ASSERT_EQ(references(), std::vector<int32_t>{n});
  GSTSTR(n);
  for (int32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i), extents[i]) << i;
  EXPECT_EQ(placed(n).name, name);
  EXPECT_EQ(needs_save(1, -1), 0);

  // Picked again, it is offered with its text.
  click_at(kFree, 22, 22);
  click(kRight);
  std::string offered;
  run_tool(7, [&offered](QDialog* d) {
    offered = qobject_cast<QPlainTextEdit*>(dialog_item(d, 201))->toPlainText().toStdString();
    d->reject();
  });
  EXPECT_EQ(offered, "Keep");
}

INSTANTIATE_TEST_SUITE_P(CancelOrNoText, MarkupTextEditEnded, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Cancel" : "OkWithNoText"; });

// Edit Markup Text passes over a box block and a text of another page: with
// nothing else under the clicks no dialog opens and nothing changes.
TEST_F(MarkupTextTools, OnlyMarkupTextsAreOfferedAndOtherPagesAreIgnored) {
  click_at(kFree, 40, 10);
  click_at(kFree, 60, 40);
  click(kRight);
  markup(4);  // a box block
  // A document of two pages: its mark-ups carry their page.
  SKETCH.page_count = 2;
  INIT_PAGENUM_NGA();
  SKETCH.current_page = 2;
  place_text("P2", 10, 30);
  SKETCH.current_page = 1;
  ASSERT_EQ(references().size(), 2u);

  click_at(kFree, 40, 25);  // the box's side: not offered
  click_at(kFree, 12, 32);  // the text of page 2: ignored
  click(kRight);
  std::string offered;
  run_tool(7, [&offered](QDialog* d) {
    offered = qobject_cast<QPlainTextEdit*>(dialog_item(d, 201))->toPlainText().toStdString();
    d->reject();
  });
  EXPECT_EQ(opened_, 0) << offered;
  EXPECT_EQ(references().size(), 2u);

  // On its own page the same click offers the text.
  SKETCH.current_page = 2;
  click_at(kFree, 12, 32);
  click(kRight);
  run_tool(7, [&offered](QDialog* d) {
    offered = qobject_cast<QPlainTextEdit*>(dialog_item(d, 201))->toPlainText().toStdString();
    d->reject();
  });
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(offered, "P2");
}





}  // namespace
