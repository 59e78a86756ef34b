// Placing QA symbols as a user does it, with scripted picks in the test view:
// what a run leaves in the database, the leader and the point it refers to,
// the QA blocks on screen, Escape and Cancel, the extents, the dialog's keep-
// out corner, a turned view, the TOSVELA edition and the dimension capture.
#include "markup/qa_placing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "dwgread/kit_session.h"
#include "dwgread/viewer_data.h"
#include "markup/attdef_ini.h"
#include "platform/message_box.h"
#include "runtime/dialog_controls.h"
#include "graphics/kernel.h"
#include "markup/markup_commands.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attribs_dialog.h"
#include "markup/qa_attributes.h"
#include "markup/qa_blocks.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/markup_fixture.h"
#include "markup/testing/qa_fixture.h"
#include "resources/dialogs.h"
#include "runtime/testing/qt_app.h"
#include "text/text_entities.h"
#include "database/entity_ids.h"

namespace {

constexpr int32_t kShifted = 2, kEscape = 27;

// An ASCII DXF of the groups given as code, value, code, value, ...
std::string dxf_text(std::initializer_list<const char*> groups) {
  std::string out;
  for (const char* g : groups) out += std::string(g) + "\n";
  return out;
}

class QaPlacing : public QaMarkupTest {
 protected:
  void SetUp() override {
    QaMarkupTest::SetUp();
    ensure_qt_app();
    int32_t decimals = 4;
    build_clipboard_formats(decimals);
  }
  void TearDown() override {
    for (QTimer* t : timers_) delete t;
    timers_.clear();
    qa_dialog_exclusion = QaDialogExclusion{};
    QaMarkupTest::TearDown();
  }

  // Runs a placement of new symbols; the script must end it.
  int32_t run() {
    int32_t mode = 0, cancelled = -1;
    double size = 0.0;
    ADD_QA_SYM(mode, size, cancelled);
    EXPECT_EQ(overruns_, 0);
    EXPECT_EQ(QA.placing, 0);
    return cancelled;
  }
  // Answers the modal dialogs that come up in turn (one left over is
  // cancelled); the scripted locates stand still while a dialog is up.
  void answer_dialogs(std::vector<int32_t> buttons) {
    for (QTimer* t : timers_) delete t;
    timers_.clear();
    QObject::disconnect(waiting_);
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (QApplication::activeModalWidget() == nullptr) step();
                                });
    auto queue = std::make_shared<std::deque<int32_t>>(buttons.begin(), buttons.end());
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [queue, this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      ++dialogs_seen_;
      const int32_t button = queue->empty() ? kIdCancel : queue->front();
      if (!queue->empty()) queue->pop_front();
      if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, button))) b->click();
    });
    timer->start(5);
    timers_.push_back(timer);
  }
  void place(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    click_at(kFree, x1, y1);
    click_at(kFree, x2, y2);
  }

  // The active QA references and texts, in number order.
  static std::vector<int32_t> active(bool references) {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t s = n;
      GSTSTR(s);
      if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
      if ((XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert) == references) out.push_back(n);
    }
    return out;
  }
  static std::vector<int32_t> active_planes() {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
      GSTPLA(n);
      if (XJPLAN.rec.word(plane_word::kPen) >= 0) out.push_back(n);
    }
    return out;
  }
  static std::string reference_text(int32_t n) {
    GSTSTR(n);
    int32_t len = 0;
    UNPACK_SYMSTR(len);
    return std::string(XJTMPC.stx.ref().prefix(len));
  }
  static std::string text_of(int32_t n) {
    FixedText<256> text;
    const int32_t len = IGET_TEXTVAL(n, text.ref());
    return std::string(text.ref().prefix(len));
  }
  // Text attribute `position` of a symbol; "<none>" when absent.
  static std::string qa_text(int32_t symbol, int32_t position) {
    int32_t key = qa_position_key(position);
    if (key == 0) return "<none>";
    FixedText<256> text;
    int32_t kind = kSymbol, n = symbol, len = -1;
    GETNGA(kind, n, key, text.ref(), len);
    return len < 0 ? "<none>" : std::string(text.ref().prefix(len));
  }
  static std::string by_key(int32_t symbol, int32_t key) {
    FixedText<256> text;
    int32_t kind = kSymbol, n = symbol, k = key, len = -1;
    GETNGA(kind, n, k, text.ref(), len);
    return len < 0 ? "<none>" : std::string(text.ref().prefix(len));
  }
  static int32_t owner(int32_t n, int32_t kind) {
    int32_t entity = n, k = kind;
    return INQ_ID_OWNER(entity, k);
  }
  static void rotation_of(int32_t n, double& c, double& s) {
    GSTSTR(n);
    int32_t word = XJTEXT.rec.word(symbol_word::kRotation);
    GCOSSI(word, c, s);
  }
  // Drawn pixels of column x from y1 to y2: the lowest and highest.
  static std::pair<int32_t, int32_t> drawn_rows(int32_t x, int32_t y1, int32_t y2) {
    int32_t lo = -1, hi = -1;
    for (int32_t y = y1; y <= y2; ++y)
      if (at(x, y) != white()) {
        if (lo < 0) lo = y;
        hi = y;
      }
    return {lo, hi};
  }
  // A QA reference to block name at (x, y) of size s on the mark-up layer,
  // alone on a cleared view (the one drawn before taken out).
  static int32_t draw_reference(const std::string& name, double x, double y, double s) {
    ensure_qa_block_files();
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      GSTSTR(n);
      XJTEXT.rec.word(symbol_word::kCode) = -std::abs(XJTEXT.rec.word(symbol_word::kCode));
      PSTSTR(n);
    }
    FixedText<256> reference(XJPAWD.work_dir.str().substr(0, size_t(XJPAWD.work_dir_len)) + name + "|");
    double z = 0, zero = 0, s1 = s, s2 = s, s3 = s;
    int32_t layer = IDX_MU_LAYER(), error = 0;
    SELECT_LAYER(layer, error);
    int32_t n = 0, flags = 0, flag_word = 1, view = 1;
    XJSS3(n, reference.ref(), x, y, z, s2, s1, s3, zero, zero, zero, flags, flag_word);
    clear_viewport(view);
    DRAW_MARKUPS();
    return n;
  }

  std::vector<QTimer*> timers_;
  int32_t dialogs_seen_ = 0;
};

