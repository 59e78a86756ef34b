// HATCH entities through the entity walk: their boundary paths as vertex
// words (bulged polylines, chained and ordered edges, bridged gaps, loops
// in one path, elliptic pieces), the outer path first, skipped hatches, the
// pattern map and damaged counts; every hatch of the corpus's hatch
// drawings arrives with its paths.
#include "dwgread/hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "display/bulge_words.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/testing/dxf_groups.h"
#include "dwgread/testing/hatch_entities.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "testing/test_paths.h"
#include "text/line_types.h"

namespace {

std::string hatch_drawing(const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "ENTITIES"}) +
         entities + dxf_text({"0", "ENDSEC", "0", "EOF"});
}

struct Path {
  int32_t kind = 0;
  std::vector<int32_t> words;
};
struct Hatch {
  std::vector<Path> paths;
  int32_t pattern = 0, second = 0, fill = 0;
  double angle = 0, half_spacing = 0;
};

// The hatch items of a walk, decoded from the driver's values.
std::vector<Hatch> hatches_of(const std::vector<WalkedItem>& items) {
  std::vector<Hatch> out;
  for (const WalkedItem& w : items) {
    if (w.item != ITYPE_HATCH) continue;
    Hatch h;
    const std::vector<double>& v = w.values;
    size_t i = 0;
    while (i + 5 < v.size()) {
      Path p;
      const size_t count = size_t(v[i]);
      p.kind = int32_t(v[i + 1]);
      for (size_t k = 0; k < count; ++k) p.words.push_back(int32_t(v[i + 2 + k]));
      i += 2 + count;
      h.paths.push_back(std::move(p));
    }
    h.pattern = int32_t(v[i]);
    h.second = int32_t(v[i + 1]);
    h.angle = v[i + 2];
    h.half_spacing = v[i + 3];
    h.fill = int32_t(v[i + 4]);
    out.push_back(std::move(h));
  }
  return out;
}

class Hatches : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", tmp_.file("program/dxf6.ini"));
  }
  std::vector<WalkedItem> walk_file(const std::string& path) {
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    return walk_entities();
  }
  std::vector<Hatch> walk(const std::string& entities) {
    return hatches_of(walk_file(tmp_.write("hatch.dxf", hatch_drawing(entities))));
  }
  // The plane point of engine point n (the fake numbers points from 1).
  std::pair<double, double> at(int32_t n) const {
    const std::vector<double>& xyz = reader_fakes.point_xyz;
    EXPECT_GE(n, 1);
    EXPECT_LE(size_t(n) * 3, xyz.size());
    if (n < 1 || size_t(n) * 3 > xyz.size()) return {-1e99, -1e99};
    return {xyz[3 * size_t(n - 1)], xyz[3 * size_t(n - 1) + 1]};
  }
  // The points a word list visits ((x, y) of every point word; the move
  // marker as a point followed by (nan, nan)).
  std::vector<std::pair<double, double>> visits(const std::vector<int32_t>& words) const {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] > 0) {
        out.push_back(at(words[i]));
      } else if (i + 1 < words.size()) {
        out.push_back(at(-words[i]));
        if (words[i + 1] == kHatchLoopMark) out.push_back({NAN, NAN});
        ++i;
      }
    }
    return out;
  }
};

int bulge_words(const std::vector<int32_t>& words) {
  int n = 0;
  for (int32_t w : words) n += std::abs(w) > kLargestVertexWord ? 1 : 0;
  return n;
}

TEST_F(Hatches, AHatchWithoutPathsIsSkipped) {
  const auto h = walk(hatch("SOLID", 1, 0, "") +
                      hatch("SOLID", 1, 1, edge_path(1, 3, line_edge(0, 0, 1, 0) + line_edge(1, 0, 1, 1) +
                                                            line_edge(1, 1, 0, 0))));
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].pattern, -1);
  ASSERT_EQ(h[0].paths.size(), 1u);
  EXPECT_EQ(h[0].paths[0].words.size(), 4u);  // three corners and the first again
}

