// Markup > Delete, QA > Delete QA Symbol and Markup > Delete All as a user
// runs them, with scripted picks in the test view: what goes with a picked
// mark-up (the links of an area's plane, boundary and label, a QA symbol's
// number text and leader), what is passed over (other layers, other pages,
// a drawing without mark-ups), and what Delete All leaves.
#include "markup/markup_deletes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "documents/upcalls.h"
#include "dwgread/multiline_text.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "inquiry/measure_tools.h"
#include "inquiry/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/markup_text_entry.h"
#include "markup/markup_tools.h"
#include "markup/menu_state_queries.h"
#include "markup/qa_attributes.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/qa_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "text/font_loader.h"
#include "text/testing/font_fixture.h"

namespace {

constexpr int32_t kShift = 2;

class MarkupDeletes : public QaMarkupTest {
 protected:
  void SetUp() override {
    QaMarkupTest::SetUp();
  }
  void TearDown() override {
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    QaMarkupTest::TearDown();
  }
  // Markup > Delete over the clicks scripted before, ended with the right
  // button.
  void delete_tool() {
    click(kRight);
    int32_t tool = 5;
    MARKUP(tool);
    EXPECT_EQ(overruns_, 0);
  }
  // QA symbols placed as the user places them: symbol, then its point.
  void place_qa(std::vector<std::array<int32_t, 4>> symbols) {
    for (const auto& s : symbols) {
      click_at(kFree, s[0], s[1]);
      click_at(kFree, s[2], s[3]);
    }
    click(kRight);
    int32_t mode = 0, cancelled = 0;
    double size = 0;
    ADD_QA_SYM(mode, size, cancelled);
    ASSERT_EQ(cancelled, 0);
  }
  static bool symbol_alive(int32_t n) {
    GSTSTR(n);
    return XJTEXT.rec.word(symbol_word::kCode) > 0;
  }
  static bool plane_alive(int32_t n) {
    GSTPLA(n);
    return XJPLAN.rec.word(plane_word::kPen) >= 0;
  }
  static std::vector<int32_t> qa_symbols() {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t s = n;
      if (symbol_alive(n) && IS_QASYM(s) == 1) out.push_back(n);
    }
    return out;
  }
  static std::string shown_messages() {
    std::string shown;
    for (const std::string& c : g_fake_dialogs.calls) shown += c + "\n";
    return shown;
  }
};

// Without a mark-up the tool says so and picks nothing: the line of another
// layer under the click stays and nothing needs saving.
TEST_F(MarkupDeletes, NoMarkupsSaysSoAndNothingElse) {
  const int32_t other = build::line(build::point(10, 10), build::point(40, 10), 1);
  int32_t tool = 5;
  MARKUP(tool);
  EXPECT_EQ(overruns_, 0) << "no pick was asked for";
  EXPECT_NE(shown_messages().find("No markup entities in this drawing"), std::string::npos) << shown_messages();
  int32_t line = other;
  EXPECT_FALSE(G_LN_INACT(line));
  EXPECT_EQ(needs_save(1, -1), 0);
}

// Each picked mark-up goes for good, whatever its kind; a line of another
// layer is never offered and a mark-up of another page is passed over. The
// layers are back as they were and the mark-ups need saving.
TEST_F(MarkupDeletes, PickedMarkupsGoForGoodOneAfterAnother) {
  const int32_t other_layer = build::line(build::point(10, 40), build::point(50, 40), 1);
  const int32_t line = build::line(build::point(10, 10), build::point(50, 10), mu_);
  const int32_t on_page_two = build::line(build::point(10, 20), build::point(50, 20), mu_);
  int32_t circle = test_circle(test_point(30, 30), test_point(36, 30));
  GSTCIR(circle);
  XJCIRC.rec.word(circle_word::kLayer) = mu_;
  PSTCIR(circle);
  FixedText<32> page_name("V_PAGE");
  int32_t len = 6;
  XJLAY0.page_number_key = INIT_NGA(page_name, len);
  int32_t kind = kLine, n = on_page_two, page = 2;
  IPUTNGA(kind, n, XJLAY0.page_number_key, page);
  SKETCH.current_page = 1;

  click_at(kFree, 30, 10);  // the line
  click_at(kFree, 30, 20);  // the line of page 2
  click_at(kFree, 36, 30);  // the circle
  click_at(kFree, 30, 40);  // the line of the other layer: nothing to pick
  delete_tool();

  int32_t l = line, p2 = on_page_two, o = other_layer, c = circle;
  EXPECT_TRUE(G_LN_INACT(l));
  EXPECT_TRUE(G_CI_INACT(c));
  EXPECT_FALSE(G_LN_INACT(p2)) << "another page";
  EXPECT_FALSE(G_LN_INACT(o)) << "another layer";
  int32_t end1 = -1, end2 = -1;
  GETLNP(l, end1, end2);
  EXPECT_EQ(end1, 0) << "removed, not only erased";
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  int32_t one = 1;
  EXPECT_NE(INQ_LAYER_ON(one), 0);
  EXPECT_EQ(needs_save(1, -1), 1);
}