// Three symbols: each a reference to the balloon in the work folder on the
// mark-up layer, at the QA size, turned towards its point, with its number
// text owned by it; a leader only where the point lies far enough away.
TEST_F(QaPlacing, ARunPlacesNumberedSymbolsTurnedTowardsTheirPoints) {
  place(10, 10, 30, 10);
  place(40, 20, 40, 40);
  place(54, 10, 57, 10);  // 3 units: closer than 1.5 sizes
  click(kRight);
  EXPECT_EQ(run(), 0);

  const std::vector<int32_t> symbols = active(true), texts = active(false);
  ASSERT_EQ(symbols.size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  const double angles[3] = {0.0, 90.0, 0.0};
  const double xs[3] = {10, 40, 54}, ys[3] = {10, 20, 10};
  for (int32_t i = 0; i < 3; ++i) {
    int32_t s = symbols[size_t(i)];
    EXPECT_EQ(reference_text(s), tmp_.path() + "/QASYM8|");
    GSTSTR(s);
    const SymbolRecord& r = XJTEXT.rec;
    int32_t layer_word = r.word(symbol_word::kLayer);
    EXPECT_EQ(IGETLAY(layer_word), IDX_MU_LAYER());
    EXPECT_EQ(r.word(symbol_word::kFlags), 1);
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize1), 4.0);
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize2), 4.0);
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kScale3), 4.0);
    EXPECT_NEAR(r.dbl(symbol_word::kAngles), angles[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion), xs[i]);
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kInsertion + 2), ys[i]);
    double c = 0, sn = 0;
    rotation_of(s, c, sn);
    EXPECT_NEAR(c, 1.0, 1e-4);
    EXPECT_NEAR(sn, 0.0, 1e-4);
    const int32_t number = INQ_QA_NUM(s);
    ASSERT_GT(number, 0);
    EXPECT_EQ(text_of(number), std::to_string(i + 1));
  }
  EXPECT_EQ(qa_numbering.next, 4);
  const std::vector<int32_t> leaders = active_planes();
  ASSERT_EQ(leaders.size(), 2u);
  EXPECT_EQ(owner(leaders[0], kPlane), symbols[0]);
  EXPECT_EQ(owner(leaders[1], kPlane), symbols[1]);
  EXPECT_EQ(qa_text(symbols[0], 1), "30.0000,10.0000");
  EXPECT_EQ(qa_text(symbols[1], 1), "40.0000,40.0000");
  EXPECT_EQ(qa_text(symbols[2], 1), "<none>") << "no leader, no point";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "40.0000,40.0000");
  EXPECT_TRUE(tmp_.exists("QASYM8.DF3"));
  EXPECT_TRUE(tmp_.exists("QACIRC.DF3"));
}

