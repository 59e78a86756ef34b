/*
 * Exercises the polygon module from its setters through the boolean run to the device buffer, and
 * its helpers for extents, spikes, copying, text and trace. The engine entries share the global
 * poly_subject, poly_clip_area and poly_result, so those tests follow a fixed order: set the
 * inputs, run the operation, then close, merge and read the result. The helper tests build a local
 * polygon with single() and release it with poly_free. The fake device and page records stand in
 * for the drawing target and are reset between uses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/fakes/graphics_fakes_polygon.h"
#include "geometry/fakes/print_fakes_page.h"
#include "geometry/polygon_records.h"
#include "geometry/polygon_sweep.h"
#include "runtime/testing/trace_capture.h"

// Vertex comparison and printing for the expectations below (found by argument
// lookup, so they live beside poly_vertex in the global namespace).
bool operator==(const poly_vertex& a, const poly_vertex& b) { return a.x == b.x && a.y == b.y; }
void PrintTo(const poly_vertex& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

namespace {

// The polygons and the fakes are process-wide, so each test starts from cleared ones and frees its
// own on the way out; otherwise a result from one test would reach the next.
class PolygonModule : public ::testing::Test {
 protected:
  void SetUp() override {
    poly_clear();
    fake_polygon_device_reset();
    fake_print_page = {};
  }
  void TearDown() override { poly_clear(); }

  // Clip rectangle and subject as the engine callers set them.
  void set_inputs(double x1, double y1, double x2, double y2, std::vector<double> pairs) {
    // The clip setter doesn't free the polygon it replaces, so without this clear a second call in
    // one test would leak the first rectangle.
    poly_clear();
    poly_set_clip_rect(x1, y1, x2, y2);
    // Two doubles make a point: the eight values of a square give n = 4.
    int32_t n = static_cast<int32_t>(pairs.size() / 2);
    // pairs is destroyed when this returns and the operation runs later, so the subject must own a
    // copy of the points.
    poly_set_subject_pts(pairs.data(), n);
  }
};

std::vector<poly_vertex> vertices_of(const poly_contour& c) {
  return std::vector<poly_vertex>(c.vertex, c.vertex + c.num_vertices);
}

// Builds a one-contour polygon whose arrays come from the module's allocators, so that poly_free
// can release it. The record has no destructor: the caller must free it, and copying the struct
// shares the arrays.
poly_polygon single(std::vector<poly_vertex> vertices) {
  poly_polygon p;
  p.num_contours = 1;
  p.num_active_contours = 1;
  p.contour = poly_alloc_contours(1);
  p.contour[0].num_vertices = static_cast<int32_t>(vertices.size());
  p.contour[0].vertex = poly_alloc_vertices(p.contour[0].num_vertices);
  for (size_t i = 0; i < vertices.size(); ++i) p.contour[0].vertex[i] = vertices[i];
  return p;
}

// The text a function writes to a stream.
template <typename Write>
std::string written(Write write) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&buffer, &size);
  write(f);
  // open_memstream sets buffer and size reliably only after a flush or close, so the stream is
  // closed before the text is read.
  std::fclose(f);
  std::string text(buffer, size);
  // The stream's buffer is allocated with malloc and belongs to the caller once the stream is
  // closed.
  std::free(buffer);
  return text;
}

}  // namespace

TEST_F(PolygonModule, SettersBuildOneActiveContour) {
  // The entry takes its arguments by non-const reference, so literals can't be passed directly.
  double x1 = 0, y1 = 0, x2 = 2, y2 = 1;
  poly_set_clip_rect(x1, y1, x2, y2);
  ASSERT_EQ(poly_clip_area.num_contours, 1);
  EXPECT_EQ(poly_clip_area.num_active_contours, 1);
  const poly_contour& c = poly_clip_area.contour[0];
  EXPECT_EQ(vertices_of(c), (std::vector<poly_vertex>{{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
  EXPECT_EQ(c.flg_is_hole, 0);
  EXPECT_EQ(c.idx_parent, -1);
  EXPECT_EQ(c.istatus, 1);
  EXPECT_EQ(c.flg_have_minmax, 0);

  // The 9 in each triple is a z value that must not turn up among the vertices.
  double triples[] = {1, 2, 9, 3, 4, 9, 5, 6, 9};
  int32_t n = 3;
  poly_set_subject_xy(triples, n);
  EXPECT_EQ(poly_subject.num_active_contours, 1);
  EXPECT_EQ(vertices_of(poly_subject.contour[0]), (std::vector<poly_vertex>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(PolygonModule, RunOpFillsTheDeviceBufferOnlyForIntersections) {
  const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
  set_inputs(5, 5, 20, 20, square);
  int32_t op = kPolyDifference;
  // Cutting the corner from (5, 5) to (10, 10) out of the square leaves a single L-shaped contour.
  EXPECT_EQ(poly_run_op(op), 1);
  EXPECT_EQ(fake_polygon_device.point_count, -1);  // untouched

  // The rectangle from 50 to 60 misses the square from 0 to 10, so the overlap pre-test marks both
  // contours, no edges are built and the result is empty.
  set_inputs(50, 50, 60, 60, square);
  op = kPolyIntersection;
  EXPECT_EQ(poly_run_op(op), 0);
  EXPECT_EQ(fake_polygon_device.point_count, -1);

  fake_polygon_device.scale = 2;
  fake_polygon_device.vport_left = 100;
  fake_polygon_device.vport_top = 10;
  fake_polygon_device.vport_height = 50;
  set_inputs(5, 5, 20, 20, square);
  EXPECT_EQ(poly_run_op(op), 1);
  EXPECT_EQ(fake_polygon_device.polygon_count, 1);
  EXPECT_EQ(fake_polygon_device.polygon_counts[0], 4);
  ASSERT_EQ(fake_polygon_device.point_count, 4);
  // Result (10, 5), (5, 5), (5, 10), (10, 10): pixels doubled, then device x =
  // left + x and device y = top + height - y - 1.
  const std::vector<int32_t> expected = {120, 49, 110, 49, 110, 39, 120, 39};
  // Each point takes two integers, so four points fill the first eight. For (10, 5), doubling
  // gives (20, 10), hence x = 100 + 20 = 120 and y = 10 + 50 - 10 - 1 = 49.
  EXPECT_EQ(std::vector<int32_t>(fake_polygon_device.points.begin(), fake_polygon_device.points.begin() + 8),
            expected);

  // While printing: x shifted by the page offset, y measured down the page.
  fake_polygon_device_reset();
  fake_polygon_device.printing = 1;
  fake_print_page = {7, 1000};
  set_inputs(5, 5, 20, 20, square);
  poly_run_op(op);
  // The first vertex is again (10, 5), now at scale 1: x = 7 + 10 = 17 and y = 1000 - 5 = 995,
  // without the extra 1 that the viewport formula takes off.
  EXPECT_EQ(fake_polygon_device.points[0], 17);
  EXPECT_EQ(fake_polygon_device.points[1], 995);
}

TEST_F(PolygonModule, ResultToDeviceKeepsWithinTheBuffer) {
  // Three contours: the count table holds two, so the third is left out.
  poly_polygon three;
  three.num_contours = 3;
  three.contour = poly_alloc_contours(3);
  for (int i = 0; i < 3; ++i) {
    three.contour[i].num_vertices = 3;
    three.contour[i].vertex = poly_alloc_vertices(3);
    for (int j = 0; j < 3; ++j) three.contour[i].vertex[j] = {double(10 * i + j), double(j)};
  }
  // The struct copy hands the arrays over to poly_result, which TearDown frees; freeing three as
  // well would release them twice.
  poly_result = three;
  // Room for 100 points but only two counts: the nine points would fit, so the count table is what
  // sets the limit.
  fake_polygon_device_reset(100, 2);
  {
    ScopedTraceCapture trace;
    poly_result_to_device();
    EXPECT_NE(trace.take().find("poly_result_to_device"), std::string::npos);
  }
  EXPECT_EQ(fake_polygon_device.polygon_count, 2);
  EXPECT_EQ(fake_polygon_device.point_count, 6);

  // Room for 7 points: the third contour does not fit whole, so it is left out.
  fake_polygon_device_reset(7, 64);
  poly_result_to_device();
  EXPECT_EQ(fake_polygon_device.polygon_count, 2);
  EXPECT_EQ(fake_polygon_device.point_count, 6);
  // Six points use indexes 0 to 11. The fill value still in 12 and 13 shows that no part of the
  // third contour was written.
  EXPECT_EQ(fake_polygon_device.points[12], -7);  // the seventh point stays free
  EXPECT_EQ(fake_polygon_device.points[13], -7);
}

TEST_F(PolygonModule, CloseMergeAndReadResult) {
  // Square minus an inner box: a hole and an external contour.
  set_inputs(4, 4, 6, 6, {0, 0, 10, 0, 10, 10, 0, 10});
  int32_t op = kPolyDifference;
  ASSERT_EQ(poly_run_op(op), 2);
  // The sweep lists the most recently started contour first. The outer starts at y = 0 and the
  // hole at y = 4, so the hole is contour 0.
  ASSERT_EQ(poly_result.contour[0].flg_is_hole, 1);
  poly_close_result();
  EXPECT_EQ(poly_result.contour[0].num_vertices, 5);
  EXPECT_EQ(poly_result.contour[1].num_vertices, 5);
  // Merging comes after closing because the joined path needs both rings closed: 5 outer vertices,
  // 5 hole vertices and 1 to return make the 11 read below.
  EXPECT_EQ(poly_merge_result(), 1);
  // The count stays 2 although contour 1 has been emptied, so a caller must go by the merge's
  // return value and not by num_contours.
  EXPECT_EQ(poly_result.num_contours, 2);
  EXPECT_EQ(poly_result.contour[1].vertex, nullptr);
  // Outer closed, bridge to the hole, hole closed, back to the outer's start.
  const std::vector<poly_vertex> joined = {{10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {6, 6},
                                           {4, 6},  {4, 4}, {6, 4},  {6, 6},   {10, 0}};
  EXPECT_EQ(vertices_of(poly_result.contour[0]), joined);

  // Space for 20 triples, filled with -1 so that any slot left unwritten can be recognised.
  std::vector<double> points(3 * 20, -1.0);
  int32_t k = 0, room = 20, n = -1;
  poly_get_result_contour(k, points.data(), room, n);
  ASSERT_EQ(n, 11);
  EXPECT_EQ(points[0], 10);
  EXPECT_EQ(points[1], 0);
  EXPECT_EQ(points[2], -1.0);  // z untouched
  EXPECT_EQ(points[3 * 10], 10);

  // Too small an array, a freed contour or an index out of range copy nothing.
  std::vector<double> small(3 * 4, -1.0);
  room = 4;
  {
    ScopedTraceCapture trace;
    poly_get_result_contour(k, small.data(), room, n);
    EXPECT_NE(trace.take().find("room for 4"), std::string::npos);
  }
  EXPECT_EQ(n, 0);
  EXPECT_EQ(small[0], -1.0);
  // Index 1 is the contour emptied by the merge, 2 is just past the end and -1 is below the range.
  for (int32_t bad : {1, 2, -1}) {
    k = bad;
    room = 20;
    poly_get_result_contour(k, points.data(), room, n);
    EXPECT_EQ(n, 0) << bad;
  }
}

TEST_F(PolygonModule, MergeLeavesOtherCountsAlone) {
  EXPECT_EQ(poly_merge_result(), 0);
  set_inputs(0, 0, 1, 1, {5, 5, 6, 5, 6, 6, 5, 6});
  int32_t op = kPolyUnion;
  ASSERT_EQ(poly_run_op(op), 2);  // two externals
  // Neither contour is a hole, so there is nothing to join and both remain for the caller to read.
  EXPECT_EQ(poly_merge_result(), 2);
  EXPECT_EQ(poly_result.contour[1].num_vertices, 4);
  set_inputs(0, 0, 1, 1, {0, 0, 10, 0, 10, 10, 0, 10});
  op = kPolyIntersection;
  ASSERT_EQ(poly_run_op(op), 1);
  EXPECT_EQ(poly_merge_result(), 1);
  EXPECT_EQ(poly_result.contour[0].num_vertices, 4);

  // Hole listed second: contour 0 (the outer) takes the joined vertices.
  poly_free(poly_result);
  poly_result.num_contours = 2;
  poly_result.contour = poly_alloc_contours(2);
  // Both rings already repeat their first vertex, as poly_close_result would leave them, so the
  // join gives 4 + 4 + 1 = 9 vertices.
  const std::vector<poly_vertex> outer = {{0, 0}, {0, 9}, {9, 9}, {0, 0}};
  const std::vector<poly_vertex> hole = {{1, 1}, {2, 2}, {1, 2}, {1, 1}};
  for (int i = 0; i < 2; ++i) {
    const auto& v = i ? hole : outer;
    // The index doubles as the flag: 0 marks the external contour and 1 the hole.
    poly_result.contour[i].flg_is_hole = i;
    poly_result.contour[i].num_vertices = 4;
    poly_result.contour[i].vertex = poly_alloc_vertices(4);
    std::copy(v.begin(), v.end(), poly_result.contour[i].vertex);
  }
  EXPECT_EQ(poly_merge_result(), 1);
  EXPECT_EQ(vertices_of(poly_result.contour[0]),
            (std::vector<poly_vertex>{{0, 0}, {0, 9}, {9, 9}, {0, 0}, {1, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 0}}));
}

TEST_F(PolygonModule, Extents) {
  poly_polygon p = single({{1, 5}, {-2, 3}, {4, -1}});
  p.num_contours = 2;  // a second, empty contour
  poly_contour* contours = poly_alloc_contours(2);
  // The record copy takes over the vertex pointer. Deleting the old array next frees only the
  // records, so the vertices stay valid and have one owner.
  contours[0] = p.contour[0];
  delete[] p.contour;
  p.contour = contours;
  poly_compute_extents(p);
  EXPECT_EQ(p.contour[0].flg_have_minmax, 1);
  EXPECT_EQ(p.contour[0].extents.xmin, -2);
  EXPECT_EQ(p.contour[0].extents.ymin, -1);
  EXPECT_EQ(p.contour[0].extents.xmax, 4);
  EXPECT_EQ(p.contour[0].extents.ymax, 5);
  EXPECT_GT(p.contour[1].extents.xmin, p.contour[1].extents.xmax);  // no vertices
  // Code that moves a vertex must also clear flg_have_minmax; here the flag stays set, so xmax
  // remains 4 and not 100.
  p.contour[0].vertex[0].x = 100;  // extents already valid: not recomputed
  poly_compute_extents(p);
  EXPECT_EQ(p.contour[0].extents.xmax, 4);
  poly_free(p);
  EXPECT_EQ(p.num_contours, 0);
  // The -1 means not counted. poly_clip builds edges only for counts above 0, so a freed polygon
  // contributes none.
  EXPECT_EQ(p.num_active_contours, -1);
}

TEST_F(PolygonModule, SpikeRemoval) {
  struct Case {
    std::vector<poly_vertex> in;
    std::vector<poly_vertex> out;
    int32_t istatus;
  };
  // In the first case the path runs from x = 1 out to 2 and back to 0, so (2, 0) is a tip; in the
  // second it keeps its direction, so the collinear point stays. In the last, dropping the tips
  // would leave fewer than three vertices, so the contour keeps them all and its status becomes
  // kPolyDropped, which the sweep skips.
  const std::vector<Case> cases = {
      {{{1, 0}, {2, 0}, {0, 0}, {0, 1}}, {{1, 0}, {0, 0}, {0, 1}}, 1},         // spike tip dropped
      {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 1},  // straight run kept
      {{{0, 0}, {1, 1}, {1, 1}, {0, 1}}, {{0, 0}, {1, 1}, {0, 1}}, 1},          // repeated vertex
      {{{0, 0}, {2, 0}, {1, 0}, {3, 0}}, {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, 2},  // too few left
  };
  for (const Case& c : cases) {
    poly_polygon p = single(c.in);
    p.contour[0].num_holes = 1;
    // Allocated with new[], as poly_free expects; the entry must survive the rewriting of the
    // vertices.
    p.contour[0].idx_holes = new int32_t[1]{5};
    poly_remove_spikes(p);
    EXPECT_EQ(vertices_of(p.contour[0]), c.out);
    EXPECT_EQ(p.contour[0].istatus, c.istatus);
    EXPECT_EQ(p.contour[0].idx_holes[0], 5);
    poly_free(p);
  }
}

TEST_F(PolygonModule, CopyContour) {
  poly_polygon p = single({{1, 2}, {3, 4}, {5, 6}});
  poly_contour& source = p.contour[0];
  source.flg_is_hole = 1;
  source.idx_parent = 3;
  source.num_holes = 2;
  source.idx_holes = new int32_t[2]{7, 8};
  // 17 is kPolyActive (1) plus kPolyNoContribution (16), so the copy has to carry over the whole
  // set of flags.
  source.istatus = 17;
  source.flg_have_minmax = 1;
  source.extents = {1, 2, 5, 6};
  poly_contour copy;
  EXPECT_EQ(poly_copy_contour(copy, source), 1);
  EXPECT_EQ(vertices_of(copy), vertices_of(source));
  // Separate arrays let the source and the copy be freed independently.
  EXPECT_NE(copy.vertex, source.vertex);
  EXPECT_NE(copy.idx_holes, source.idx_holes);
  EXPECT_EQ(copy.idx_holes[1], 8);
  EXPECT_EQ(copy.idx_parent, 3);
  EXPECT_EQ(copy.istatus, 17);
  EXPECT_EQ(copy.extents.xmax, 5);
  poly_contour empty;
  EXPECT_EQ(poly_copy_contour(copy, empty), 0);
  EXPECT_EQ(copy.num_vertices, 3);
  // The copy belongs to no polygon, so its arrays are released by hand, each in its own way:
  // vertices come from malloc, hole indexes from new[].
  std::free(copy.vertex);
  delete[] copy.idx_holes;
  poly_free(p);
}

TEST_F(PolygonModule, WriteAndReadText) {
  poly_polygon p = single({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_EQ(written([&](std::FILE* f) { poly_write(f, 0, p); }),
            "1\n3\n 0.000000000000000  0.000000000000000\n 1.000000000000000  0.000000000000000\n"
            " 0.000000000000000  1.000000000000000\n");
  // The text has 15 decimals, so 1e-15 is the smallest step it can hold; both values therefore
  // survive the round trip exactly.
  p.contour[0].vertex[1] = {-2.5, 1e-15};
  p.contour[0].flg_is_hole = 1;
  const std::string text = written([&](std::FILE* f) { poly_write(f, 1, p); });
  EXPECT_EQ(text.substr(0, 6), "1\n3\n1\n");
  EXPECT_NE(text.find("-2.500000000000000  0.000000000000001\n"), std::string::npos);

  poly_polygon back;
  // The reader leaves this field alone, so a caller that wants to clip what was read must set it:
  // poly_clip takes 0 as an empty input.
  back.num_active_contours = 7;
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  EXPECT_EQ(poly_read(f, 1, back), 1);
  std::fclose(f);
  ASSERT_EQ(back.num_contours, 1);
  EXPECT_EQ(back.num_active_contours, 7);
  EXPECT_EQ(back.contour[0].flg_is_hole, 1);
  // The text holds neither status nor parent, so both come back with their defaults.
  EXPECT_EQ(back.contour[0].istatus, 1);
  EXPECT_EQ(back.contour[0].idx_parent, -1);
  EXPECT_EQ(vertices_of(back.contour[0]), vertices_of(p.contour[0]));
  poly_free(back);
  poly_free(p);
}

TEST_F(PolygonModule, ReadRejectsBadCounts) {
  const char* bad[] = {
      "-1\n",                             // negative contour count
      "1\n-3\n",                          // negative vertex count
      "1\n2147483647\n0 0\n1 1\n",        // count beyond what the stream holds
      "1\n99999999999\n0 0\n",            // count beyond 32 bits
      "2\n1\n0 0\n",                      // second contour missing
      "1\n2\n0 0\n1 x\n",                 // malformed number
      "",                                 // nothing at all
  };
  for (const char* text : bad) {
    poly_polygon p = single({{9, 9}, {8, 8}, {7, 7}});
    std::string copy = text;
    // The extra byte takes in the terminating null, so even the empty text gives a buffer of size
    // 1; fmemopen may refuse a size of 0.
    std::FILE* f = fmemopen(copy.data(), copy.size() + 1, "r");
    ScopedTraceCapture trace;
    EXPECT_EQ(poly_read(f, 0, p), 0) << text;
    EXPECT_NE(trace.take().find("poly_read"), std::string::npos);
    std::fclose(f);
    // The polygon is left as it was.
    ASSERT_EQ(p.num_contours, 1);
    EXPECT_EQ(p.contour[0].vertex[0].x, 9);
    poly_free(p);
  }
}

TEST_F(PolygonModule, TracePolygon) {
  poly_polygon p = single({{1, 2}, {3, 4}});
  p.contour[0].num_holes = 1;
  p.contour[0].idx_holes = new int32_t[1]{4};
  p.contour[0].flg_have_minmax = 1;
  p.contour[0].extents = {1, 2, 3, 4};
  ScopedTraceCapture trace;
  EXPECT_EQ(trace_polygon(p), 0);
  // The whole text is compared, so field order, labels and the six decimals are all part of the
  // format.
  EXPECT_EQ(trace.take(),
            "\ntrace_polygon\np->num_contours==1\np->num_active_contours==1\n"
            "\nCONTOUR 0\nc->flg_is_hole==0\nc->idx_parent==-1\nc->num_holes==1\n"
            "c->idx_holes[0]==4\nc->istatus==1\nc->flg_have_minmax==1\n"
            "c->extents.xmin==1.000000\nc->extents.ymin==2.000000\n"
            "c->extents.xmax==3.000000\nc->extents.ymax==4.000000\n"
            "c->num_vertices==2\nc->vertex[0]==1.000000,2.000000\nc->vertex[1]==3.000000,4.000000\n");
  poly_free(p);
}
