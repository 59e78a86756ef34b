// Dimensions as inserts of their blocks, leaders with their arrows and
// hooks, dimension-style values and their overrides, multileaders taken
// apart, and the dimensions and leaders of the corpus drawings.
#include "dwgread/dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>

#include "dwgread/block_table.h"
#include "dwgread/entity_props.h"
#include "dwgread/inserts.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

// Block records and blocks: the dimension block "*D1" and three arrow blocks.
const std::string kBlockRecords = groups({{0, "TABLE"},        {2, "BLOCK_RECORD"}, {70, "4"},
                                          {0, "BLOCK_RECORD"}, {5, "A0"},           {2, "*D1"},
                                          {0, "BLOCK_RECORD"}, {5, "A1"},           {2, "_ArchTick"},
                                          {0, "BLOCK_RECORD"}, {5, "A2"},           {2, "_None"},
                                          {0, "BLOCK_RECORD"}, {5, "A3"},           {2, "_Dot"},
                                          {0, "BLOCK_RECORD"}, {5, "A4"},           {2, "*D2"},
                                          {0, "ENDTAB"}});

const std::string kLine = groups({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
                                  {31, "0"}});

std::string dimension_block(const char* name) {
  return groups({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, name},
                 {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                 {0, "ENDBLK"}, {8, "0"}});
}
const std::string kBlocks = dimension_block("*D1") + dimension_block("_ArchTick") + dimension_block("_None") + dimension_block("_Dot") +
                            groups({{0, "BLOCK"}, {8, "0"}, {2, "*D2"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                                    {3, "*D2"}, {0, "ENDBLK"}, {8, "0"}});

// Dimension styles: "Arch" (DIMSCALE 2, DIMASZ 0.5, DIMCLRD 3, DIMLDRBLK the
// "_None" block, DIMBLK "_ArchTick"), "Dot" (DIMLDRBLK "_Dot", DIMCLRD by
// layer), "Plain" (DIMASZ 1, no blocks).
const std::string kDimensionStyles = groups({{0, "TABLE"},    {2, "DIMSTYLE"}, {70, "3"},   {0, "DIMSTYLE"}, {105, "B1"},
                                       {2, "Arch"},     {70, "0"},       {40, "2"},   {41, "0.5"},     {176, "3"},
                                       {341, "A2"},     {342, "A1"},     {0, "DIMSTYLE"}, {105, "B2"}, {2, "Dot"},
                                       {70, "0"},       {41, "1"},       {176, "256"}, {341, "A3"},    {0, "DIMSTYLE"},
                                       {105, "B3"},     {2, "Plain"},    {70, "0"},   {41, "1"},       {0, "ENDTAB"}});
const std::string kDimensionHeader = groups({{9, "$DIMASZ"}, {40, "0.25"}, {9, "$DIMSCALE"}, {40, "2"}});

struct Pt {
  double x, y;
};

// A LEADER of the style through the points, with extra groups before the
// vertices and extended data after them.
std::string leader(const char* style, const std::vector<Pt>& points, const std::string& extra = "",
                   const std::string& xdata = "") {
  std::string s = groups({{0, "LEADER"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbLeader"}, {3, style}}) + extra +
                  groups({{76, std::to_string(points.size())}});
  for (const Pt& p : points) s += groups({{10, num(p.x)}, {20, num(p.y)}, {30, "0"}});
  return s + xdata;
}

// The staged leader as the driver took it.
struct Leader {
  double angles[3] = {0, 0, 0};
  int32_t flags = 0;
  std::vector<Pt> vertices;
  int32_t arrow = 0;
  double arrow_point[3] = {0, 0, 0}, arrow_angle = 0, arrow_size = 0;
  int32_t pen = 0;
};
std::vector<Leader> leaders_of(const std::vector<WalkedItem>& items) {
  std::vector<Leader> out;
  for (const WalkedItem& w : items) {
    if (w.item != ITYPE_LEADER) continue;
    Leader l;
    const std::vector<double>& v = w.values;
    for (int k = 0; k < 3; ++k) l.angles[k] = v[size_t(k)];
    l.flags = int32_t(v[3]);
    const size_t count = size_t(v[4]);
    for (size_t i = 0; i < count; ++i) l.vertices.push_back({v[5 + 3 * i], v[6 + 3 * i]});
    size_t at = 5 + 3 * count;
    l.arrow = int32_t(v[at++]);
    if (l.arrow != kArrowNone) {
      for (int k = 0; k < 3; ++k) l.arrow_point[k] = v[at++];
      l.arrow_angle = v[at++];
      l.arrow_size = v[at++];
    }
    l.pen = w.pen;
    out.push_back(l);
  }
  return out;
}

int32_t block_index(const char* name) { return find_block_by_name(name); }

class Dimensions : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  std::vector<WalkedItem> walk_path(const std::string& path) {
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    return walk_entities();
  }
  std::vector<WalkedItem> walk(const std::string& entities, const std::string& header = kDimensionHeader) {
    return walk_path(
        tmp_.write("dimensions.dxf", dxf_drawing(header, kBlockRecords + kDimensionStyles, kBlocks, entities)));
  }
  // The walk with block "*D2" marked empty, as its builder marks a block that
  // gave nothing.
  std::vector<WalkedItem> walk_with_empty_block(const std::string& entities) {
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(tmp_.write("dimensions.dxf", dxf_drawing(kDimensionHeader, kBlockRecords + kDimensionStyles, kBlocks, entities))),
              0);
    EXPECT_EQ(read_header_and_tables(), 0);
    std::vector<WalkedItem> items;
    int32_t status = 0, slot = 0;
    next_block_definition(status);
    EXPECT_EQ(status, 0);
    std::string name;
    const int32_t empty = find_block_by_handle(0xA4, name);
    EXPECT_GE(empty, 0);
    if (empty >= 0) block_table()[size_t(empty)].state = kBlockEmpty;
    while (items.size() < 1000) {
      WalkedItem w;
      dxfin_next_item(w.item, slot, w.error);
      take_staged_values(w);
      items.push_back(w);
      if (w.item == ITYPE_ENDSEC || w.item == ITYPE_EOF) break;
    }
    return items;
  }
  std::vector<Leader> walk_leaders(const std::string& entities, const std::string& header = kDimensionHeader) {
    return leaders_of(walk(entities, header));
  }
};

// The arrow is drawn only when the arrowhead flag is set and twice the arrow
// size fits on the first segment (here 1 long).
TEST_F(Dimensions, LeaderArrowOnlyWhereItFits) {
  struct Case {
    const char* style;
    const char* flag;  // DXF 71, "" for none (default on)
    int32_t expected;
  };
  // Plain: DIMASZ 1, DIMSCALE 1 (the style's default): 2 > 1, no arrow.
  // Arch: 0.5 × 2 = 1: no arrow. Missing style: the header's 0.25 × 2: arrow.
  const std::vector<Case> cases = {{"Plain", "", kArrowNone},
                                   {"Arch", "", kArrowNone},
                                   {"Missing", "", kArrowDefault},
                                   {"Missing", "0", kArrowNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + c.flag);
    const std::string extra = *c.flag != '\0' ? groups({{71, c.flag}}) : "";
    const auto leaders = walk_leaders(leader(c.style, {{0, 0}, {1, 0}, {1, 5}}, extra));
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].arrow, c.expected);
    rwdg_close();
  }
}