// The leader needs 1.5 sizes: from the point to the rim, owned by the
// symbol, and the point as text (three values with "CoordsFormat" 3).
TEST_F(QaPlacing, ALeaderNeedsOneAndAHalfSizes) {
  struct Case {
    double distance;
    int32_t format;
    const char* point;
  } cases[] = {{5.96, 0, "<none>"}, {6.0, 0, "26.0000,20.0000"}, {6.0, 3, "26.0000,20.0000,0.0000"}};
  for (const Case& c : cases) {
    qa_settings.coords_format = c.format;
    int32_t symbol = build::symbol(kCodeInsert, "QASYM8|", IDX_MU_LAYER());
    double x1 = 20, y1 = 20, x2 = 20 + c.distance, y2 = 20, size = 4.0;
    const int32_t planes_before = XJCONT.highest[kPlane - 1];
    int32_t leader = -1;
    ADD_QA_SYM_LEADER(symbol, x1, y1, x2, y2, size, leader);
    EXPECT_EQ(qa_text(symbol, 1), c.point) << c.distance;
    if (c.point == std::string("<none>")) {
      EXPECT_EQ(leader, 0);
      EXPECT_EQ(XJCONT.highest[kPlane - 1], planes_before);
      continue;
    }
    ASSERT_GT(leader, 0) << c.distance;
    EXPECT_EQ(owner(leader, kPlane), symbol);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.point);
    // From the point back to the rim, one size from the centre.
    GSTPLA(leader);
    const double half_width = size / 25.0 / 2.0 + 1e-9;
    EXPECT_NEAR(XJPLAN.rec.dbl(plane_word::kExtents), x2, half_width);
    EXPECT_NEAR(XJPLAN.rec.dbl(plane_word::kExtents + 2), x1 + size, half_width);
  }
}

// The blocks as written and read back: the balloon's box in block units,
// its hole, ring and pointer on screen, 8 units across at size 8; the ring.
TEST_F(QaPlacing, TheQaBlocksShowAtTheirSize) {
  draw_reference("QASYM8", 20, 24, 8);
  const auto [low, high] = drawn_rows(20, 10, 40);
  EXPECT_GE(high - low, 7) << low << " " << high;
  EXPECT_LE(high - low, 9) << low << " " << high;
  EXPECT_EQ(at(20, 24), white());

  draw_reference("QASYM8", 24, 24, 40);
  const double balloon[4] = {qa_block::kTipX, -0.5, 0.5, -0.5};
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(REFDRAW.read_extents[i], balloon[i], 1e-9) << i;
  EXPECT_NE(at(24 - 19, 24), white()) << "the balloon between hole and rim";
  EXPECT_EQ(at(24, 24), white()) << "the hole";
  EXPECT_EQ(at(24 - 12, 24), white()) << "inside the hole";
  EXPECT_EQ(at(24 - 22, 24), white()) << "outside the rim";
  EXPECT_NE(at(24 + 30, 24), white()) << "the pointer";
  EXPECT_EQ(at(24 + 30, 24 + 10), white()) << "beside the pointer";
  EXPECT_NE(at(24 + 20, 24 + 5), white()) << "the pointer above its axis";
  EXPECT_NE(at(24 + 20, 24 - 5), white()) << "the pointer below its axis";

  draw_reference("QACIRC", 24, 24, 40);
  const double ring[4] = {0.525, -0.525, 0.525, -0.525};
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(REFDRAW.read_extents[i], ring[i], 1e-9) << i;
  EXPECT_NE(at(24 - 20, 24), white());
  EXPECT_NE(at(24, 24 + 20), white());
  EXPECT_EQ(at(24 - 16, 24), white());
  EXPECT_EQ(at(24, 24), white());
}

