// Leaders of a read: the path as a line or a curve, and the arrow head as a
// reference to the program's arrow block or to the block the leader names.
#include "import/leaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/walk_driver.h"
#include "import/blocks.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/testing/read_fixture.h"
#include "runtime/engine_paths.h"

namespace {

// The arrow size of a leader whose style the drawing lacks: the header's
// DIMASZ 0.25 times DIMSCALE 2.
constexpr double kArrowSize = 0.5;
const std::string kHeader = groups({{9, "$DIMASZ"}, {40, "0.25"}, {9, "$DIMSCALE"}, {40, "2"}});

// The arrow block "_Dot" named by the style "Dot" (DIMLDRBLK), arrow size 1.
const std::string kLeadersTables = groups({{0, "TABLE"},        {2, "BLOCK_RECORD"}, {70, "1"},      {0, "BLOCK_RECORD"},
                                    {5, "A3"},           {2, "_Dot"},         {0, "ENDTAB"},  {0, "TABLE"},
                                    {2, "DIMSTYLE"},     {70, "1"},           {0, "DIMSTYLE"}, {105, "B2"},
                                    {2, "Dot"},          {70, "0"},           {41, "1"},      {341, "A3"},
                                    {0, "ENDTAB"}});
const std::string kBlocks = groups({{0, "BLOCK"}, {8, "0"}, {2, "_Dot"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                                    {3, "_Dot"}, {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                                    {40, "0.5"}, {0, "ENDBLK"}, {8, "0"}});

struct Pt {
  double x, y;
};

// A LEADER through the points: arrow flag (71) as given, path type 72 (1 a
// spline), under the style named.
std::string leader(const std::vector<Pt>& points, bool arrow, bool spline = false, const char* style = "Missing") {
  std::string s = groups({{0, "LEADER"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbLeader"}, {3, style},
                          {71, arrow ? "1" : "0"}, {72, spline ? "1" : "0"},
                          {76, std::to_string(points.size())}});
  for (const Pt& p : points) s += groups({{10, num(p.x)}, {20, num(p.y)}, {30, "0"}});
  return s;
}

int32_t leaders_count_of(int32_t kind) { return XJCONT.highest[kind - 1]; }

int32_t curve_type(int32_t n) {
  GSTCUR(n);
  return XJCURV.rec.word(curve_word::kType);
}

struct Arrow {
  std::string name;
  double point[3], scales[3], angles[3];
};

Arrow arrow_of(int32_t n) {
  GSTSTR(n);
  const SymbolRecord& r = XJTEXT.rec;
  EXPECT_EQ(r.word(symbol_word::kCode), kCodeInsert);
  Arrow a{};
  for (int32_t i = 0; i < 3; ++i) {
    a.point[i] = r.dbl(symbol_word::kInsertion + 2 * i);
    a.angles[i] = r.dbl(symbol_word::kAngles + 2 * i);
  }
  a.scales[0] = r.dbl(symbol_word::kSize1);
  a.scales[1] = r.dbl(symbol_word::kSize2);
  a.scales[2] = r.dbl(symbol_word::kScale3);
  int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage), ref = r.word(symbol_word::kTextRef);
  UPLPST(ref, length, offset);
  GETTEX(length, page, offset);
  a.name = std::string(XJTMPC.stx.view().substr(0, size_t(length)));
  return a;
}

class Leaders : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    DXFDEFS = DxfDefsBlock{};
  }
  int32_t read(const std::string& entities) {
    return read_text("leaders.dxf", dxf_drawing(kHeader, kLeadersTables, kBlocks, entities));
  }
};

// The path: two vertices a line, more a curve; a spline path of three or
// more vertices a curve of type 2, of two vertices a line.
TEST_F(Leaders, APathIsALineOrACurveOfItsType) {
  struct Case {
    std::vector<Pt> points;
    bool spline;
    int32_t lines, curves, type;
  } cases[] = {
      {{{0, 0}, {10, 0}}, false, 1, 0, 0},
      {{{0, 0}, {10, 0}}, true, 1, 0, 0},
      {{{0, 0}, {10, 0}, {10, 5}}, false, 0, 1, 6},
      {{{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 9}}, true, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.size() << (c.spline ? " spline" : ""));
    ASSERT_EQ(read(leader(c.points, false, c.spline)), 0);
    EXPECT_EQ(leaders_count_of(kLine), c.lines);
    EXPECT_EQ(leaders_count_of(kCurve), c.curves);
    EXPECT_EQ(leaders_count_of(kSymbol), 0) << "no arrow asked";
    if (c.curves == 1) {
      EXPECT_EQ(curve_type(1), c.type);
    }
    EXPECT_EQ(leaders_count_of(kPoint), int32_t(c.points.size()));
  }
}

// The program's own arrow at the first vertex, scaled (size, size, 1.0),
// turned towards the leader with its third angle 0.
TEST_F(Leaders, TheDefaultArrowIsTheProgramsArrowBlockScaledInThePlane) {
  ASSERT_EQ(read(leader({{3, 4}, {3, -6}, {8, -6}}, true)), 0);
  EXPECT_EQ(leaders_count_of(kCurve), 1);
  ASSERT_EQ(leaders_count_of(kSymbol), 1);
  const Arrow a = arrow_of(1);
  const std::string program(XJPAWD.program_dir.view().substr(0, size_t(XJPAWD.program_dir_len)));
  EXPECT_EQ(a.name, program + "DIMARR7|");
  EXPECT_DOUBLE_EQ(a.point[0], 3);
  EXPECT_DOUBLE_EQ(a.point[1], 4);
  EXPECT_DOUBLE_EQ(a.scales[0], kArrowSize);
  EXPECT_DOUBLE_EQ(a.scales[1], kArrowSize);
  EXPECT_DOUBLE_EQ(a.scales[2], 1.0);
  EXPECT_NEAR(a.angles[0], 90.0, 1e-9);
  EXPECT_DOUBLE_EQ(a.angles[2], 0.0);
}

// The arrow block the style names is a reference to its block file in the
// drawing's block-file folder, scaled by the arrow size on all three axes.
TEST_F(Leaders, ANamedArrowBlockIsAReferenceToItsBlockFile) {
  ASSERT_EQ(read(leader({{0, 0}, {10, 0}, {10, 5}}, true, false, "Dot")), 0);
  ASSERT_EQ(leaders_count_of(kSymbol), 1);
  const Arrow a = arrow_of(1);
  const std::string folder(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length)));
  EXPECT_EQ(a.name, folder + "_dot|");
  for (double s : a.scales) EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_NEAR(a.angles[0], 180.0, 1e-9);
}