TEST_F(Hatches, ABulgedSolidPolylineBoundaryGivesCurvedSegmentWords) {
  const auto h = walk(hatch(
      "SOLID", 1, 1, polyline_path(kPathExternal, {{{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, -0.5}}}, true)));
  ASSERT_EQ(h.size(), 1u);
  ASSERT_EQ(h[0].paths.size(), 1u);
  const std::vector<int32_t>& w = h[0].paths[0].words;
  // p1 p2 -p3 bulge(0.5) p4 -p1 bulge(-0.5).
  ASSERT_EQ(w.size(), 7u);
  EXPECT_GT(w[0], 0);
  EXPECT_GT(w[1], 0);
  EXPECT_LT(w[2], 0);
  EXPECT_EQ(at(-w[2]), std::make_pair(10.0, 10.0));
  int32_t mode = 0, word = w[3];
  double bulge = 0;
  CONV_BULGE(mode, bulge, word);
  EXPECT_NEAR(bulge, 0.5, 1e-7);
  EXPECT_GT(w[4], 0);
  EXPECT_EQ(w[5], -w[0]);
  word = w[6];
  CONV_BULGE(mode, bulge, word);
  EXPECT_NEAR(bulge, -0.5, 1e-7);
  EXPECT_EQ(h[0].paths[0].kind, 0);
}

TEST_F(Hatches, ABulgeOfTheLeastValueStaysStraight) {
  const auto h = walk(hatch(
      "SOLID", 1, 1, polyline_path(kPathExternal, {{{0, 0, 0.01}, {10, 0, 0.0100001}, {10, 10, 0}}}, true)));
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(bulge_words(h[0].paths[0].words), 1);
}

TEST_F(Hatches, PatternEdgesStoredOutOfOrderChainIntoOneClosedLoop) {
  const std::string edges =
      line_edge(0, 0, 10, 0) + line_edge(10, 10, 0, 10) + line_edge(10, 0, 10, 10) + line_edge(0, 10, 0, 0);
  const auto h = walk(hatch("ANSI31", 0, 1, edge_path(1, 4, edges), kAnsi31Line));
  ASSERT_EQ(h.size(), 1u);
  const auto v = visits(h[0].paths[0].words);
  const std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(v, expected);
  EXPECT_EQ(h[0].pattern, 2);
  EXPECT_NEAR(h[0].half_spacing, 3.175 / 2, 1e-6);
}

TEST_F(Hatches, AGapInAPatternBoundaryIsBridgedByAStraightConnector) {
  const std::string edges = line_edge(0, 0, 100, 0) + line_edge(100, 0, 100, 100) +
                            line_edge(100, 100.5, 0, 100) + line_edge(0, 100, 0, 0);
  const auto h = walk(hatch("ANSI31", 0, 1, edge_path(1, 4, edges), kAnsi31Line));
  ASSERT_EQ(h.size(), 1u);
  const auto v = visits(h[0].paths[0].words);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front(), v.back());
  for (const auto& p : v) EXPECT_FALSE(std::isnan(p.first)) << "one loop, no move marker";
  // Every corner is visited, the gap's two ends next to each other.
  const std::vector<std::pair<double, double>> corners = {{0, 0}, {100, 0}, {100, 100}, {100, 100.5}, {0, 100}};
  for (const auto& c : corners) EXPECT_NE(std::find(v.begin(), v.end(), c), v.end());
  const std::pair<double, double> a = {100, 100}, b = {100, 100.5};
  bool bridged = false;
  for (size_t i = 0; i + 1 < v.size(); ++i)
    bridged |= (v[i] == a && v[i + 1] == b) || (v[i] == b && v[i + 1] == a);
  EXPECT_TRUE(bridged);
}