// Escape at the first locate of a run leaves nothing and flags nothing;
// Escape at a second locate takes back that symbol only.
TEST_F(QaPlacing, EscapeTakesBackOnlyTheSymbolInHand) {
  qa_settings.ask_start = 0;
  touch_qa_time();
  key(kEscape);
  int32_t option = 3;
  QAMARKUP(option);
  EXPECT_TRUE(active(true).empty());
  EXPECT_TRUE(active(false).empty());
  EXPECT_EQ(needs_save(1, -1), 0);
  EXPECT_EQ(qa_numbering.next, 1);

  place(10, 10, 30, 10);
  click_at(kFree, 40, 30);
  key(kEscape);
  QAMARKUP(option);
  EXPECT_EQ(active(true).size(), 1u);
  EXPECT_EQ(active(false).size(), 1u);
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(qa_numbering.next, 2);
  EXPECT_EQ(overruns_, 0);
}

// Cancel in the attribute dialog takes back the symbol, its number and its
// leader and steps the numbering back; the next symbol of the run stays and
// the run counts as a change.
TEST_F(QaPlacing, CancelInTheAttributeDialogTakesTheSymbolBackWhole) {
  qa_settings.attach = 1;
  answer_dialogs({kIdCancel, kIdOk});
  place(10, 10, 30, 10);
  place(20, 30, 40, 30);
  click(kRight);
  EXPECT_EQ(run(), 0) << "a symbol of the run is left placed";
  EXPECT_EQ(dialogs_seen_, 2);
  std::vector<int32_t> symbols = active(true);
  ASSERT_EQ(symbols.size(), 1u);
  GSTSTR(symbols[0]);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 20.0);
  ASSERT_EQ(active(false).size(), 1u);
  EXPECT_EQ(text_of(active(false)[0]), "1") << "the cancelled number is given again";
  ASSERT_EQ(active_planes().size(), 1u);
  EXPECT_EQ(owner(active_planes()[0], kPlane), symbols[0]);
}

TEST_F(QaPlacing, ACancelledOnlySymbolReportsTheRunCancelled) {
  qa_settings.attach = 1;
  answer_dialogs({kIdCancel});
  place(10, 10, 30, 10);
  click(kRight);
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(active(true).empty());
  EXPECT_TRUE(active_planes().empty());
}

// The extents: the block's round part, grown to the rim point in the
// direction of the point the symbol refers to, never shrunk by it.
TEST_F(QaPlacing, ExtentsGrowTowardsThePointOnly) {
  struct Case {
    double angle;
    double block_xmax;
    double xmax, xmin, ymax, ymin;
  } cases[] = {
      {0, 1.1, 20 + 4.4, 18, 22, 18},
      {180, 1.1, 22, 20 - 4.4, 22, 18},   // to the left: xmin grows
      {180, 0.3, 22, 18, 22, 18},         // a rim inside the block's own box
      {90, 1.1, 22, 18, 20 + 4.4, 18},
      {-90, 1.1, 22, 18, 22, 20 - 4.4},
  };
  for (const Case& c : cases) {
    build::PlacedSymbol p;
    p.code = kCodeInsert;
    p.x = 20;
    p.y = 20;
    p.height = 4;
    p.width = 4;
    int32_t n = build::placed_symbol("QASYM8|", p);
    GSTSTR(n);
    XJTEXT.rec.set_dbl(symbol_word::kSize2, 4.0);
    XJTEXT.rec.set_dbl(symbol_word::kAngles, c.angle);
    PSTSTR(n);
    const double block[6] = {c.block_xmax, -0.5, 0.5, -0.5, 0, 0};
    std::copy(block, block + 6, REFDRAW.read_extents);
    CALC_QA_EXTENTS(n);
    GSTSTR(n);
    EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents), c.xmax, 1e-9) << c.angle;
    EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 2), c.xmin, 1e-9) << c.angle;
    EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 4), c.ymax, 1e-9) << c.angle;
    EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 6), c.ymin, 1e-9) << c.angle;
  }
}