// A path the database refuses builds no arrow: a two-vertex path with no
// point left fails; a curve path whose points run out after its first vertex
// is taken back (its number given back as a removed record) and the
// builder's status stays 0.
TEST_F(Leaders, APathThatRunsOutOfPointsBuildsNothing) {
  struct Case {
    std::vector<Pt> points;
    int32_t points_left, status, lines, curves;
  } cases[] = {
      {{{0, 0}, {10, 0}}, 0, 1, 0, 0},
      {{{0, 0}, {10, 0}, {10, 5}, {15, 5}}, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.size() << " vertices, " << c.points_left << " points left");
    start_empty_database();
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(tmp_.write("refused.dxf", dxf_drawing(kHeader, "", "", leader(c.points, true)))), 0);
    ASSERT_EQ(read_header_and_tables(), 0);
    int32_t status = 0, item = 0, slot = 0, error = 0;
    next_block_definition(status);
    for (int guard = 0; guard < 100 && item != ITYPE_LEADER; ++guard) dxfin_next_item(item, slot, error);
    ASSERT_EQ(item, ITYPE_LEADER);
    XJLIMT.limit[kPoint - 1] = leaders_count_of(kPoint) + c.points_left;
    DXFIN_LEADER(status);
    XJLIMT.limit[kPoint - 1] = kMaxPerKind;
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(leaders_count_of(kLine), c.lines);
    EXPECT_EQ(leaders_count_of(kCurve), c.curves);
    if (c.curves == 1) {
      int32_t taken_back = 1;
      GSTCUR(taken_back);
      EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), -9999) << "the curve's number is a removed record";
    }
    EXPECT_EQ(leaders_count_of(kSymbol), 0) << "no arrow without its path";
    rwdg_close();
    end_kit_session();
  }
}

}  // namespace