TEST_F(Hatches, TwoSquaresInOnePathGiveTwoLoopsWithAMoveMarker) {
  const std::string edges = line_edge(0, 0, 1, 0) + line_edge(1, 0, 1, 1) + line_edge(1, 1, 0, 1) +
                            line_edge(0, 1, 0, 0) + line_edge(5, 5, 6, 5) + line_edge(6, 5, 6, 6) +
                            line_edge(6, 6, 5, 6) + line_edge(5, 6, 5, 5);
  const auto h = walk(hatch("ANSI31", 0, 1, edge_path(1, 8, edges), kAnsi31Line));
  ASSERT_EQ(h.size(), 1u);
  const std::vector<int32_t>& w = h[0].paths[0].words;
  const auto mark = std::find(w.begin(), w.end(), kHatchLoopMark);
  ASSERT_NE(mark, w.end());
  EXPECT_LT(*(mark - 1), 0);
  EXPECT_EQ(at(-*(mark - 1)), std::make_pair(5.0, 5.0));
  EXPECT_EQ(std::count(w.begin(), w.end(), kHatchLoopMark), 1);
  const auto v = visits(w);
  EXPECT_EQ(v.front(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(v.back(), std::make_pair(5.0, 5.0));
}

TEST_F(Hatches, ManySeparateLoopsStoredOutOfOrderAreAllDelivered) {
  // 600 unit squares, their 2,400 edges stored side by side.
  std::string edges;
  for (int side = 0; side < 4; ++side) {
    for (int k = 0; k < 600; ++k) {
      const double x = 3.0 * (k % 30), y = 3.0 * (k / 30);
      const double c[5][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}};
      edges += line_edge(c[side][0], c[side][1], c[side + 1][0], c[side + 1][1]);
    }
  }
  const auto h = walk(hatch("ANSI31", 0, 1, edge_path(1, 2400, edges), kAnsi31Line));
  ASSERT_EQ(h.size(), 1u);
  const std::vector<int32_t>& w = h[0].paths[0].words;
  EXPECT_EQ(std::count(w.begin(), w.end(), kHatchLoopMark), 599);
}

// A full turn is drawn as 360 pieces, a quarter as 90: a degree each keeps
// the fill on its outline when the edge is shown large.
TEST_F(Hatches, EllipticEdgesBecomePiecesOfADegree) {
  const auto full = walk(hatch("SOLID", 1, 1, edge_path(1, 1, ellipse_edge(0, 0, 10, 0, 0.5, 0, 360))));
  ASSERT_EQ(full.size(), 1u);
  const auto v = visits(full[0].paths[0].words);
  EXPECT_EQ(v.size(), 361u);
  EXPECT_EQ(v.front(), v.back());
  reader_fakes = ReaderFakes{};
  const auto quarter = walk(hatch(
      "SOLID", 1, 1,
      edge_path(1, 3, ellipse_edge(0, 0, 10, 0, 0.5, 0, 90) + line_edge(0, 5, 0, 0) + line_edge(0, 0, 10, 0))));
  ASSERT_EQ(quarter.size(), 1u);
  const auto q = visits(quarter[0].paths[0].words);
  // 90 pieces from (10, 0) to (0, 5), then the two lines back.
  ASSERT_EQ(q.size(), 93u);
  EXPECT_NEAR(q[90].first, 0, 1e-9);
  EXPECT_NEAR(q[90].second, 5, 1e-9);
  EXPECT_EQ(q.back(), q.front());
}

// An elliptic edge's start and end are angles from the major axis, not the
// ellipse's parameters: the edge starts and ends on the rays at those
// angles (turned round for a clockwise edge), and every point between lies
// on the ellipse.
TEST_F(Hatches, EllipticEdgesRunBetweenTheirAngles) {
  struct Case {
    const char* what;
    double a0, a1;
    bool ccw;
    double from, to;  // the angles the edge runs between, counter-clockwise
  } cases[] = {{"counter-clockwise", 30, 150, true, 30, 150}, {"clockwise", 30, 150, false, 210, 330},
               {"steep", 80, 100, true, 80, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reader_fakes = ReaderFakes{};
    const auto h = walk(hatch("SOLID", 1, 1, edge_path(1, 1, ellipse_edge(0, 0, 10, 0, 0.5, c.a0, c.a1, c.ccw))));
    ASSERT_EQ(h.size(), 1u);
    const auto v = visits(h[0].paths[0].words);
    ASSERT_GE(v.size(), 3u);
    // The path closes back to its start; the edge's own end is the visit
    // before that.
    const auto first = v.front(), last = v[v.size() - 2];
    EXPECT_NEAR(std::atan2(first.second, first.first) * 180 / M_PI, std::remainder(c.from, 360), 1e-6);
    EXPECT_NEAR(std::atan2(last.second, last.first) * 180 / M_PI, std::remainder(c.to, 360), 1e-6);
    for (const auto& p : v) EXPECT_NEAR(p.first * p.first / 100 + p.second * p.second / 25, 1.0, 1e-6);
  }
}

// The pattern lines are staged as families in world coordinates, as the
// boundary's points are (carried by the hatch's plane at its elevation):
// each line's base point, direction and offset, and its dashes as stored; a
// solid fill stages none.
TEST_F(Hatches, PatternLinesAreStagedInWorldCoordinates) {
  const std::string lines = groups({{78, "2"}, {53, "30"}, {43, "1"}, {44, "2"}, {45, "-0.5"}, {46, "0.75"},
                                     {79, "3"}, {49, "1"}, {49, "-0.5"}, {49, "0"},
                                     {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "0.25"}, {79, "0"}});
  const std::string square = polyline_path(1, {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 4, 0}}, {{0, 4, 0}}}, false);
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  struct Case {
    const char* normal_z;
    double flip;  // world x and z of a point of the plane: flip x x, flip x z
  } cases[] = {{"1", 1}, {"-1", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.normal_z);
    reader_fakes = ReaderFakes{};
    std::string text = hatch("USER", 0, 1, square, lines, 3);
    const std::string up = "230\n1\n";
    text.replace(text.find(up), up.size(), std::string("230\n") + k.normal_z + "\n");
    std::vector<PatternFamily> families;
    for (const WalkedItem& w : walk_file(tmp_.write("hatch.dxf", hatch_drawing(text))))
      if (w.item == ITYPE_HATCH) families = w.families;
    ASSERT_EQ(families.size(), 2u);
    const PatternFamily& f = families[0];
    const double base[3] = {k.flip * 1, 2, k.flip * 3}, direction[3] = {k.flip * c, s, 0},
                 offset[3] = {k.flip * -0.5, 0.75, 0};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(f.base[i], base[i], 1e-12) << i;
      EXPECT_NEAR(f.direction[i], direction[i], 1e-12) << i;
      EXPECT_NEAR(f.offset[i], offset[i], 1e-12) << i;
    }
    EXPECT_EQ(f.dashes, (std::vector<double>{1, -0.5, 0}));
    EXPECT_NEAR(families[1].offset[1], 0.25, 1e-12);
    EXPECT_TRUE(families[1].dashes.empty());
  }
  reader_fakes = ReaderFakes{};
  for (const WalkedItem& w : walk_file(tmp_.write("solid.dxf", hatch_drawing(hatch("SOLID", 1, 1, square)))))
    if (w.item == ITYPE_HATCH) EXPECT_TRUE(w.families.empty());
}