// The dialog's keep-out rectangle and the corner farthest from the point
// the symbol refers to; a tie goes to the lower-numbered corner.
TEST_F(QaPlacing, TheDialogKeepOutCornerIsFarthestFromThePoint) {
  struct Case {
    double x2, y2;
    int32_t corner;
  } cases[] = {
      {30, 30, 1},  // up and right: lower left
      {0, 30, 4},   // up and left: lower right
      {30, 10, 1},  // straight right: lower left and upper left tie
      {0, 10, 3},   // straight left: upper right and lower right tie
      {10, 0, 2},   // straight down: upper left and upper right tie
  };
  for (const Case& c : cases) {
    double x1 = 10, y1 = 10, x2 = c.x2, y2 = c.y2, size = 4.7;
    CALC_DLG_EXCLUDE_RECT(x1, y1, x2, y2, size);
    EXPECT_EQ(qa_dialog_exclusion.corner, c.corner) << c.x2 << "," << c.y2;
  }
  // Sizes truncated: 4 about the point, 9 about the symbol.
  double x1 = 10, y1 = 10, x2 = 30, y2 = 10, size = 4.7;
  CALC_DLG_EXCLUDE_RECT(x1, y1, x2, y2, size);
  EXPECT_EQ(qa_dialog_exclusion.left, 1);
  EXPECT_EQ(qa_dialog_exclusion.right, 34);
}

// In a view turned by 90 degrees the symbol's rotation word holds -90 and
// its number text is turned by -90 too.
TEST_F(QaPlacing, ATurnedViewTurnsTheSymbolAndItsNumberBack) {
  session_list.view_rotation[1] = 90;
  XJGROT.ROTANG = 90.0;
  place(20, 20, 40, 20);
  click(kRight);
  run();
  XJGROT.ROTANG = 0.0;
  ASSERT_EQ(active(true).size(), 1u);
  double c = 0, s = 0;
  rotation_of(active(true)[0], c, s);
  EXPECT_NEAR(c, 0.0, 1e-4);
  EXPECT_NEAR(s, -1.0, 1e-4);
  ASSERT_EQ(active(false).size(), 1u);
  rotation_of(active(false)[0], c, s);
  EXPECT_NEAR(c, 0.0, 1e-4);
  EXPECT_NEAR(s, -1.0, 1e-4);
}

// A fresh drawing's QA positions have names and no keys; the first symbol
// gives "ID_OWNER" its key, "QA_NUM" keeps none, and the drawing reports
// the six fixed positions for its writer.
TEST_F(QaPlacing, TheFirstSymbolKeysTheOwnerLinkOnly) {
  for (int32_t position = 1; position <= 6; ++position) EXPECT_EQ(qa_position_key(position), 0) << position;
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 0);
  place(10, 10, 12, 10);
  click(kRight);
  run();
  EXPECT_EQ(qa_position_key(6), attribute_name_index("ID_OWNER"));
  EXPECT_GT(qa_position_key(6), 0);
  EXPECT_EQ(qa_position_key(2), 0);
  EXPECT_EQ(qa_position_key(1), 0) << "no leader, no point";
  EXPECT_GE(INQ_HAS_QA_TAGS(), 6);
}

// Add/Edit QA Attributes: the QA symbols picked one after another, the dialog
// for each; the mark-ups are flagged only when OK applied something.
TEST_F(QaPlacing, EditingAttributesFlagsOnlyWhatOkApplied) {
  place(20, 20, 40, 20);
  click(kRight);
  run();
  const int32_t symbol = active(true)[0];
  struct Case {
    int32_t button;
    const char* number;
    int32_t flagged;
  } cases[] = {{kIdOk, "", 0}, {kIdCancel, "7", 0}, {kIdOk, "7", 1}};
  for (const Case& c : cases) {
    session_list.needs_markup_save[1][layout_number_index(-1)] = 0;
    const std::string number = c.number;
    const int32_t button = c.button;
    QObject::disconnect(waiting_);
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (QApplication::activeModalWidget() == nullptr) step();
                                });
    when_modal_shown([this, number, button](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      ++dialogs_seen_;
      if (!number.empty()) dlg_set_text(d, 741, number);
      if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, button))) b->click();
    });
    click_at(kFree, 20, 20);
    click(kRight);
    int32_t option = 5;
    QAMARKUP(option);
    EXPECT_EQ(needs_save(1, -1), c.flagged) << c.button << " " << c.number;
    EXPECT_EQ(QA.last_picked, symbol);
  }
  EXPECT_EQ(dialogs_seen_, 3);
  EXPECT_EQ(text_of(INQ_QA_NUM(active(true)[0])), "7");
  EXPECT_EQ(overruns_, 0);
}

