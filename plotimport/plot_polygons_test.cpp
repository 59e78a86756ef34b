// Polygon mode and fills: closed outlines become filled planes whose
// boundary vertices are points of the drawing, subpaths become further
// loops, EP draws the pen-down edges, RA, RR and the rectangles of encoded
// polylines fill without outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/counters.h"
#include "database/store_accessors.h"
#include "documents/upcalls.h"
#include "dwgread/hatch.h"
#include "geometry/half_words.h"
#include "import/testing/curve_records.h"
#include "import/testing/staged_planes.h"
#include "plotimport/plot_polygons.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/checked_alloc.h"
#include "runtime/testing/ini_write.h"

namespace {

// The planes the drawing keeps (a plane of no boundary is built and removed).
int32_t planes() {
  // Plane numbers start at 1 and removed planes still count in count[5], so each number is tested.
  // The tests below read plane 1 directly after checking that one plane is kept.
  int32_t kept = 0;
  for (int32_t n = 1; n <= XJCONT.count[5]; ++n) kept += plane_removed(n) ? 0 : 1;
  return kept;
}

// The points of plane n's vertex list in order (loop markers left out).
std::vector<std::pair<double, double>> plane_points(int32_t n) {
  std::vector<std::pair<double, double>> points;
  for (int32_t w : plane_words(n)) {
    // The loop mark and zero name no point. Other words may be negative, so the absolute value is
    // taken as the point number before the coordinates are fetched.
    if (w == kHatchLoopMark || w == 0) continue;
    const std::vector<double> xyz = xyz_of(std::abs(w));
    points.push_back({xyz[0], xyz[1]});
  }
  return points;
}

// A set forgets the order and the repeats, such as a loop's first point met again when it closes.
// Coordinates are compared exactly, so expected values must match to the last bit.
std::set<std::pair<double, double>> as_set(const std::vector<std::pair<double, double>>& v) {
  return std::set<std::pair<double, double>>(v.begin(), v.end());
}

// The lines of the drawing, each as x1, y1, x2, y2.
std::vector<std::vector<double>> drawn_lines() {
  std::vector<std::vector<double>> all;
  for (int32_t n = 1; n <= XJCONT.count[1]; ++n) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GETLN0(n, x1, y1, x2, y2);
    all.push_back({x1, y1, x2, y2});
  }
  return all;
}

// Keeps the order and the repeats of curve n's vertices, unlike as_set, so a closed outline shows
// its first point again at the end.
std::vector<std::vector<double>> curve_xy(int32_t n) {
  std::vector<std::vector<double>> points;
  for (int32_t p : vertices_of(n)) {
    const std::vector<double> xyz = xyz_of(p);
    points.push_back({xyz[0], xyz[1]});
  }
  return points;
}

// plot_settings is global and would carry over from one test to the next, so it is put back to its
// defaults both before and after each test.
class PlotPolygonTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
  }
  void TearDown() override {
    plot_settings = PlotSettings{};
    PlotReadTest::TearDown();
  }
};

TEST_F(PlotPolygonTest, APolygonFilledWithFpIsAPlaneOfDrawingPoints) {
  // Three sides drawn; PM2 closes the fourth and puts the pen back at PM0.
  ASSERT_EQ(open("square.plt", "PU40,40;PM0;PD400,40,400,400,40,400;PM2;FP;PU;PD80,40;PU;"), 0);
  // An ASSERT, because everything after it reads plane 1, which must exist.
  ASSERT_EQ(planes(), 1);
  const auto points = plane_points(1);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), std::make_pair(1.0, 1.0)) << "the first point is the pen at PM0";
  EXPECT_EQ(as_set(points), (std::set<std::pair<double, double>>{{1, 1}, {10, 1}, {10, 10}, {1, 10}}));
  // Coordinates are 40 plotter units to the millimetre, so the stroke to 80,40 ends at (2, 1). Had
  // the pen stayed at the last vertex 40,400, the line would start at (1, 10) instead.
  EXPECT_EQ(drawn_lines(), (std::vector<std::vector<double>>{{1, 1, 2, 1}})) << "the pen is back where PM0 found it";
  EXPECT_EQ(curves(), 0) << "polygon mode draws no strokes";
}