// The arrow size, point and angle: DIMASZ × DIMSCALE, the first vertex, the
// direction from the second vertex to the first; a style the drawing lacks
// takes the header's values.
TEST_F(Dimensions, LeaderArrowPointAngleAndSize) {
  const auto leaders = walk_leaders(leader("Missing", {{3, 4}, {3, -6}, {8, -6}}));
  ASSERT_EQ(leaders.size(), 1u);
  const Leader& l = leaders[0];
  EXPECT_EQ(l.arrow, kArrowDefault);
  EXPECT_DOUBLE_EQ(l.arrow_size, 0.5);
  EXPECT_DOUBLE_EQ(l.arrow_point[0], 3);
  EXPECT_DOUBLE_EQ(l.arrow_point[1], 4);
  EXPECT_NEAR(l.arrow_angle, 90.0, 1e-9);
  ASSERT_EQ(l.vertices.size(), 3u);
  EXPECT_DOUBLE_EQ(l.vertices[2].x, 8);
}

TEST_F(Dimensions, LeaderKeepsFiftyVertices) {
  std::vector<Pt> points;
  for (int i = 0; i < 60; ++i) points.push_back({double(i), double(i % 2)});
  const auto leaders = walk_leaders(leader("Plain", points));
  ASSERT_EQ(leaders.size(), 1u);
  ASSERT_EQ(leaders[0].vertices.size(), 50u);
  EXPECT_DOUBLE_EQ(leaders[0].vertices.back().x, 49);
}