// The tags of a mark-up edit file's QA block win over the attribute
// definition file: placing with attributes does not read that file again.
TEST_F(QaPlacing, TagsReadFromAnEditFileWinOverTheAttributeFile) {
  set_attdef_ini_path(tmp_.write("attdef.ini", "[QAAttribs]\nTable=T\n[T]\nnum=1\n1=FROM_INI\n"));
  const std::string edits =
      dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                "BLOCKS", "0", "BLOCK", "8", "0", "2", "_INFO_MARKUP_EDITS", "70", "2", "10", "0", "20", "0", "30",
                "0", "3", "_INFO_MARKUP_EDITS", "0", "ENDBLK", "8", "0", "0", "BLOCK", "8", "0", "2",
                "_INFO_QA_ATTRIBS", "70", "2", "10", "0", "20", "0", "30", "0", "3", "_INFO_QA_ATTRIBS", "0", "ENDBLK",
                "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "INSERT", "8", "0", "66", "1", "2",
                "_INFO_MARKUP_EDITS", "10", "0", "20", "0", "30", "0", "0", "ATTRIB", "8", "0", "10", "0", "20", "0",
                "30", "0", "40", "1", "1", "1", "2", "num_pages", "70", "1", "0", "SEQEND", "8", "0", "0", "INSERT",
                "8", "0", "66", "1", "2", "_INFO_QA_ATTRIBS", "10", "0", "20", "0", "30", "0", "0", "ATTRIB", "8",
                "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", "2", "2", "NUM", "70", "1", "0", "ATTRIB", "8",
                "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", "Part", "2", "1", "70", "1", "0", "ATTRIB", "8",
                "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", "Depth", "2", "2", "70", "1", "0", "SEQEND", "8",
                "0", "0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "0",
                "ENDSEC", "0", "EOF"});
  begin_kit_session();
  int32_t width = 0, height = 0, dpi = 0;
  ASSERT_EQ(read_markup_info_blocks(tmp_.write("edits.dxf", edits), width, height, dpi), 1);
  ASSERT_EQ(IGET_NUM_USER_TAGS(), 2);
  qa_settings.attach = 1;
  answer_dialogs({kIdOk});
  place(10, 10, 30, 10);
  click(kRight);
  run();
  EXPECT_EQ(dialogs_seen_, 1);
  EXPECT_EQ(QA.tag[6].str(), "Part");
  EXPECT_EQ(QA.tag[7].str(), "Depth");
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 2);
  end_kit_session();
  set_attdef_ini_path("");
}

// QA > Move Single QA Symbol: the picked symbol is placed again with its
// size, number text and attributes, its point written anew for its new
// target; the old symbol, number and leader are deleted. Escape at either
// locate brings them back as they were.
TEST_F(QaPlacing, AMovedSymbolKeepsItsSizeNumberAndAttributes) {
  place(10, 10, 30, 10);
  place(40, 30, 40, 44);
  click(kRight);
  run();
  std::vector<int32_t> before = active(true);
  ASSERT_EQ(before.size(), 2u);
  int32_t first = before[0];
  GSTSTR(first);
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 6.0);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 6.0);
  XJTEXT.rec.set_dbl(symbol_word::kScale3, 6.0);
  PSTSTR(first);
  QA.user_tags = 1;
  QA.user_tag_count = 1;
  QA.tag[6].assign("PART");
  QA.key[6] = attribute_name_key("PART");
  FixedText<256> part("A-7");
  int32_t kind = kSymbol, len = 3;
  PUTNGA(kind, first, QA.key[6], part.ref(), len);
  qa_numbering.last_size = 4.0;

  struct Case {
    int32_t from_x, from_y;  // the symbol picked
    int32_t escape_at;       // 0 none, 1 or 2: the locate given up
  } cases[] = {{10, 10, 2}, {10, 10, 1}, {10, 10, 0}, {40, 30, 0}};
  for (const Case& c : cases) {
    const std::vector<int32_t> symbols = active(true), texts = active(false), planes = active_planes();
    click_at(kFree, c.from_x, c.from_y);
    if (c.escape_at == 1) {
      key(kEscape);
    } else {
      click_at(kFree, 20, 40);
      if (c.escape_at == 2)
        key(kEscape);
      else
        click_at(kFree, 50, 40);
    }
    click(kRight);
    int32_t option = 2;
    QAMARKUP(option);
    EXPECT_EQ(overruns_, 0);
    EXPECT_DOUBLE_EQ(qa_numbering.last_size, 4.0) << "the size saved for the move is put back";
    if (c.escape_at != 0) {
      EXPECT_EQ(active(true), symbols) << c.escape_at;
      EXPECT_EQ(active(false), texts) << c.escape_at;
      EXPECT_EQ(active_planes(), planes) << c.escape_at;
      continue;
    }
    const std::vector<int32_t> after = active(true);
    ASSERT_EQ(after.size(), 2u);
    int32_t moved = 0;  // the one that was not there before
    for (int32_t n : after)
      if (std::find(symbols.begin(), symbols.end(), n) == symbols.end()) moved = n;
    ASSERT_GT(moved, 0);
    GSTSTR(moved);
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 20.0);
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 2), 40.0);
    const double size = c.from_x == 10 ? 6.0 : 4.0;
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize2), size);
    EXPECT_EQ(text_of(INQ_QA_NUM(moved)), c.from_x == 10 ? "1" : "2");
    EXPECT_EQ(active(false).size(), 2u) << "the old number is gone";
    EXPECT_EQ(qa_text(moved, 1), "50.0000,40.0000");
    EXPECT_EQ(qa_text(moved, 7), c.from_x == 10 ? "A-7" : "<none>") << "only its own attributes";
    int32_t leader = ID_QASYM_LEADER(moved);
    EXPECT_GT(leader, 0);
    EXPECT_EQ(active_planes().size(), 2u) << "the old leader is gone";
  }
}

