// The block move of mark-ups as a user runs it, with scripted boxes, points
// and keys in the test view: what the box selects (QA symbols with their
// leaders and numbers, planes by their boundary, the current page only,
// which points move along), how far everything moves, and how each prompt
// ends the command.
#include "markup/block_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/plane_patterns.h"
#include "database/selection_range.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/fakes/edition_fakes.h"
#include "graphics/input_events.h"
#include "inquiry/fakes/report_fakes.h"
#include "inquiry/vertex_list.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/range_selection.h"
#include "markup/testing/qa_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/paged_store.h"
#include "runtime/testing/trace_capture.h"

namespace {

struct Xy {
  double x, y;
};

Xy point_xy(int32_t p) {
  double xyz[3] = {};
  GETXYZ(p, xyz);
  return {xyz[0], xyz[1]};
}

Xy moved_insertion(int32_t symbol) {
  GSTSTR(symbol);
  return {XJTEXT.rec.dbl(symbol_word::kInsertion), XJTEXT.rec.dbl(symbol_word::kInsertion + 2)};
}

// The point words of a curve's or plane's vertex list.
std::vector<int32_t> vertex_points(int32_t head) {
  std::vector<int32_t> points;
  for (int32_t v : build::list_of(head)) {
    int32_t p = v < 0 ? -v : v;
    if (p > 0 && p < kCurveIdBase) points.push_back(p);
  }
  return points;
}

template <class Record>
void put_extents(Record& rec, int32_t first, const std::vector<int32_t>& points) {
  double ext[6] = {};
  SETMAX(ext);
  for (int32_t p : points) {
    double xyz[3] = {};
    GETXYZ(p, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  for (int32_t i = 0; i < 6; ++i) rec.set_dbl(first + 2 * i, ext[i]);
}

class BlockMove : public QaMarkupTest {
 protected:
  void SetUp() override {
    QaMarkupTest::SetUp();
    inquiry_report_fakes().reset();
    // The selection list the first clear of a program run makes.
    XJRANG = XjRangBlock{};
    int32_t element = 4, per_page = 1024, status = 0;
    parray_create(XJRANG.selection_list, element, per_page, status);
  }
  void TearDown() override {
    parray_free(XJRANG.selection_list);
    XJRANG = XjRangBlock{};
    inquiry_report_fakes().reset();
    QaMarkupTest::TearDown();
  }

  // One QA symbol at (sx, sy) for the point (px, py): symbol, number text
  // and leader.
  struct Qa {
    int32_t symbol = 0, number = 0, leader = 0;
  };
  Qa place_qa(int32_t sx, int32_t sy, int32_t px, int32_t py) {
    click_at(kFree, sx, sy);
    click_at(kFree, px, py);
    click(kRight);
    int32_t mode = 0, cancelled = 0;
    double size = 0;
    ADD_QA_SYM(mode, size, cancelled);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(overruns_, 0);
    Qa qa;
    for (int32_t n = XJCONT.highest[kSymbol - 1]; n >= 1 && qa.symbol == 0; --n) {
      int32_t s = n;
      GSTSTR(s);
      if (XJTEXT.rec.word(symbol_word::kCode) > 0 && IS_QASYM(s) == 1) qa.symbol = n;
    }
    qa.number = INQ_QA_NUM(qa.symbol);
    qa.leader = ID_QASYM_LEADER(qa.symbol);
    return qa;
  }
  // The hatch writer's boundary walk (a fake here) answers the plane's own
  // vertices.
  static void boundary_as_stored(int32_t plane) {
    auto& b = inquiry_report_fakes().boundaries[plane];
    b.clear();
    for (int32_t p : vertex_points(NSHIFT.plane_base + plane)) {
      double xyz[3] = {};
      GETXYZ(p, xyz);
      b.push_back({xyz[0], xyz[1], xyz[2]});
    }
  }
  // A mark-up plane over new points at the corners given, with its extents.
  int32_t markup_plane(std::vector<Xy> corners) {
    std::vector<int32_t> points;
    for (const Xy& c : corners) points.push_back(build::point(c.x, c.y));
    int32_t n = build::plane_over(points, 65536, mu_);
    for (int32_t p : points) GSETPL(p, n);
    GSTPLA(n);
    put_extents(XJPLAN.rec, plane_word::kExtents, points);
    PSTPLA(n);
    boundary_as_stored(n);
    return n;
  }
  // A mark-up curve through the points, with its extents.
  int32_t markup_curve(std::initializer_list<int32_t> points, int32_t layer = -1) {
    int32_t n = build::curve(points, 65536, layer < 0 ? mu_ : layer);
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kType) = 6;  // a polyline, as a measured path
    put_extents(XJCURV.rec, curve_word::kExtents, std::vector<int32_t>(points));
    PSTCUR(n);
    return n;
  }
  // The range selection over the window (x1, y1)-(x2, y2), run as the block
  // move runs it: its entries.
  std::vector<int32_t> select(double x1, double y1, double x2, double y2) {
    MARKUP_LAYER_ACTIVE_ONLY();
    SETMAX(XJRANG.extents);
    double z = 0;
    CHKXYM(XJRANG.extents, x1, y1, z);
    CHKXYM(XJRANG.extents, x2, y2, z);
    XJRANG.selection_count = 0;
    XJRANG.whole_drawing = 0;
    SEL_ENTS_IN_RANGE();
    RESTORE_ACTIVE_LAYERS();
    return entries();
  }
  static std::vector<int32_t> entries() {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= XJRANG.selection_count; ++i) out.push_back(ilist_get(XJRANG.selection_list, i));
    return out;
  }
  static bool listed(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  // Ctrl+A pressed while the block move has armed its break.
  void ctrl_a() {
    then([] { on_char(1, 1, 1); });
  }
  // QA > Block Move over the script given before; it must end the command.
  void block_move() {
    int32_t result = 0;
    BLOCK_MOVE(result);
    EXPECT_EQ(overruns_, 0);
    EXPECT_TRUE(script_.empty()) << script_.size() << " scripted actions left over";
  }
  bool shown(const std::string& text) {
    trace_ += trace_capture_.take();
    return trace_.find(text) != std::string::npos;
  }

  ScopedTraceCapture trace_capture_;
  std::string trace_;
};

// A QA symbol in the box brings its leader and number text, although the
// leader reaches out of the box; a leader crossing the box brings its symbol
// and that symbol's number. Each entity is listed once, the entities first,
// then one entry per point.
TEST_F(BlockMove, AQaSymbolAndItsLeaderBringEachOther) {
  const Qa qa = place_qa(10, 10, 40, 10);
  ASSERT_GT(qa.number, 0);
  ASSERT_GT(qa.leader, 0);
  boundary_as_stored(qa.leader);
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
  } cases[] = {
      {"a box over the symbol, short of its leader", 5, 5, 11, 15},
      {"a box around the leader's far end", 35, 5, 45, 15},
      {"a box around everything", 1, 1, 60, 40},
  };
  const std::set<int32_t> expected = {kSymbolIdBase + qa.symbol, kSymbolIdBase + qa.number,
                                      kPlaneIdBase + qa.leader};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> list = select(c.x1, c.y1, c.x2, c.y2);
    std::vector<int32_t> ids, points;
    for (int32_t e : list) (e > 0 ? ids : points).push_back(e);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), expected);
    EXPECT_EQ(ids.size(), 3u) << "nothing listed twice";
    ASSERT_EQ(list.size(), ids.size() + points.size());
    EXPECT_TRUE(std::all_of(list.begin(), list.begin() + 3, [](int32_t e) { return e > 0; }));
    // Every vertex of the leader is listed to move.
    for (int32_t p : vertex_points(NSHIFT.plane_base + qa.leader)) EXPECT_TRUE(listed(points, -p)) << p;
  }
}