// Arrow blocks: DIMLDRBLK names the block; "_None" takes the DIMBLK block;
// a DSTYLE override of DIMLDRBLK (a handle) wins over the style's.
TEST_F(Dimensions, LeaderArrowBlocks) {
  const std::vector<Pt> long_first = {{0, 0}, {10, 0}, {10, 5}};
  auto leaders = walk_leaders(leader("Arch", long_first) + leader("Dot", long_first) +
                              leader("Plain", long_first) +
                              leader("Plain", long_first, "",
                                     groups({{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "341"},
                                             {1005, "A3"}, {1002, "}"}})));
  ASSERT_EQ(leaders.size(), 4u);
  EXPECT_EQ(leaders[0].arrow, block_index("_archtick"));
  EXPECT_EQ(leaders[1].arrow, block_index("_dot"));
  EXPECT_EQ(leaders[2].arrow, kArrowDefault);
  EXPECT_EQ(leaders[3].arrow, block_index("_dot"));
  EXPECT_GE(leaders[0].arrow, 0);
  EXPECT_GE(leaders[1].arrow, 0);
}

// DSTYLE overrides: DIMSCALE 0 counts as 1; DIMASZ replaced; DIMCLRD gives
// the leader's colour (by layer stays by layer).
TEST_F(Dimensions, LeaderStyleOverrides) {
  const std::vector<Pt> points = {{0, 0}, {10, 0}};
  const auto override_of = [](const char* code, const char* type, const char* value) {
    return groups({{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, code}, {std::stoi(type), value},
                   {1002, "}"}});
  };
  const auto leaders = walk_leaders(leader("Arch", points, "", override_of("40", "1040", "0")) +
                                    leader("Arch", points, "", override_of("41", "1040", "1.5")) +
                                    leader("Arch", points) + leader("Dot", points) +
                                    leader("Arch", points, "",
                                           groups({{1001, "OTHER"}, {1000, "DSTYLE"}, {1070, "40"}, {1040, "7"}})));
  ASSERT_EQ(leaders.size(), 5u);
  EXPECT_DOUBLE_EQ(leaders[0].arrow_size, 0.5);  // 0.5 × 1
  EXPECT_DOUBLE_EQ(leaders[1].arrow_size, 3.0);  // 1.5 × 2
  EXPECT_DOUBLE_EQ(leaders[2].arrow_size, 1.0);  // 0.5 × 2
  EXPECT_DOUBLE_EQ(leaders[4].arrow_size, 1.0);  // another application's data is no override
  EXPECT_EQ(leaders[2].pen, 3);
  EXPECT_EQ(leaders[3].pen, kPenByLayer);
}

// The hook line: a vertex before the last one, one arrow size against (or,
// with flag 74, along) the horizontal direction.
TEST_F(Dimensions, LeaderHookLine) {
  const std::vector<Pt> points = {{0, 0}, {4, 3}, {9, 3}};
  for (const auto& [direction, x] : std::vector<std::pair<const char*, double>>{{"0", 8.0}, {"1", 10.0}}) {
    SCOPED_TRACE(direction);
    const auto leaders = walk_leaders(
        leader("Missing", points, groups({{74, direction}, {75, "1"}, {211, "2"}, {221, "0"}, {231, "0"}})));
    ASSERT_EQ(leaders.size(), 1u);
    const auto& v = leaders[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_DOUBLE_EQ(v[2].x, x);  // 9 ∓ 2 × 0.5
    EXPECT_DOUBLE_EQ(v[2].y, 3);
    EXPECT_DOUBLE_EQ(v[3].x, 9);
    rwdg_close();
  }
  // A file that flags the hook and lists its vertex keeps that one vertex.
  const auto listed = walk_leaders(leader("Missing", {{0, 0}, {4, 3}, {8, 3}, {9, 3}},
                                          groups({{75, "1"}, {211, "2"}, {221, "0"}, {231, "0"}})));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].vertices.size(), 4u);
  rwdg_close();
  // Duplicate vertices reach the builder once; a spline path sets flag 2.
  const auto leaders = walk_leaders(leader("Plain", {{0, 0}, {0, 0}, {5, 0}}, groups({{72, "1"}})));
  ASSERT_EQ(leaders.size(), 1u);
  EXPECT_EQ(leaders[0].vertices.size(), 2u);
  EXPECT_EQ(leaders[0].flags, 2);
}