// A move places no new number: the next symbol of a run takes the number
// that followed before the move. A symbol without number or leader moves
// without them; in the TOSVELA edition the ring moves with one locate and
// takes its number along.
TEST_F(QaPlacing, AMoveUsesUpNoNumberAndLeavesOutWhatTheSymbolLacks) {
  struct Case {
    const char* what;
    int32_t edition;
    bool drop_number;
  } cases[] = {{"a symbol with its number", 0, false},
               {"a symbol without number or leader", 0, true},
               {"TOSVELA", kEditionTosvela, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t s = n, erase = 1, remove = 2;
      XJDSY1(s, erase);
      XJDSY1(s, remove);
    }
    qa_numbering = QaNumbering{};
    edition_fakes.edition = c.edition;
    const bool tosvela = c.edition == kEditionTosvela;
    click_at(kFree, 10, 10);
    if (!tosvela) click_at(kFree, 12, 10);  // too close for a leader
    click(kRight);
    run();
    ASSERT_EQ(active(true).size(), 1u);
    int32_t symbol = active(true)[0];
    const int32_t number = INQ_QA_NUM(symbol);
    ASSERT_GT(number, 0);
    if (c.drop_number) {
      int32_t n = number, erase = 1, remove = 2;
      XJDSY1(n, erase);
      XJDSY1(n, remove);
    }
    ASSERT_EQ(qa_numbering.next, 2);

    click_at(kFree, 10, 10);
    click_at(kFree, 30, 30);
    if (!tosvela) click_at(kFree, 32, 30);
    click(kRight);
    int32_t option = 2;
    QAMARKUP(option);
    EXPECT_EQ(overruns_, 0);
    ASSERT_EQ(active(true).size(), 1u);
    int32_t moved = active(true)[0];
    EXPECT_NE(moved, symbol);
    GSTSTR(moved);
    EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 30.0);
    const int32_t moved_number = INQ_QA_NUM(moved);
    if (c.drop_number) {
      EXPECT_EQ(moved_number, 0) << "no number made for it";
      EXPECT_TRUE(active(false).empty());
    } else {
      ASSERT_GT(moved_number, 0);
      EXPECT_EQ(text_of(moved_number), "1");
    }
    EXPECT_EQ(ID_QASYM_LEADER(moved), 0);
    EXPECT_TRUE(active_planes().empty());
    EXPECT_EQ(qa_numbering.next, 2) << "the move used up no number";

    click_at(kFree, 50, 10);
    if (!tosvela) click_at(kFree, 52, 10);
    click(kRight);
    run();
    int32_t added = active(true).back();
    EXPECT_EQ(text_of(INQ_QA_NUM(added)), "2");
  }
  edition_fakes.edition = 0;
}