// Ending the tool before a pick, with the right button or Escape, deletes
// nothing and leaves nothing to save.
TEST_F(MarkupDeletes, EndingBeforeAPickChangesNothing) {
  constexpr int32_t kEscape = 27;
  const int32_t line = build::line(build::point(10, 10), build::point(50, 10), mu_);
  for (bool escape : {false, true}) {
    if (escape) key(kEscape);
    int32_t tool = 5;
    if (!escape) click(kRight);
    MARKUP(tool);
    EXPECT_EQ(overruns_, 0) << escape;
    int32_t l = line;
    EXPECT_FALSE(G_LN_INACT(l)) << escape;
    EXPECT_EQ(needs_save(1, -1), 0) << escape;
    EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0) << escape;
  }
}

// A picked QA symbol takes its number text and leader along; in the
// TOSVELA edition it goes alone. A click on the number picks the symbol
// under it; a number text without extents, picked by its insertion point,
// takes its symbol and that symbol's leader. The other symbol stays whole.
// A number whose owner field names something else than its own QA symbol
// (the other symbol's number text, a number past the drawing's symbols)
// goes alone: what it names is not touched.
TEST_F(MarkupDeletes, AQaSymbolGoesWithItsNumberAndLeader) {
  enum Owner { kOwnSymbol, kOtherNumber, kPastTheSymbols };
  struct Case {
    const char* what;
    int32_t edition;
    bool number_without_extents;
    int32_t click_x, click_y;
    bool number_stays, leader_stays;
    Owner owner = kOwnSymbol;
  } cases[] = {
      {"the symbol's rim", 0, false, 10, 12, false, false},
      {"the number on the symbol", 0, false, 10, 10, false, false},
      {"a number text without extents", 0, true, 10, 10, false, false},
      {"TOSVELA: the symbol alone", kEditionTosvela, false, 10, 12, true, true},
      {"a number naming the other number", 0, true, 10, 10, false, true, kOtherNumber},
      {"a number naming no symbol", 0, true, 10, 10, false, true, kPastTheSymbols},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place_qa({{10, 10, 30, 10}, {40, 30, 40, 44}});
    std::vector<int32_t> symbols = qa_symbols();
    ASSERT_EQ(symbols.size(), 2u);
    int32_t first = symbols[0], second = symbols[1];
    int32_t number = INQ_QA_NUM(first), leader = ID_QASYM_LEADER(first);
    int32_t second_number = INQ_QA_NUM(second), second_leader = ID_QASYM_LEADER(second);
    ASSERT_GT(number, 0);
    ASSERT_GT(leader, 0);
    if (c.number_without_extents) {
      GSTSTR(number);
      set_unset_extents(XJTEXT.rec, symbol_word::kExtents);
      PSTSTR(number);
    }
    if (c.owner != kOwnSymbol) {
      int32_t kind = kSymbol, text = number, key = qa_position_key(kOwnerPosition);
      int32_t named = c.owner == kOtherNumber ? second_number : XJCONT.highest[kSymbol - 1] + 5;
      IPUTNGA(kind, text, key, named);
    }
    edition_fakes.edition = c.edition;
    click_at(kFree, c.click_x, c.click_y);
    delete_tool();
    edition_fakes.edition = 0;

    EXPECT_EQ(symbol_alive(first), c.owner != kOwnSymbol);
    EXPECT_EQ(symbol_alive(number), c.number_stays);
    EXPECT_EQ(plane_alive(leader), c.leader_stays);
    EXPECT_TRUE(symbol_alive(second));
    EXPECT_TRUE(symbol_alive(second_number));
    EXPECT_TRUE(plane_alive(second_leader));
    EXPECT_EQ(needs_save(1, -1), 1);

    // Everything left goes for the next case.
    DELETE_MARKUPS();
    EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  }
}

// A QA symbol without number or leader goes alone: nothing else is touched.
TEST_F(MarkupDeletes, AQaSymbolWithoutNumberOrLeaderGoesAlone) {
  place_qa({{10, 10, 30, 10}, {40, 30, 41, 30}});  // the second: too close for a leader
  std::vector<int32_t> symbols = qa_symbols();
  ASSERT_EQ(symbols.size(), 2u);
  int32_t first = symbols[0], second = symbols[1];
  int32_t number = INQ_QA_NUM(first), leader = ID_QASYM_LEADER(first);
  int32_t lone_number = INQ_QA_NUM(second);
  ASSERT_EQ(ID_QASYM_LEADER(second), 0);
  int32_t erase = 1, remove = 2;
  XJDSY1(lone_number, erase);
  XJDSY1(lone_number, remove);
  click_at(kFree, 40, 32);
  delete_tool();
  EXPECT_FALSE(symbol_alive(second));
  EXPECT_TRUE(symbol_alive(first));
  EXPECT_TRUE(symbol_alive(number));
  EXPECT_TRUE(plane_alive(leader));
}