TEST_F(PlotPolygonTest, PolygonsAreKeptOrDroppedWhenClosed) {
  // Appended to each case so that the plot draws something even where no plane is expected. It
  // lies inside the 0-400 window that two of the cases set.
  const std::string stroke = "PU40,40;PD80,40;PU;";
  struct Case {
    const char* what;
    std::string bytes;
    int32_t planes;
  } cases[] = {
      {"FP1 fills at once", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;FP1;", 1},
      {"a line drawn in polygon mode is dropped", "PU0,0;PM0;PD400,0;PM2;FP;", 0},
      {"a polygon wholly outside the window is dropped",
       "IW0,0,400,400;PU800,800;PM0;PD1200,800,1200,1200,800,1200;PM2;FP;", 0},
      {"without a window nothing is dropped", "PU800,800;PM0;PD1200,800,1200,1200,800,1200;PM2;FP;", 1},
      {"a polygon partly inside the window is kept",
       "IW0,0,400,400;PU200,200;PM0;PD1200,200,1200,1200,200,1200;PM2;FP;", 1},
      {"polygon mode without FP fills nothing", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;", 0},
      {"two FP fill twice", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;FP;FP;", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("polygons.plt", c.bytes + stroke), 0);
    // In the last case the second FP gives a second plane because FP leaves the polygon in its
    // list; LongPolygonsGrowTheirEdgeArrays relies on that too when it reads the list after FP.
    EXPECT_EQ(planes(), c.planes);
  }
}

TEST_F(PlotPolygonTest, PmOneDirectlyBeforePmLeavesTheSubpathOpen) {
  // PM1 closing puts the pen back at the subpath's first point, where the
  // next PM0 starts its polygon and PM2 leaves the pen; PM1 directly before
  // PM leaves the pen at the last vertex.
  struct Case {
    const char* what;
    std::string between;
    // Where the second polygon starts, in millimetres: the last vertex 0,400 gives (0, 10) if PM1
    // left the subpath open, the first point gives (0, 0) if it closed it.
    std::pair<double, double> first;
  } cases[] = {
      {"PM1 then PM0: the pen stays at the last vertex", "PM1;PM0;", {0, 10}},
      {"PM1 twice before PM0: neither closes", "PM1;PM1;PM0;", {0, 10}},
      {"PM1 before another command closes", "PM1;PU;PM0;", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("pm1.plt", "PU0,0;PM0;PD400,0,400,400,0,400;" + c.between + "PD800,800,800,0;PM2;FP;PU;PD40,40;PU;"),
              0);
    ASSERT_EQ(planes(), 1);
    const auto points = plane_points(1);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), c.first) << "the pen at the second PM0";
    // Three points only: the second PM0 starts afresh, so (10, 0) and (10, 10) of the first
    // polygon must not turn up in the plane.
    EXPECT_EQ(as_set(points), (std::set<std::pair<double, double>>{c.first, {20, 20}, {20, 0}}));
    EXPECT_EQ(drawn_lines(), (std::vector<std::vector<double>>{{c.first.first, c.first.second, 1, 1}}))
        << "PM2 leaves the pen where the second PM0 found it";
  }
}

TEST_F(PlotPolygonTest, PmZeroWithThePenDownKeepsTheStrokeBeforeIt) {
  struct Case {
    const char* what;
    std::string before;
    // What must be drawn besides the fill. A stroke of one segment becomes a line and a longer one
    // a curve, so a case fills one of the two lists and leaves the other empty.
    std::vector<std::vector<double>> lines;
    std::vector<std::vector<std::vector<double>>> curves;
  } cases[] = {
      {"one segment: a line", "PU0,0;PD400,0;", {{0, 0, 10, 0}}, {}},
      {"two segments: a polyline", "PU0,0;PD400,0,400,400;", {}, {{{0, 0}, {10, 0}, {10, 10}}}},
      {"the pen up: nothing before polygon mode", "PU0,0;PD400,0;PU400,400;", {{0, 0, 10, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The polygon starts where the stroke ended: (10, 0) in the first case, (10, 10) in the other
    // two. In the third case PU had already ended the stroke before PM0.
    ASSERT_EQ(open("pm0.plt", c.before + "PM0;PD800,400,800,800;PM2;FP;PU;"), 0);
    EXPECT_EQ(drawn_lines(), c.lines);
    ASSERT_EQ(curves(), int32_t(c.curves.size()));
    // Curves are numbered from 1, hence i + 1. The count is asserted first so that no curve is
    // read that does not exist.
    for (size_t i = 0; i < c.curves.size(); ++i) EXPECT_EQ(curve_xy(int32_t(i + 1)), c.curves[i]);
    EXPECT_EQ(planes(), 1) << "the polygon is filled as well";
  }
}

TEST_F(PlotPolygonTest, SubpathsBecomeLoopsOfOnePlane) {
  ASSERT_EQ(open("hole.plt",
                 "PU0,0;PM0;PD800,0,800,800,0,800,0,0;PM1;PU200,200;PD600,200,600,600,200,600,200,200;PM2;FP;PU;"),
            0);
  ASSERT_EQ(planes(), 1);
  const std::vector<int32_t> words = plane_words(1);
  // The vertex list is one sequence for both loops, so a hole costs two marks: one before its
  // points and one on the return to the outer loop.
  EXPECT_EQ(std::count(words.begin(), words.end(), kHatchLoopMark), 2) << "into the hole and back out";
  EXPECT_EQ(as_set(plane_points(1)), (std::set<std::pair<double, double>>{
                                         {0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}}));
}

TEST_F(PlotPolygonTest, EpDrawsThePenDownEdges) {
  struct Case {
    const char* what;
    std::string bytes;
    // Lines and curves are listed apart, as a pen-down stretch of one edge is a line and a longer
    // one a polyline. In the first case the closing edge added by PM2 is drawn as well, giving
    // five vertices from four corners.
    std::vector<std::vector<double>> lines;
    std::vector<std::vector<std::vector<double>>> curves;
    int32_t planes;
  } cases[] = {
      {"all pen down: one polyline round to the first point", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;EP;PU;",
       {},
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
       0},
      {"pen up and down in turn: one line per pen-down stretch",
       "PU0,0;PM0;PD400,0;PU400,400;PD0,400;PU0,0;PM2;EP;PU;",
       {{0, 0, 10, 0}, {10, 10, 0, 10}},
       {},
       0},
      {"no pen-down edge: nothing", "PU0,0;PM0;PU400,0,400,400,0,400;PM2;EP;PU40,40;PD80,40;PU;",
       {{1, 1, 2, 1}},
       {},
       0},
      {"EP before FP: a solid fill drops the outline", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;EP;FP;PU;", {}, {}, 1},
      {"FP then EP: the fill and the outline", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;FP;EP;PU;",
       {},
       {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("outline.plt", c.bytes), 0);
    EXPECT_EQ(drawn_lines(), c.lines);
    ASSERT_EQ(curves(), int32_t(c.curves.size()));
    for (size_t i = 0; i < c.curves.size(); ++i) EXPECT_EQ(curve_xy(int32_t(i + 1)), c.curves[i]);
    // The order of the commands decides the result: EP then FP leaves the plane alone, while FP
    // then EP leaves both the plane and its outline.
    EXPECT_EQ(planes(), c.planes);
  }
  // EP empties both lists.
  ASSERT_EQ(open("emptied.plt", "PU0,0;PM0;PD400,0,400,400,0,400;PM2;EP;PU;"), 0);
  // The lists are read after the whole plot has been read. After FP alone the fill list would
  // still hold its polygon.
  EXPECT_EQ(plot_polygon_count(0), 0);
  EXPECT_EQ(plot_polygon_count(1), 0);
}

TEST_F(PlotPolygonTest, RectanglesFillWithoutOutlineOrMove) {
  struct Case {
    const char* what;
    std::string bytes;
    // RA takes the opposite corner as a position, RR as an offset from the pen. From the pen at
    // (1, 1), 400,400 therefore gives (10, 10) for RA and (11, 11) for RR.
    std::set<std::pair<double, double>> corners;
    std::vector<std::vector<double>> lines;
  } cases[] = {
      {"RA", "PU40,40;RA400,400;PD80,40;PU;", {{1, 1}, {1, 10}, {10, 10}, {10, 1}}, {{1, 1, 2, 1}}},
      {"RR", "PU40,40;RR400,400;PD80,40;PU;", {{1, 1}, {1, 11}, {11, 11}, {11, 1}}, {{1, 1, 2, 1}}},
      {"RA with the pen down: the next PD draws on from the pen", "PU0,0;PD40,40;RA400,400;PD80,40;PU;",
       {{1, 1}, {1, 10}, {10, 10}, {10, 1}}, {{0, 0, 1, 1}, {1, 1, 2, 1}}},
      {"RA ends polygon mode", "PU40,40;PM0;PD400,40;RA800,400;PD80,40;PU;",
       {{10, 1}, {10, 10}, {20, 10}, {20, 1}}, {{10, 1, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("rect.plt", c.bytes), 0);
    ASSERT_EQ(planes(), 1);
    EXPECT_EQ(as_set(plane_points(1)), c.corners);
    // The lines show that the rectangle did not move the pen. With the pen down it also splits the
    // stroke, giving two lines and no polyline. In the last case the pen stands at (10, 1), the
    // end of the polygon-mode move, and the next line starts there.
    EXPECT_EQ(drawn_lines(), c.lines);
    EXPECT_EQ(curves(), 0);
  }
}

TEST_F(PlotPolygonTest, WhiteFillsFollowTheSettings) {
  const std::string square = "PU0,0;PM0;PD400,0,400,400,0,400;PM2;FP;PU40,40;PD80,40;PU;";
  struct Case {
    const char* key;
    const char* value;
    // Commands put before the square. Empty leaves the pen's colour unset by the plot, which the
    // cases treat differently from a white or black set by PC.
    std::string colour;
    int32_t planes, fill_option;  // 1 solid, 12 level 0
  } cases[] = {
      {"KeepWhiteSurface", "1", "", 1, 1},
      {"KeepWhiteSurface", "0", "", 1, 12},
      {"KeepWhiteSurface", "0", "PC1,0,0,0;", 1, 1},
      {"TransWhiteFill", "1", "PC1,255,255,255;", 1, 1},
      {"TransWhiteFill", "0", "PC1,255,255,255;", 0, 0},
      {"TransWhiteFill", "0", "", 1, 1},
  };
  const std::string ini = tmp_.file("work/hpgl.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value + " " + c.colour);
    // Starts each case from an ini file that holds its own key alone, so that KeepWhiteSurface is
    // not still set when TransWhiteFill is tried.
    std::remove(ini.c_str());
    write_ini(ini, "Settings", c.key, c.value);
    // Both settings objects go back to their defaults before the plot is opened, so that values
    // from the previous case do not decide this one.
    plot_settings = PlotSettings{};
    plot_import_settings() = PlotImportSettings{};
    ASSERT_EQ(open("white.plt", c.colour + square), 0);
    ASSERT_EQ(planes(), c.planes);
    // Where no plane is expected there is no record to read, and the fill_option of that case is
    // not compared.
    if (c.planes > 0) {
      int32_t word = plane_record(1).word(plane_word::kFill), low = 0, high = 0;
      // The fill word packs two halves; the fill option is the low one.
      BREAKF(word, low, high);
      EXPECT_EQ(low, c.fill_option);
    }
  }
  // The fixture's TearDown above resets plot_settings only, so the last case's import settings are
  // cleared here.
  plot_import_settings() = PlotImportSettings{};
}

TEST_F(PlotPolygonTest, LongPolygonsGrowTheirEdgeArrays) {
  // 40 edges pass the first capacity of 32 by one growth; 900 go far beyond it.
  for (int32_t sides : {40, 900}) {
    SCOPED_TRACE(sides);
    std::string bytes = "PU0,0;PM0;PD";
    for (int32_t i = 1; i < sides; ++i) {
      // A zigzag along x and back along a straight top.
      if (i > 1) bytes += ",";
      // With 40 sides, i runs from 1 to 39: 38 zigzag points (1, 1), (2, 0) up to (38, 0), then
      // (0, 10). With the start (0, 0) that makes 40 distinct points, which the set size below
      // depends on.
      bytes += i < sides - 1 ? std::to_string(i * 40) + "," + std::to_string((i % 2) * 40) : "0,400";
    }
    bytes += ";PM2;FP;PU;";
    ASSERT_EQ(open("long.plt", bytes), 0);
    ASSERT_EQ(planes(), 1);
    EXPECT_EQ(as_set(plane_points(1)).size(), size_t(sides)) << "every point on the boundary";
    ASSERT_EQ(plot_polygon_count(0), 1);
    // One edge per vertex, the closing edge from PM2 included.
    EXPECT_EQ(plot_polygon_edge_count(0, 0), sides);
    if (sides == 40) {
      EXPECT_EQ(plot_polygon_edge_capacity(0, 0), 96) << "32, then 64 more";
    }
  }
}

// While alive, every allocation of exactly `size` bytes fails and is
// counted; the others go to the C library.
class ScopedSizeFailure {
 public:
  // The hook is a plain function without an object, so the size and the count are static. Only one
  // instance may be alive at a time, as a second would overwrite the size the first one waits for.
  explicit ScopedSizeFailure(size_t size) : old_(set_raw_realloc(&fail_size)) {
    failing() = size;
    failed() = 0;
  }
  // Puts back the allocator that was in force before, so failures end with the scope even when an
  // ASSERT leaves it early.
  ~ScopedSizeFailure() { set_raw_realloc(old_); }
  ScopedSizeFailure(const ScopedSizeFailure&) = delete;
  ScopedSizeFailure& operator=(const ScopedSizeFailure&) = delete;
  static int32_t& failed() {
    static int32_t n = 0;
    return n;
  }

 private:
  static size_t& failing() {
    static size_t size = 0;
    return size;
  }
  static void* fail_size(void* block, size_t size) {
    if (size == failing()) {
      ++failed();
      // The old block is left untouched, as with a failed realloc, so the caller still owns it and
      // its contents.
      return nullptr;
    }
    return std::realloc(block, size);
  }
  RawRealloc old_;
};

TEST_F(PlotPolygonTest, WhatCannotBeRecordedIsLeftOutAndReadingGoesOn) {
  struct Case {
    const char* what;
    std::string polygons;
    size_t failing;  // the bytes of the allocation that fails
    std::set<std::pair<double, double>> points;
  };
  std::vector<Case> cases;
  {
    // A zigzag of 40 edges: its edge array of 32 entries (16 bytes each)
    // cannot grow to 96, so the points after the 32nd are not recorded.
    Case c{"an edge array that cannot grow", "PU0,0;PM0;PD", 96 * 16, {}};
    // Points (1, 1), (2, 0) up to (39, 1) after the start (0, 0), with PM2 adding the fortieth
    // edge back to the start.
    for (int32_t i = 1; i < 40; ++i)
      c.polygons += (i > 1 ? "," : "") + std::to_string(i * 40) + "," + std::to_string((i % 2) * 40);
    c.polygons += ";";
    // The 32 entries that fit give the points (0, 0), (1, 1) up to (31, 1).
    for (int32_t i = 0; i < 32; ++i) c.points.insert({i, (i % 2) * 1.0});
    cases.push_back(c);
  }
  {
    // Nine unit squares as subpaths: the record list of 8 polygons (48 bytes
    // each) cannot grow to 16, so the ninth square is not recorded, nor added
    // to the eighth.
    Case c{"a subpath whose record cannot be made", "PU0,0;PM0;", 16 * 48, {}};
    for (int32_t k = 0; k < 9; ++k) {
      // Square k spans 2k to 2k + 1 mm with a gap of 1 mm to the next, so no corners coincide. The
      // ninth would add points at x = 16 and 17, which are not expected.
      const int32_t x = 80 * k;
      c.polygons += "PU" + std::to_string(x) + ",0;PD" + std::to_string(x + 40) + ",0," + std::to_string(x + 40) +
                    ",40," + std::to_string(x) + ",40;PM1;PU;";
      if (k < 8)
        for (double dx : {0.0, 1.0})
          for (double y : {0.0, 1.0}) c.points.insert({2 * k + dx, y});
    }
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The failure covers only the reading of the plot; the checks after the block run with the
      // normal allocator.
      ScopedSizeFailure fail(c.failing);
      ASSERT_EQ(open("short.plt", c.polygons + "PM2;FP;PU40,40;PD80,40;PU;"), 0);
      // Shows that the failing size was really requested. If the growth steps or entry sizes
      // change, the test stops here instead of passing without a failed allocation.
      ASSERT_GT(ScopedSizeFailure::failed(), 0) << "the allocation was asked for";
    }
    ASSERT_EQ(planes(), 1);
    EXPECT_EQ(as_set(plane_points(1)), c.points) << "the recorded points only";
    EXPECT_EQ(drawn_lines(), (std::vector<std::vector<double>>{{1, 1, 2, 1}})) << "the stroke after the polygons";
  }
}

TEST_F(PlotPolygonTest, TheCorpusPlotsFillTheirPolygons) {
  for (const char* name : {"ezdxf__BF_ISO.plt", "ezdxf__GB01_Stahlbau.plt", "ezdxf__HSG_ISO.plt",
                           "ezdxf__PLOTFILE.plt"}) {
    SCOPED_TRACE(name);
    // These files are opened directly and not through open(), so the session and the recorded
    // dialogs are reset here, and the message check below concerns this file alone.
    session_list = SessionList{};
    reset_fake_dialogs();
    ASSERT_EQ(open_document_file(corpus_file(std::string("hpgl/") + name)), 0);
    EXPECT_TRUE(message_window_texts().empty());
    EXPECT_GT(planes(), 10);
    EXPECT_GT(lines() + curves(), 100);
  }
}

// An arc between PM 0 and PM 2 is an edge of the polygon: the D shape keeps
// its round side instead of closing straight across.
TEST_F(PlotPolygonTest, ArcsInsidePolygonModeAreEdgesOfThePolygon) {
  struct Case {
    const char* what;
    // Each arc runs from (0, 100) mm about the centre (0, 50) by -180 degrees through (50, 50) to
    // (0, 0). AR gives that centre as an offset from the pen: 4000 - 2000 = 2000 units, or 50 mm.
    std::string bytes;
  } cases[] = {
      {"AA", "PU0,0;PM0;PD0,4000;AA0,2000,-180;PM2;FP;"},
      {"AR", "PU0,0;PM0;PD0,4000;AR0,-2000,-180;PM2;FP;"},
      {"AA with the pen up", "PU0,0;PM0;PU0,4000;AA0,2000,-180;PM2;FP;"},
      {"AA as a hole of a square, filled even-odd",
       "PU-1000,-1000;PM0;PD3000,-1000,3000,5000,-1000,5000,-1000,-1000;PM1;PU0,0;PD0,4000;AA0,2000,-180;PM2;FP;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("d.plt", c.bytes), 0);
    ASSERT_EQ(planes(), 1);
    const auto points = plane_points(1);
    int32_t round = 0;
    double right = 0;
    for (const auto& [x, y] : points) {
      const double r = std::hypot(x, y - 50);
      // Picks the points of the round side. The arc's ends on x = 0 are not needed, and the outer
      // square of the last case has its corners at x = -25 and 75, outside this range.
      if (x > 0 && x <= 50 + 1e-9 && y >= 0 && y <= 100) {
        EXPECT_NEAR(r, 50, 1e-9) << "(" << x << ", " << y << ") off the arc";
        ++round;
        right = std::max(right, x);
      }
    }
    EXPECT_GE(round, 20) << "the arc's chords are edges";
    // Reaching x = 50 at radius 50 takes a vertex at (50, 50), halfway round the arc.
    EXPECT_NEAR(right, 50, 1e-9) << "the round side reaches out to the radius";
  }
}

// An explicit input window cuts fills and outlines as it cuts strokes: only
// what lies inside it is filled or drawn (corners worked by hand: the window
// 1000-3000 plotter units is 25-75 mm).
TEST_F(PlotPolygonTest, FillsAndOutlinesAreCutAtAnExplicitWindow) {
  using Points = std::set<std::pair<double, double>>;
  struct Case {
    const char* what;
    std::string bytes;
    Points corners;
  } cases[] = {
      {"a square over the window", "PU0,0;PM0;PD4000,0,4000,4000,0,4000;PM2;FP;",
       {{25, 25}, {75, 25}, {75, 75}, {25, 75}}},
      {"a triangle through it", "PU2000,0;PM0;PD4000,4000,0,4000;PM2;FP;",
       {{37.5, 25}, {62.5, 25}, {75, 50}, {75, 75}, {25, 75}, {25, 50}}},
      {"a square inside it is left as it is", "PU1500,1500;PM0;PD2500,1500,2500,2500,1500,2500;PM2;FP;",
       {{37.5, 37.5}, {62.5, 37.5}, {62.5, 62.5}, {37.5, 62.5}}},
      {"RA over a corner", "PU0,0;RA2000,2000;", {{25, 25}, {50, 25}, {50, 50}, {25, 50}}},
      {"RR over the whole window", "PU0,0;RR4000,4000;", {{25, 25}, {75, 25}, {75, 75}, {25, 75}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("window.plt", "IW1000,1000,3000,3000;" + c.bytes), 0);
    ASSERT_EQ(planes(), 1);
    // The triangle has corners (50, 0), (100, 100) and (0, 100) mm. Its right side follows x = 50
    // + y / 2, so it enters at (62.5, 25) and leaves at (75, 50); the left side mirrors it, and
    // the window's two upper corners complete the six points.
    EXPECT_EQ(as_set(plane_points(1)), c.corners);
  }
  // The rectangle ends at 20 mm, short of the window's 25 mm edge. The stroke from 1500 to 2000
  // units lies inside and gives the plot something to draw.
  ASSERT_EQ(open("window.plt", "IW1000,1000,3000,3000;PU0,0;RA800,800;PU1500,1500;PD2000,2000;PU;"), 0);
  EXPECT_EQ(planes(), 0) << "a rectangle wholly outside fills nothing";
  // The outline of the triangle: only its pieces inside the window.
  ASSERT_EQ(open("edges.plt", "IW1000,1000,3000,3000;PU2000,0;PM0;PD4000,4000,0,4000;PM2;EP;"), 0);
  // Counts curve vertices; drawn lines are added at the end. Two lines, or one curve of two
  // vertices, reach the limit of 2, so the check does not depend on which form the pieces take.
  int32_t pieces = 0;
  for (int32_t n = 1; n <= curves(); ++n)
    for (const auto& xy : curve_xy(n)) {
      ++pieces;
      EXPECT_GE(xy[0], 25 - 1e-9);
      EXPECT_LE(xy[0], 75 + 1e-9);
      EXPECT_GE(xy[1], 25 - 1e-9);
      EXPECT_LE(xy[1], 75 + 1e-9);
    }
  for (const auto& l : drawn_lines())
    for (double v : l) {
      // The window has the same limits in x and y, so all four values of a line are checked alike.
      // The tolerance allows for rounding at the cut.
      EXPECT_GE(v, 25 - 1e-9);
      EXPECT_LE(v, 75 + 1e-9);
    }
  EXPECT_GE(pieces + int32_t(drawn_lines().size()), 2) << "the two slanted sides cross the window";
}

}  // namespace