// TOSVELA: one locate a symbol, the ring, the point is the symbol's own and
// no leader is drawn.
TEST_F(QaPlacing, TheTosvelaEditionPlacesRingsWithOneLocate) {
  edition_fakes.edition = kEditionTosvela;
  click_at(kFree, 10, 10);
  click_at(kFree, 40, 10);
  click(kRight);
  EXPECT_EQ(run(), 0);
  const std::vector<int32_t> symbols = active(true);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(reference_text(symbols[0]), tmp_.path() + "/QACIRC|");
  EXPECT_EQ(qa_text(symbols[0], 1), "10.0000,10.0000");
  EXPECT_EQ(qa_text(symbols[1], 1), "40.0000,10.0000");
  EXPECT_TRUE(active_planes().empty());
}

// The dimension capture: a text of an exploded dimension gives its value and
// tolerances; a plain text gives its own string only with Shift; Escape
// skips the capture.
class QaCapture : public QaPlacing {
 protected:
  void SetUp() override {
    QaPlacing::SetUp();
    qa_settings.attach = 1;
    qa_settings.capture_dimval = 1;
    qa_settings.capture_method = 1;
    QA.user_tags = 1;
    const char* tags[3] = {"DIMENSION", "PLUS", "MINUS"};
    for (int32_t i = 0; i < 3; ++i) {
      QA.tag[6 + i].assign(tags[i]);
      QA.key[6 + i] = attribute_name_key(tags[i]);
      QA.special_key[i] = QA.key[6 + i];
    }
    QA.user_tag_count = 3;
  }
  static int32_t text_at(const std::string& value, double x, double y) {
    build::PlacedSymbol p;
    p.x = x;
    p.y = y;
    p.height = 2.0;
    return build::placed_symbol(value, p);
  }
  static void mark(int32_t text, const char* name, const std::string& value) {
    FixedText<256> v(value);
    int32_t kind = kSymbol, n = text, key = attribute_name_key(name), len = int32_t(value.size());
    PUTNGA(kind, n, key, v.ref(), len);
  }
};

TEST_F(QaCapture, ADimensionTextGivesItsValueAndTolerances) {
  struct Case {
    const char* what;
    bool exploded, upper, lower;
    int32_t code;
    const char* value;
  } cases[] = {
      {"exploded, both tolerances", true, true, true, kFree, "12.5"},
      {"exploded, plus only", true, true, false, kFree, "12.5"},
      {"plain text with Shift", false, false, false, kShifted, "PLAIN"},
  };
  for (const Case& c : cases) {
    for (std::string& v : qa_attrib_tables.current) v.clear();
    int32_t text = text_at(c.exploded ? "12.5" : "PLAIN", 50, 40);
    if (c.exploded) {
      mark(text, "EX DIM", "1");
      mark(text, "DIM", "12.5");
      if (c.upper) mark(text, "UPPER_TOL", "+0.1");
      if (c.lower) mark(text, "LOWER_TOL", "-0.2");
    }
    answer_dialogs({kIdOk});
    place(10, 10, 30, 10);
    click_at(c.code, 50, 40);
    click(kRight);
    run();
    const std::vector<int32_t> symbols = active(true);
    ASSERT_FALSE(symbols.empty()) << c.what;
    const int32_t s = symbols.back();
    EXPECT_EQ(by_key(s, QA.special_key[0]), c.value) << c.what;
    EXPECT_EQ(by_key(s, QA.special_key[1]), c.upper ? "+0.1" : "<none>") << c.what;
    EXPECT_EQ(by_key(s, QA.special_key[2]), c.lower ? "-0.2" : "<none>") << c.what;
    GSTSTR(text);
    XJTEXT.rec.word(symbol_word::kCode) = 0;  // out of the next case's way
    PSTSTR(text);
  }
}

TEST_F(QaCapture, APlainTextWithoutShiftIsNotTakenAndEscapeSkips) {
  text_at("PLAIN", 50, 40);
  answer_dialogs({kIdOk});
  place(10, 10, 30, 10);
  click_at(kFree, 50, 40);  // not taken: asked again
  key(kEscape);             // skips the capture
  click(kRight);
  run();
  ASSERT_EQ(active(true).size(), 1u);
  EXPECT_EQ(by_key(active(true)[0], QA.special_key[0]), "<none>") << "nothing captured, nothing entered";
  EXPECT_EQ(dialogs_seen_, 1);
}

}  // namespace