// Curves and planes are taken inside the box or across its edge, a plane
// only when its boundary (not just its extents box) meets the box; lines
// never; mark-ups of another page and entities of other layers never.
TEST_F(BlockMove, TheBoxTakesCurvesAndPlanesByTheirShape) {
  // A triangle whose extents box reaches (40, 40) but whose edge runs from
  // (40, 0) to (0, 40).
  const int32_t triangle = markup_plane({{0, 0}, {40, 0}, {0, 40}});
  const int32_t inside_curve = markup_curve({build::point(50, 30), build::point(55, 35)});
  const int32_t crossing_curve = markup_curve({build::point(50, 5), build::point(62, 5)});
  const int32_t line = build::line(build::point(51, 31), build::point(54, 34), mu_);
  const int32_t other_layer = markup_curve({build::point(52, 32), build::point(53, 33)}, 1);
  const int32_t other_page = markup_curve({build::point(56, 31), build::point(57, 32)});
  FixedText<32> page_name("V_PAGE");
  int32_t len = 6;
  XJLAY0.page_number_key = INIT_NGA(page_name, len);
  int32_t kind = kCurve, n = other_page, page = 2;
  IPUTNGA(kind, n, XJLAY0.page_number_key, page);
  SKETCH.current_page = 1;

  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool triangle, inside_curve, crossing_curve;
  } cases[] = {
      {"the triangle's empty corner", 30, 30, 38, 38, false, false, false},
      {"inside the triangle", 5, 5, 15, 15, true, false, false},
      {"across the triangle's edge", 15, 15, 30, 30, true, false, false},
      {"around the curves", 45, 0, 58, 38, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> list = select(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(listed(list, kPlaneIdBase + triangle), c.triangle);
    EXPECT_EQ(listed(list, kCurveIdBase + inside_curve), c.inside_curve);
    EXPECT_EQ(listed(list, kCurveIdBase + crossing_curve), c.crossing_curve);
    EXPECT_FALSE(listed(list, line));
    EXPECT_FALSE(listed(list, kCurveIdBase + other_layer));
    EXPECT_FALSE(listed(list, kCurveIdBase + other_page));
  }
  int32_t l = line;
  EXPECT_FALSE(G_LN_INACT(l));
}

// A boundary longer than the vertex work area is never walked past it: the
// plane is judged by its extents box alone.
TEST_F(BlockMove, APlaneTooLongToWalkIsJudgedByItsExtents) {
  const int32_t plane = markup_plane({{0, 0}, {40, 0}, {0, 40}});
  // The walk's first vertices (all it keeps) lie far from the box.
  auto& boundary = inquiry_report_fakes().boundaries[plane];
  boundary.assign(size_t(kMaxListVertices) + 10, {1.0, 1.0, 0.0});
  EXPECT_TRUE(listed(select(30, 30, 38, 38), kPlaneIdBase + plane));
  EXPECT_FALSE(listed(select(45, 41, 50, 46), kPlaneIdBase + plane)) << "outside its extents";
}

// A point that only active entities use moves with the selection (-p), one
// that an entity of a layer that is off also uses stays (-p - 5,000,000);
// an empty box leaves the count at 0.
TEST_F(BlockMove, APointStaysWhenAnEntityOutsideTheSelectionNeedsIt) {
  const int32_t alone = build::point(20, 20), shared = build::point(25, 25), kept = build::point(30, 20);
  const int32_t curve = markup_curve({alone, shared, kept});
  build::line(shared, build::point(40, 40), mu_);  // an active mark-up line
  build::line(kept, build::point(40, 10), 1);      // a line of layer 1, off while the command runs
  const std::vector<int32_t> list = select(15, 15, 35, 30);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), kCurveIdBase + curve);
  const std::vector<int32_t> points(list.begin() + 1, list.end());
  EXPECT_EQ(points, (std::vector<int32_t>{-alone, -shared, -kept - kStayingPointOffset}));

  EXPECT_TRUE(select(1, 1, 5, 5).empty());
  EXPECT_EQ(XJRANG.selection_count, 0);
}