// An area measured with its label inside: deleting the label takes its
// link off the plane, whose hatch then closes over the label's place;
// deleting the plane takes its link off the boundary curve and the label;
// deleting the curve takes its link off the plane and the label.
TEST_F(MarkupDeletes, DeletingAPartOfAnAreaTakesItsLinksOffThePartners) {
  struct Case {
    const char* what;
    int32_t click_x, click_y;  // on the part deleted
    int32_t deleted_kind;
    bool confirm;  // several candidates under the click: the first is offered
  } cases[] = {{"the label", 30, 24, kSymbol, true}, {"the plane", 12, 30, kPlane, false},
               {"the curve", 6, 20, kCurve, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mu_ = start_measuring_afresh();
    click_at(kShift, 6, 6);
    click_at(kShift, 54, 40);
    click_at(kFree, 30, 24);  // the label, inside the area
    click(kRight);
    int32_t rectangle = 1, iret = 0;
    MEASURE_AREA(rectangle, iret);
    ASSERT_EQ(overruns_, 0);
    const MeasureComBlock& m = MEASURE_COM;
    int32_t kind = kPlane, plane = 1;
    int32_t label_key = m.key_label, boundary_key = m.key_boundary;
    const int32_t label = IGET_NGAVAL(kind, plane, label_key);
    const int32_t curve = IGET_NGAVAL(kind, plane, boundary_key);
    ASSERT_GT(label, 0);
    ASSERT_GT(curve, 0);
    const auto value = [](int32_t k, int32_t n, int32_t key) { return IGET_NGAVAL(k, n, key); };
    ASSERT_EQ(value(kCurve, curve, m.key_area), plane);
    ASSERT_EQ(value(kSymbol, label, m.key_area), plane);

    click_at(kFree, c.click_x, c.click_y);
    if (c.confirm) click(kFree);
    delete_tool();
    set_arrow_head(1);

    if (c.deleted_kind == kSymbol) {
      EXPECT_FALSE(symbol_alive(label));
      EXPECT_EQ(value(kPlane, plane, m.key_label), 0);
      EXPECT_EQ(value(kCurve, curve, m.key_label), 0);
      EXPECT_TRUE(plane_alive(plane));
      int32_t hatched = 0;
      for (int32_t y = 20; y <= 28; ++y)
        for (int32_t x = 24; x <= 36; ++x) hatched += at(x, y) != white() ? 1 : 0;
      EXPECT_GT(hatched, 0) << "the hatch covers the label's place";
    } else if (c.deleted_kind == kPlane) {
      EXPECT_FALSE(plane_alive(plane));
      EXPECT_EQ(value(kCurve, curve, m.key_area), 0);
      EXPECT_EQ(value(kSymbol, label, m.key_area), 0);
      EXPECT_TRUE(symbol_alive(label));
    } else {
      int32_t cu = curve;
      EXPECT_TRUE(G_CU_INACT(cu));
      EXPECT_EQ(value(kPlane, plane, m.key_boundary), 0);
      EXPECT_EQ(value(kSymbol, label, m.key_boundary), 0);
      EXPECT_TRUE(plane_alive(plane));
    }
  }
}

// A measured path: deleting its label takes the label's number off the
// curve, deleting the curve takes the curve's number off the label. Left
// there, a number names nothing, and after the edits are read again
// another entity.
TEST_F(MarkupDeletes, DeletingAPartOfAPathTakesItsLinkOffThePartner) {
  struct Case {
    const char* what;
    int32_t click_x, click_y;  // on the part deleted
    int32_t deleted_kind;
  } cases[] = {{"the label", 30, 40, kSymbol}, {"the curve", 30, 18, kCurve}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mu_ = start_measuring_afresh();
    click_at(kShift, 6, 6);
    click_at(kShift, 54, 30);
    click(kRight);
    click_at(kFree, 30, 40);  // the label
    click(kRight);
    int32_t iret = 0;
    MEASURE_POLY_DIST(iret);
    ASSERT_EQ(overruns_, 0);
    const MeasureComBlock& m = MEASURE_COM;
    const auto value = [](int32_t k, int32_t n, int32_t key) { return IGET_NGAVAL(k, n, key); };
    const int32_t curve = 1;
    const int32_t label = value(kCurve, curve, m.key_label);
    ASSERT_GT(label, 0);
    ASSERT_EQ(value(kSymbol, label, m.key_leng), curve);

    click_at(kFree, c.click_x, c.click_y);
    delete_tool();
    set_arrow_head(1);

    if (c.deleted_kind == kSymbol) {
      EXPECT_FALSE(symbol_alive(label));
      EXPECT_EQ(value(kCurve, curve, m.key_label), 0);
      EXPECT_EQ(value(kCurve, curve, m.key_leng), curve) << "the curve is still a measured path";
    } else {
      int32_t cu = curve;
      EXPECT_TRUE(G_CU_INACT(cu));
      EXPECT_TRUE(symbol_alive(label));
      EXPECT_EQ(value(kSymbol, label, m.key_leng), 0);
      EXPECT_EQ(value(kSymbol, label, m.key_label), label);
    }
  }
}

// A mark-up text is a reference to its block file: deleting it removes the
// reference and leaves every file in the work folder.
TEST_F(MarkupDeletes, AMarkupTextLosesItsReferenceAndKeepsItsBlockFile) {
  const FixedText<256> kept_program_dir = XJPAWD.program_dir;
  const int32_t kept_program_dir_len = XJPAWD.program_dir_len;
  use_built_font_folder();
  click_at(kFree, 20, 20);
  click(kRight);
  ASSERT_EQ(alloc_mtext_buffers(), 0);
  mtext.text = "Note";
  int32_t editing = 0, pass = 0;
  const double origin[3] = {0, 0, 0};
  place_markup_text(editing, origin, 0.0, 0.0, 8.0, 1, pass);
  free_mtext_buffers();
  int32_t reference = 0;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert) reference = n;
  }
  ASSERT_GT(reference, 0);
  const auto files = [this] {
    std::vector<std::string> out;
    for (const auto& f : std::filesystem::recursive_directory_iterator(tmp_.path()))
      if (f.is_regular_file()) out.push_back(f.path().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> before = files();

  click_at(kFree, 20, 20);
  delete_tool();

  EXPECT_FALSE(symbol_alive(reference));
  EXPECT_EQ(files(), before);
  XJPAWD.program_dir = kept_program_dir;
  XJPAWD.program_dir_len = kept_program_dir_len;
  forget_loaded_font();
}

// Delete All: nothing stays on the mark-up layer (a point with an attribute
// excepted), what lies on other layers stays, the mark-ups count as saved,
// the QA numbering starts again, the drawing's measurement settings are
// forgotten and the menus are refreshed.
TEST_F(MarkupDeletes, DeleteAllEmptiesTheMarkupLayerAndForgetsItsState) {
  const int32_t other = build::line(build::point(10, 40), build::point(50, 40), 1);
  place_qa({{10, 10, 30, 10}, {40, 30, 40, 44}});
  build::line(build::point(5, 5), build::point(20, 5), mu_);
  const int32_t kept_point = build::point(3, 3);
  FixedText<32> note("NOTE");
  int32_t len = 4, kind = kPoint, p = kept_point, value = 7;
  int32_t note_key = INIT_NGA(note, len);
  IPUTNGA(kind, p, note_key, value);
  const int32_t bare_point = build::point(4, 4);
  ASSERT_EQ(IHAS_MARKUP_ENTS(), 1);
  ASSERT_EQ(qa_numbering.next, 3);
  session_list.needs_markup_save[1][layout_number_index(-1)] = 1;
  MEASURE_COM.has_measurements = 1;
  measure_own_settings() = 1;
  import_upcall_fakes.log.clear();

  DELETE_MARKUPS();

  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  EXPECT_TRUE(qa_symbols().empty());
  for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) EXPECT_FALSE(plane_alive(n)) << n;
  int32_t o = other, kp = kept_point, bp = bare_point;
  EXPECT_FALSE(G_LN_INACT(o)) << "another layer";
  EXPECT_FALSE(G_PTINAC(kp)) << "a point with an attribute";
  EXPECT_TRUE(G_PTINAC(bp)) << "a point without";
  EXPECT_EQ(needs_save(1, -1), 0);
  EXPECT_EQ(qa_numbering.next, 1) << "the numbering starts again";
  EXPECT_EQ(MEASURE_COM.has_measurements, 0);
  EXPECT_EQ(measure_own_settings(), 0);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  EXPECT_NE(std::find(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "update_menu_states"),
            import_upcall_fakes.log.end());
}

// Without a mark-up layer Delete All deletes nothing: no layer is switched
// off, and the drawing's own entities are not mark-ups.
TEST_F(MarkupDeletes, DeleteAllWithoutAMarkupLayerKeepsTheDrawing) {
  end_empty_database();
  start_empty_database();
  const int32_t line = build::line(build::point(10, 40), build::point(50, 40), 1);
  DELETE_MARKUPS();
  int32_t l = line;
  EXPECT_FALSE(G_LN_INACT(l));
}

}  // namespace