// A name mapped in [MapHatchIn] serves only hatches without pattern lines:
// one that stores them keeps them. A name mapped in [MapHatchAlways] is
// drawn with the mapped pattern whatever the hatch stores.
TEST_F(Hatches, OnlyAnAlwaysMappingReplacesTheStoredPatternLines) {
  const std::string lines = groups({{78, "1"}, {53, "45"}, {43, "0"}, {44, "0"}, {45, "-0.5"}, {46, "0.5"}, {79, "0"}});
  const std::string square = polyline_path(1, {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 4, 0}}, {{0, 4, 0}}}, false);
  struct Case {
    const char* ini;
    int32_t pattern;
    size_t families;
  } cases[] = {{"[MapHatchIn]\nUSER=12,0,1\n", 12, 1},
               {"[MapHatchAlways]\nUSER=12,0,1\n[MapHatchIn]\nUSER=7,0,1\n", 12, 0},
               {"[MapHatchAlways]\nOTHER=12,0,1\n[MapHatchIn]\nUSER=7,0,1\n", 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    tmp_.write("work/dxf6.ini", c.ini);
    reader_fakes = ReaderFakes{};
    const auto items = walk_file(tmp_.write("user.dxf", hatch_drawing(hatch("USER", 0, 1, square, lines))));
    const auto h = hatches_of(items);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].pattern, c.pattern);
    for (const WalkedItem& w : items) {
      if (w.item == ITYPE_HATCH) {
        EXPECT_EQ(w.families.size(), c.families);
      }
    }
  }
}

TEST_F(Hatches, AnEllipseRatioIsCutToFourDecimals) {
  const auto h = walk(hatch("SOLID", 1, 1, edge_path(1, 1, ellipse_edge(0, 0, 0, 10, 0.33339, 0, 360))));
  ASSERT_EQ(h.size(), 1u);
  double widest = 0;
  for (const auto& p : visits(h[0].paths[0].words)) widest = std::max(widest, std::fabs(p.first));
  EXPECT_NEAR(widest, 3.333, 1e-9);  // the major axis runs along y
}

TEST_F(Hatches, ArcEdgesAreBuiltAsArcsAndMakeTheKindCurved) {
  // A half disc: the arc from (10, 0) round to (-10, 0), the diameter back.
  const auto h = walk(hatch("SOLID", 1, 1, edge_path(1, 2, arc_edge(0, 0, 10, 0, 180) + line_edge(-10, 0, 10, 0))));
  ASSERT_EQ(h.size(), 1u);
  const std::vector<int32_t>& w = h[0].paths[0].words;
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(at(w[0]), std::make_pair(10.0, 0.0));
  EXPECT_LT(w[1], 0);
  EXPECT_NEAR(at(-w[1]).first, -10, 1e-9);
  EXPECT_EQ(w[2], 1);  // the arc entity the import built
  EXPECT_EQ(h[0].paths[0].kind, 2);
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(), "DXFIN_CIR 16 1"), reader_fakes.log.end());
}