// Ctrl+A at the box: the QA symbol, its leader and number move by the
// displacement; a mark-up line's end on a leader vertex follows it, the
// leader's other vertex, which a line of another layer also uses, stays.
// Every curve vertex still names an existing point, and the next box is
// asked.
TEST_F(BlockMove, CtrlAMovesEveryMarkupByTheDisplacement) {
  const Qa qa = place_qa(10, 10, 40, 10);
  ASSERT_GT(qa.leader, 0);
  int32_t leader = qa.leader;
  const std::vector<int32_t> leader_points = vertex_points(NSHIFT.plane_base + qa.leader);
  ASSERT_GE(leader_points.size(), 2u);
  const int32_t tip = leader_points.front(), other = leader_points[1];
  const int32_t far_end = build::point(50, 30);
  const int32_t markup_line = build::line(tip, far_end, mu_);
  const int32_t layer_line = build::line(other, build::point(5, 40), 1);
  const int32_t path = markup_curve({tip, build::point(45, 20), other});

  GSTPLA(leader);
  const double leader_xmax = XJPLAN.rec.dbl(plane_word::kExtents);
  const Xy symbol_before = moved_insertion(qa.symbol), number_before = moved_insertion(qa.number);
  const Xy tip_before = point_xy(tip), other_before = point_xy(other), far_before = point_xy(far_end);
  ctrl_a();
  click_at(kFree, 20, 20);  // base point
  click_at(kFree, 26, 24);  // destination: (6, 4) further
  click(kRight);            // the next box: ends
  block_move();

  EXPECT_TRUE(shown("Locate corner of Box. Use 'Ctrl-A' to select all."));
  const Xy symbol_after = moved_insertion(qa.symbol), number_after = moved_insertion(qa.number);
  EXPECT_DOUBLE_EQ(symbol_after.x, symbol_before.x + 6);
  EXPECT_DOUBLE_EQ(symbol_after.y, symbol_before.y + 4);
  EXPECT_DOUBLE_EQ(number_after.x, number_before.x + 6);
  EXPECT_DOUBLE_EQ(number_after.y, number_before.y + 4);
  EXPECT_DOUBLE_EQ(point_xy(tip).x, tip_before.x + 6) << "the line's end follows the leader";
  EXPECT_DOUBLE_EQ(point_xy(tip).y, tip_before.y + 4);
  EXPECT_DOUBLE_EQ(point_xy(other).x, other_before.x) << "a line of another layer keeps the point";
  EXPECT_DOUBLE_EQ(point_xy(other).y, other_before.y);
  EXPECT_DOUBLE_EQ(point_xy(far_end).x, far_before.x) << "lines are not moved";
  GSTPLA(leader);
  EXPECT_DOUBLE_EQ(XJPLAN.rec.dbl(plane_word::kExtents), leader_xmax + 6) << "the leader's extents move";

  int32_t p1 = 0, p2 = 0, l = markup_line;
  GETLNP(l, p1, p2);
  EXPECT_EQ(p1, tip);
  int32_t ll = layer_line;
  GETLNP(ll, p1, p2);
  EXPECT_EQ(p1, other);
  for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n)
    for (int32_t p : vertex_points(NSHIFT.curve_base + n)) {
      int32_t point = p;
      EXPECT_LE(p, XJCONT.highest[kPoint - 1]) << "curve " << n;
      EXPECT_FALSE(G_PTINAC(point)) << "curve " << n << " point " << p;
    }
  EXPECT_EQ(vertex_points(NSHIFT.curve_base + path).size(), 3u);
  // Everything is active again and the layers are back.
  int32_t s = qa.symbol, pl = qa.leader, one = 1;
  int32_t mask = 15, mode = 0;
  EXPECT_FALSE(G_SY_INACT(mask, s, mode));
  EXPECT_FALSE(G_PL_INACT(pl));
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  EXPECT_NE(INQ_LAYER_ON(one), 0);
}