// A text annotation above the line (DIMTAD) stands on the hook line, which
// runs on under it by DIMGAP x DIMSCALE and the text's width, away from the
// hook (against the horizontal direction with flag 74); ezdxf and GDAL draw
// it so. The width is the leader's own (41); a leader that stores none (a DWG
// from 2010 on) takes its MTEXT annotation's stored extents width (42), else
// that text's widest line as laid out (here each character as wide as the
// text is high). Without DIMTAD, a text, a hook or a width: no underline.
TEST_F(Dimensions, ALeaderUnderlinesATextAboveIt) {
  // The drawings list the hook's vertex, one arrow size (0.25 x 2) before
  // the last one; every text here is 6 wide, the gap 0.25 x 2.
  const auto mtext = [](const char* contents, const std::string& extra = "") {
    return groups({{0, "MTEXT"}, {5, "5A0"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbMText"}, {10, "9.5"},
                   {20, "3.5"}, {30, "0"}, {40, "1.5"}, {41, "0"}}) +
           extra + groups({{71, "7"}, {1, contents}});
  };
  struct Case {
    const char* what;
    const char* dimtad;
    std::vector<std::pair<int, std::string>> groups;
    std::string annotation;  // the MTEXT the leader names (340), if any
    double hook_x;
    double end_x;  // the last vertex's x
    size_t count;
  } cases[] = {
      {"text above", "1", {{73, "0"}, {74, "0"}, {75, "1"}, {41, "6"}}, "", 8.5, 15.5, 5},
      {"text above, hook the other way", "1", {{73, "0"}, {74, "1"}, {75, "1"}, {41, "6"}}, "", 9.5, 2.5, 5},
      {"the leader's own width first", "1", {{73, "0"}, {75, "1"}, {41, "6"}}, mtext("x", groups({{42, "2"}})),
       8.5, 15.5, 5},
      {"no width: the annotation's extents", "1", {{73, "0"}, {75, "1"}}, mtext("x", groups({{42, "6"}})), 8.5,
       15.5, 5},
      {"no width, no extents: the text measured", "1", {{73, "0"}, {75, "1"}, {41, "0"}}, mtext("abcd"), 8.5,
       15.5, 5},
      {"measured: the widest line", "1", {{73, "0"}, {75, "1"}}, mtext("ab\\Pabcd\\Pabc"), 8.5, 15.5, 5},
      {"text centred on the line", "0", {{73, "0"}, {75, "1"}, {41, "6"}}, "", 8.5, 9, 4},
      {"no text", "1", {{73, "3"}, {75, "1"}, {41, "6"}}, "", 8.5, 9, 4},
      {"no hook", "1", {{73, "0"}, {75, "0"}, {41, "6"}}, "", 8.5, 9, 4},
      {"no width, no annotation", "1", {{73, "0"}, {75, "1"}}, "", 8.5, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string extra;
    for (const auto& [code, value] : c.groups) extra += groups({{code, value}});
    extra += groups({{211, "1"}, {221, "0"}, {231, "0"}});
    const std::string header =
        kDimensionHeader + groups({{9, "$DIMTAD"}, {70, c.dimtad}, {9, "$DIMGAP"}, {40, "0.25"}});
    const std::vector<Pt> points = {{0, 0}, {4, 3}, {c.hook_x, 3}, {9, 3}};
    const std::string named = c.annotation.empty() ? "" : groups({{340, "5A0"}});
    const auto leaders = walk_leaders(leader("Missing", points, extra, named) + c.annotation, header);
    ASSERT_EQ(leaders.size(), 1u);
    const auto& v = leaders[0].vertices;
    ASSERT_EQ(v.size(), c.count);
    EXPECT_DOUBLE_EQ(v.back().x, c.end_x);
    EXPECT_DOUBLE_EQ(v.back().y, 3);
    rwdg_close();
  }
}

// A DIMENSION is an insert of its block at its point 12; without a block
// name it is skipped, with an empty block too; a block the drawing lacks is
// inserted as a new anonymous "*D" block.
TEST_F(Dimensions, DimensionAsInsertOfItsBlock) {
  const auto dimension = [](const char* name, const std::string& extra = "") {
    return groups({{0, "DIMENSION"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbDimension"}, {2, name}, {10, "0"},
                   {20, "0"}, {30, "0"}, {12, "2"}, {22, "3"}, {32, "0"}, {70, "32"}}) + extra;
  };
  const auto items = walk_with_empty_block(dimension("*D1") + dimension("") + dimension("*D2") + dimension("*D9") +
                          dimension("*D1", groups({{210, "0"}, {220, "0"}, {230, "-1"}})));
  std::vector<WalkedItem> inserts;
  for (const WalkedItem& w : items)
    if (w.item == ITYPE_DIMENSION_BLOCK) inserts.push_back(w);
  ASSERT_EQ(inserts.size(), 3u);
  const std::vector<double> first = {2, 3, 0, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(inserts[0].values, first);
  EXPECT_EQ(inserts[0].linetype, 0);
  // The missing block: a new anonymous block of its own.
  EXPECT_EQ(find_block_by_name("*d"), -1);
  const std::vector<BlockRecord>& table = block_table();
  EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                          [](const BlockRecord& b) { return b.name.rfind("*d", 0) == 0 && b.handle == 0; }));
  // Seen from below: the point is mirrored into world coordinates.
  EXPECT_DOUBLE_EQ(inserts[2].values[0], -2);
  EXPECT_DOUBLE_EQ(inserts[2].values[1], 3);
  EXPECT_TRUE(inserts[2].values[7] != 0 || inserts[2].values[8] != 0 || inserts[2].values[6] != 0);
}

// A MULTILEADER as a LEADER per leader line (with its landing and dogleg)
// and an INSERT of its block content.
TEST_F(Dimensions, MultileaderLinesAndBlockContent) {
  const std::string m = groups({{0, "MULTILEADER"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbMLeader"},
                                {300, "CONTEXT_DATA{"}, {40, "1"}, {10, "12"}, {20, "5"}, {30, "0"},
                                {41, "1"}, {140, "0.5"}, {290, "0"}, {296, "1"}, {341, "A1"}, {14, "0"},
                                {24, "0"}, {34, "1"}, {15, "12"}, {25, "5"}, {35, "0"}, {16, "2"}, {26, "2"},
                                {36, "1"}, {46, "1.5707963267948966"}, {93, "-1023410174"},
                                {302, "LEADER{"}, {290, "1"}, {291, "1"}, {10, "10"}, {20, "5"}, {30, "0"},
                                {11, "1"}, {21, "0"}, {31, "0"}, {90, "0"}, {40, "2"},
                                {304, "LEADER_LINE{"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "5"}, {20, "5"},
                                {30, "0"}, {91, "0"}, {305, "}"},
                                {304, "LEADER_LINE{"}, {10, "0"}, {20, "10"}, {30, "0"}, {91, "1"}, {305, "}"},
                                {303, "}"}, {301, "}"}, {340, "0"}, {90, "0"}, {170, "1"},
                                {91, "-1056964608"}, {171, "-2"}, {290, "1"}, {291, "1"}, {41, "2"},
                                {342, "A3"}, {42, "0.5"}, {172, "1"}});
  const auto items = walk(m + kLine);
  // Model space: after the ENDBLK that closes paper space.
  std::vector<int32_t> codes;
  bool model = false;
  for (const WalkedItem& w : items) {
    if (model && w.item != ITYPE_ENDSEC) codes.push_back(w.item);
    model = model || w.synthetic != 0;
  }
  EXPECT_EQ(codes, (std::vector<int32_t>{ITYPE_LEADER, ITYPE_LEADER, ITYPE_INSERT, ITYPE_LINE}));
  const auto leaders = leaders_of(items);
  ASSERT_EQ(leaders.size(), 2u);
  ASSERT_EQ(leaders[0].vertices.size(), 4u);
  EXPECT_DOUBLE_EQ(leaders[0].vertices[2].x, 10);
  EXPECT_DOUBLE_EQ(leaders[0].vertices[3].x, 12);  // the dogleg, 2 long
  EXPECT_EQ(leaders[0].arrow, block_index("_dot"));
  EXPECT_DOUBLE_EQ(leaders[0].arrow_size, 0.5);
  ASSERT_EQ(leaders[1].vertices.size(), 3u);
  EXPECT_DOUBLE_EQ(leaders[1].vertices[0].y, 10);
  // The block content, as its INSERT builder takes it.
  EXPECT_EQ(staged_insert.block, block_index("_archtick"));
  EXPECT_DOUBLE_EQ(staged_insert.point[0], 12);
  EXPECT_DOUBLE_EQ(staged_insert.scale[1], 2);
  EXPECT_NEAR(staged_insert.rotation, 90, 1e-9);
}

}  // namespace

namespace {

std::map<int32_t, int> model_and_block_counts(const std::vector<WalkedItem>& items) {
  std::map<int32_t, int> counts;
  for (const WalkedItem& w : items) ++counts[w.item];
  return counts;
}

// A multileader text with a frame: the frame arrives as a closed leader
// path without an arrow, the landing gap (2 here) away from the text's lines.
// The sample's text at (757.96, -431.97), 4 high, attached top right, is
// "MULTILEADER", "TEST", "123" (the fake measure: each character 4 wide),
// its lines 20/3 apart.
TEST_F(Dimensions, AMultileaderTextFrameStandsTheLandingGapAwayFromItsLines) {
  const auto items = walk_path(corpus_file("dxf/acadsharp__sample_AC1015_ascii.dxf"));
  const double x = 757.9574172919538, y = -431.9706337031033, gap = 2;
  const Leader* frame = nullptr;
  const auto leaders = leaders_of(items);
  for (const Leader& l : leaders)
    if (l.vertices.size() == 5 && l.arrow == kArrowNone && std::fabs(l.vertices[1].x - (x + gap)) < 1e-6) frame = &l;
  ASSERT_NE(frame, nullptr);
  const double left = x - 11 * 4 - gap, right = x + gap, top = y + gap, bottom = y - 4 - 2 * 20.0 / 3 - gap;
  const Pt corners[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(frame->vertices[i].x, corners[i].x, 1e-6) << i;
    EXPECT_NEAR(frame->vertices[i].y, corners[i].y, 1e-6) << i;
  }
  rwdg_close();
}

// The corpus: the 11 DIMENSIONs of the sample drawing arrive as inserts of
// their blocks, its LEADER and the 15 lines of its 15 MULTILEADERs as
// leaders, in the DWG and the DXF alike; the dimensions of a drawing that
// holds one inside a block definition arrive too.
TEST_F(Dimensions, CorpusDimensionsAndLeadersArrive) {
  for (const char* path : {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf",
                           "dwg/acadsharp__sample_AC1018.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf"}) {
    SCOPED_TRACE(path);
    auto counts = model_and_block_counts(walk_path(corpus_file(path)));
    EXPECT_EQ(counts[ITYPE_DIMENSION_BLOCK], 11);
    // 16 leaders, and the frames of 7 multileader texts.
    EXPECT_EQ(counts[ITYPE_LEADER], 16 + 7);
    rwdg_close();
  }
  const auto items = walk_path(corpus_file("dxf/ezdxf__dimension_in_block.dxf"));
  // The kit's records counted in a read of their own (the walk gives model
  // space back as it goes).
  const dwgkit::LoadResult kit = dwgkit::load(corpus_file("dxf/ezdxf__dimension_in_block.dxf"));
  ASSERT_TRUE(kit.drawing);
  int dimensions = 0;
  for (const dwgkit::Record& r : kit.drawing->records) dimensions += r.kind == dwgkit::Kind::Dimension;
  ASSERT_EQ(dimensions, 2);
  std::vector<WalkedItem> inserts;
  for (const WalkedItem& w : items)
    if (w.item == ITYPE_DIMENSION_BLOCK) inserts.push_back(w);
  ASSERT_EQ(int(inserts.size()), dimensions);
  for (const WalkedItem& w : inserts)
    for (double v : w.values) EXPECT_TRUE(std::isfinite(v));
}

// Arc dimensions and jogged radius dimensions, classes of their own, arrive
// as inserts of their blocks like every DIMENSION.
TEST_F(Dimensions, ArcAndJoggedRadiusDimensionsInsertTheirBlocks) {
  const auto counts = model_and_block_counts(walk_path(corpus_file("dxf/ezdxf__uncommon.dxf")));
  const dwgkit::LoadResult kit = dwgkit::load(corpus_file("dxf/ezdxf__uncommon.dxf"));
  ASSERT_TRUE(kit.drawing);
  std::map<std::string, int> kinds;
  int dimensions = 0;
  for (const dwgkit::Record& r : kit.drawing->records)
    if (r.kind == dwgkit::Kind::Dimension) {
      ++dimensions;
      ++kinds[r.type];
      EXPECT_FALSE(r.text(2).empty()) << r.type << " names its block";
    }
  EXPECT_EQ(kinds["ARC_DIMENSION"], 1);
  EXPECT_EQ(kinds["LARGE_RADIAL_DIMENSION"], 2);
  EXPECT_EQ(counts.count(ITYPE_DIMENSION_BLOCK) ? counts.at(ITYPE_DIMENSION_BLOCK) : 0, dimensions);
}

}  // namespace