TEST_F(Hatches, AClockwiseArcTurnsRoundItsAngles) {
  // Clockwise from 0 to 90 stored: counter-clockwise from -90 to 0.
  const auto h = walk(hatch("SOLID", 1, 1, edge_path(1, 2, arc_edge(0, 0, 10, 0, 90, 0) + line_edge(10, 0, 0, -10))));
  ASSERT_EQ(h.size(), 1u);
  const auto v = visits(h[0].paths[0].words);
  ASSERT_GE(v.size(), 2u);
  EXPECT_NEAR(v[0].first, 0, 1e-9);
  EXPECT_NEAR(v[0].second, -10, 1e-9);
  EXPECT_NEAR(v[1].first, 10, 1e-9);
}

TEST_F(Hatches, TheOuterPathComesFirstAndTextBoxesAreLeftOut) {
  const std::string inner = polyline_path(0, {{{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}}, false);
  const std::string box = polyline_path(kPathTextBox, {{{4, 4, 0}, {5, 4, 0}, {5, 5, 0}}}, false);
  const std::string outer = polyline_path(kPathExternal, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}, false);
  const auto h = walk(hatch("SOLID", 1, 3, inner + box + outer));
  ASSERT_EQ(h.size(), 1u);
  ASSERT_EQ(h[0].paths.size(), 2u);
  EXPECT_EQ(at(h[0].paths[0].words[0]), std::make_pair(0.0, 0.0));
  EXPECT_EQ(h[0].paths[0].kind, -1);  // more follow
  EXPECT_EQ(at(h[0].paths[1].words[0]), std::make_pair(2.0, 2.0));
  EXPECT_EQ(h[0].paths[1].kind, 0);
}

TEST_F(Hatches, APatternHatchWithATextBoxIsSkippedAndAnUnmappedNameDrawsAsAnsi31) {
  const std::string outer = polyline_path(kPathExternal, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}, false);
  const std::string box = polyline_path(kPathTextBox, {{{4, 4, 0}, {5, 4, 0}, {5, 5, 0}}}, false);
  const auto items = walk_file(tmp_.write(
      "h.dxf", hatch_drawing(hatch("ANSI31", 0, 2, outer + box, kAnsi31Line) +
                       hatch("NO-SUCH-PATTERN", 0, 1, outer, kAnsi31Line) + hatch("SOLID,_O", 1, 1, outer))));
  for (const WalkedItem& w : items) EXPECT_NE(w.item, ITYPE_ACIS_TO_EXPLODE);
  const auto h = hatches_of(items);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].pattern, 2);
  EXPECT_EQ(h[1].pattern, -1);  // "SOLID,_O" cut at the comma
}

TEST_F(Hatches, DamagedCountsReadOnlyWhatIsThere) {
  const std::string damaged =
      groups({{92, "2"}, {72, "0"}, {73, "1"}, {93, "2000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"},
              {10, "1"}, {20, "1"}, {97, "0"}}) +
      groups({{92, "1"}, {93, "1000000000"}}) + line_edge(0, 0, 1, 0) + groups({{72, "9"}});
  const auto h = walk(hatch("SOLID", 1, 2000000000, damaged));
  ASSERT_EQ(h.size(), 1u);
  ASSERT_GE(h[0].paths.size(), 1u);
  EXPECT_EQ(h[0].paths[0].words.size(), 3u);
}

TEST_F(Hatches, AFullPatternMapMapsEveryNewNameAsAnsi31) {
  std::string ini = "[MapHatchIn]\nANSI31=7,3,2.5\n";
  for (int i = 1; i <= 100; ++i) ini += "P" + std::to_string(i) + "=" + std::to_string(i % 40 + 1) + ",0,1\n";
  tmp_.write("work/dxf6.ini", ini);
  ASSERT_EQ(init(), 0);
  int32_t index = 0, second = 0;
  double scale = 0;
  ASSERT_EQ(map_hatch_pattern("ansi31", index, scale, second), 0);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(scale, 2.5);
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(map_hatch_pattern("P" + std::to_string(i), index, scale, second), 0);
  EXPECT_EQ(hatch_map().size(), kHatchMapEntries);
  EXPECT_EQ(map_hatch_pattern("P100", index, scale, second), 0);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(hatch_map().size(), kHatchMapEntries);
  EXPECT_EQ(map_hatch_pattern("P5", index, scale, second), 0);
  EXPECT_EQ(index, 6);
}