// A plane's stored pattern lines move with its boundary: their base points
// by the displacement, their directions and spacings as they were.
TEST_F(BlockMove, APlanesPatternLinesMoveWithIt) {
  const int32_t triangle = markup_plane({{0, 0}, {40, 0}, {0, 40}});
  PatternFamily f;
  f.base[0] = 3, f.base[1] = 5, f.base[2] = 0;
  f.direction[0] = 0.6, f.direction[1] = 0.8;
  f.offset[0] = -0.8, f.offset[1] = 0.6;
  f.dashes = {1, -0.5};
  set_plane_pattern(triangle, {f});
  ctrl_a();
  click_at(kFree, 20, 20);  // base point
  click_at(kFree, 26, 24);  // destination: (6, 4) further
  click(kRight);
  block_move();
  const std::vector<PatternFamily>* moved = plane_pattern(triangle);
  ASSERT_NE(moved, nullptr);
  ASSERT_EQ(moved->size(), 1u);
  const PatternFamily& m = moved->front();
  EXPECT_DOUBLE_EQ(m.base[0], 9);
  EXPECT_DOUBLE_EQ(m.base[1], 9);
  EXPECT_DOUBLE_EQ(m.direction[0], 0.6);
  EXPECT_DOUBLE_EQ(m.direction[1], 0.8);
  EXPECT_DOUBLE_EQ(m.offset[0], -0.8);
  EXPECT_DOUBLE_EQ(m.offset[1], 0.6);
  EXPECT_EQ(m.dashes, f.dashes);
}