TEST_F(Hatches, MapValuesAndTheirDefaults) {
  tmp_.write("work/dxf6.ini",
             "[DefaultsIn]\nMapHatSym=1\n[MapHatchIn]\nA=-1\nB=-7\nC=12\nD=x\nE=4,1\n"
             "[MapHatSym]\nS=symbols,65,2.5,0.5\nT=symbols,65\n");
  ASSERT_EQ(init(), 0);
  struct Case {
    const char* name;
    int32_t index;
    double scale;
  } cases[] = {{"A", -1, 0.125}, {"B", 0, 0.125}, {"C", 12, 0.125}, {"D", 2, 0.125},
               {"E", 4, 0.125},  {"S", -2, 0.125}, {"T", 2, 0.125}};
  for (const Case& c : cases) {
    int32_t index = 99, second = 99;
    double scale = 0;
    ASSERT_EQ(map_hatch_pattern(c.name, index, scale, second), 0) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(scale, c.scale) << c.name;
  }
  EXPECT_EQ(hatch_map()[5].symbol_font, "symbols");
  EXPECT_EQ(hatch_map()[5].symbol_char, 65);
  EXPECT_NE(trace_.take().find("ERROR : bad definition Hatch sym:"), std::string::npos);
  int32_t index = 0, second = 0;
  double scale = 0;
  EXPECT_EQ(map_hatch_pattern("NOWHERE", index, scale, second), -1);
}

TEST_F(Hatches, ASymbolHatchIsDrawnAsAnsi31) {
  tmp_.write("work/dxf6.ini", "[DefaultsIn]\nMapHatSym=1\n[MapHatchIn]\nANSI31=5,0,1\n[MapHatSym]\nTREES=symbols,65,2.5,0.5\n");
  const std::string outer = polyline_path(kPathExternal, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}, false);
  const auto h = walk(hatch("TREES", 0, 1, outer, kAnsi31Line));
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].pattern, 5);
}

TEST_F(Hatches, TheShippedMapHoldsTheCommonAndTheCorpusNames) {
  ASSERT_EQ(init(), 0);
  for (const char* name : {"SOLID", "ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35", "ANSI36", "ANSI37", "ANSI38",
                           "AR-PARQ1", "HSBDR3E0", "HSHP21E0", "HSHP31E0", "HVEGE100"}) {
    int32_t index = 0, second = 0;
    double scale = 0;
    ASSERT_EQ(map_hatch_pattern(name, index, scale, second), 0) << name;
    EXPECT_TRUE(index == -1 || (index >= 1 && index <= 320)) << name;
  }
}

// Every HATCH of the corpus's hatch drawings arrives as item 30 with at
// least one path of words, each point word an engine point.
TEST_F(Hatches, EveryHatchOfTheHatchDrawingsArrivesWithItsPaths) {
  for (const char* name : {"ezdxf__hatches_1.dxf", "ezdxf__hatches_2.dxf"}) {
    SCOPED_TRACE(name);
    reader_fakes = ReaderFakes{};
    const auto items = walk_file(corpus_file(std::string("dxf/") + name));
    // The kit's records counted in a read of their own (the walk gives model
    // space back as it goes).
    const dwgkit::LoadResult kit = dwgkit::load(corpus_file(std::string("dxf/") + name));
    ASSERT_TRUE(kit.drawing);
    size_t in_file = 0;
    for (const dwgkit::Record& r : kit.drawing->records)
      if (r.kind == dwgkit::Kind::Hatch && !r.skip) ++in_file;
    const auto h = hatches_of(items);
    EXPECT_GT(in_file, 0u);
    EXPECT_EQ(h.size(), in_file);
    for (const Hatch& one : h) {
      ASSERT_FALSE(one.paths.empty());
      for (const Path& p : one.paths) {
        EXPECT_GE(p.words.size(), 2u);
        for (int32_t w : p.words) {
          if (w > 0 && w <= kLargestVertexWord) {
            EXPECT_LE(w, reader_fakes.points_added);
          }
        }
      }
    }
    rwdg_close();
    free_reader_tables();
    reset_reader_state();
  }
}

}  // namespace