// After a move the next box is asked: a second box moves what it takes.
TEST_F(BlockMove, AfterAMoveTheNextBoxIsAsked) {
  const int32_t first = markup_curve({build::point(10, 10), build::point(14, 14)});
  const int32_t second = markup_curve({build::point(40, 10), build::point(44, 14)});
  const int32_t p1 = vertex_points(NSHIFT.curve_base + first).front();
  const int32_t p2 = vertex_points(NSHIFT.curve_base + second).front();
  click_at(kFree, 5, 5);
  click_at(kFree, 20, 20);
  click_at(kFree, 10, 10);
  click_at(kFree, 10, 20);  // first: 10 up
  click_at(kFree, 35, 5);
  click_at(kFree, 50, 20);
  click_at(kFree, 40, 10);
  click_at(kFree, 45, 10);  // second: 5 to the right
  click(kRight);
  block_move();
  EXPECT_DOUBLE_EQ(point_xy(p1).y, 20.0);
  EXPECT_DOUBLE_EQ(point_xy(p1).x, 10.0);
  EXPECT_DOUBLE_EQ(point_xy(p2).x, 45.0);
  EXPECT_DOUBLE_EQ(point_xy(p2).y, 10.0);
}

// Ending at the base point or the destination, with the right button or
// Ctrl+A, moves nothing and puts the layers back; a box with corners in one
// row or column is refused and asked again; a box that takes nothing ends
// the command without a message.
TEST_F(BlockMove, EndingOrAnEmptyBoxMovesNothing) {
  const int32_t p = build::point(10, 10);
  const int32_t curve = markup_curve({p, build::point(14, 14)});
  struct Case {
    const char* what;
    std::vector<std::array<int32_t, 3>> clicks;  // code, x, y; code 5: Ctrl+A
    bool refused;
  } cases[] = {
      {"right button at the base point", {{kFree, 5, 5}, {kFree, 20, 20}, {kRight, 10, 10}}, false},
      {"right button at the destination", {{kFree, 5, 5}, {kFree, 20, 20}, {kFree, 10, 10}, {kRight, 12, 12}}, false},
      {"Ctrl+A at the base point", {{kFree, 5, 5}, {kFree, 20, 20}, {5, 0, 0}}, false},
      {"Ctrl+A at the destination", {{kFree, 5, 5}, {kFree, 20, 20}, {kFree, 10, 10}, {5, 0, 0}}, false},
      {"corners in one column, then an empty box", {{kFree, 5, 5}, {kFree, 5, 20}, {kFree, 40, 30}, {kFree, 50, 40}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace_.clear();
    trace_capture_.take();
    for (const auto& k : c.clicks) {
      if (k[0] == 5)
        ctrl_a();
      else
        click_at(k[0], k[1], k[2]);
    }
    block_move();
    EXPECT_DOUBLE_EQ(point_xy(p).x, 10.0);
    EXPECT_DOUBLE_EQ(point_xy(p).y, 10.0);
    EXPECT_EQ(shown("At same X or Y Coordinates"), c.refused);
    EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
    int32_t one = 1, n = curve;
    EXPECT_NE(INQ_LAYER_ON(one), 0);
    EXPECT_FALSE(G_CU_INACT(n));
    EXPECT_TRUE(g_fake_dialogs.calls.empty());
  }
}

// QA > Block Move reports a change only when something moved.
TEST_F(BlockMove, OnlyAMoveCountsAsAChange) {
  markup_curve({build::point(10, 10), build::point(14, 14)});
  int32_t result = -1;
  click(kRight);
  BLOCK_MOVE(result);
  EXPECT_EQ(result, kQaNothingChanged);
  click_at(kFree, 5, 5);
  click_at(kFree, 20, 20);
  click_at(kFree, 10, 10);
  click_at(kFree, 12, 10);
  click(kRight);
  BLOCK_MOVE(result);
  EXPECT_NE(result, kQaNothingChanged);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
