// Text and trace formats of a polygon.
#include <climits>
#include <cstdlib>
#include <vector>

#include "geometry/polygon_records.h"
#include "runtime/trace.h"

namespace {

// Reads one count; a missing, malformed or negative count is an error.
bool read_count(std::FILE* stream, int32_t& count) {
  // Parsing into a wider type lets the range test run before the narrowing: 3000000000 is refused
  // here, where a direct cast to int32_t would lose the value.
  long long value = 0;
  if (std::fscanf(stream, "%lld", &value) != 1 || value < 0 || value > INT32_MAX) return false;
  count = static_cast<int32_t>(value);
  return true;
}

// Holds one parsed contour until the whole input has been accepted; hole stays 0 when the caller
// reads no flags.
struct ReadContour {
  int32_t hole = 0;
  std::vector<poly_vertex> vertices;
};

}  // namespace

// Returns 1 on success and 0 on failure. The layout is the one poly_write produces, so
// with_hole_flags has to match the setting used for writing; otherwise a flag would be taken for a
// coordinate or the reverse.
int32_t poly_read(std::FILE* stream, int32_t with_hole_flags, poly_polygon& polygon) {
  // The whole polygon is read before the record is touched, and arrays grow as
  // vertices arrive: a count larger than the stream holds fails at the end of
  // the stream instead of allocating what the count claims.
  int32_t num_contours = 0;
  // The null test comes first so that read_count never passes a null stream to fscanf.
  if (stream == nullptr || !read_count(stream, num_contours)) {
    ctrace_printf("poly_read: bad contour count\n");
    return 0;
  }
  std::vector<ReadContour> contours;
  for (int32_t c = 0; c < num_contours; ++c) {
    ReadContour contour;
    int32_t num_vertices = 0;
    if (!read_count(stream, num_vertices)) {
      ctrace_printf("poly_read: bad vertex count of contour %d\n", c);
      return 0;
    }
    if (with_hole_flags && std::fscanf(stream, "%d", &contour.hole) != 1) {
      ctrace_printf("poly_read: bad hole flag of contour %d\n", c);
      return 0;
    }
    for (int32_t v = 0; v < num_vertices; ++v) {
      poly_vertex vertex{};
      // Comparing with 2 catches the end of the stream, text that is no number, and a pair that
      // has only its x.
      if (std::fscanf(stream, "%lf %lf", &vertex.x, &vertex.y) != 2) {
        ctrace_printf("poly_read: contour %d ends after %d of %d vertices\n", c, v, num_vertices);
        return 0;
      }
      contour.vertices.push_back(vertex);
    }
    contours.push_back(std::move(contour));
  }

  // The active count is not part of the text format. It is saved before poly_free and put back, so
  // the caller's value survives the replacement of the contours.
  const int32_t keep_active = polygon.num_active_contours;
  poly_free(polygon);
  polygon.num_active_contours = keep_active;
  polygon.num_contours = num_contours;
  polygon.contour = poly_alloc_contours(num_contours);
  for (int32_t c = 0; c < num_contours; ++c) {
    poly_contour& out = polygon.contour[c];
    const ReadContour& in = contours[static_cast<size_t>(c)];
    out.flg_is_hole = with_hole_flags ? in.hole : 0;
    // The loop above stored exactly the announced number of vertices, so this size equals the
    // count read; it is 0 for an empty contour.
    out.num_vertices = static_cast<int32_t>(in.vertices.size());
    out.vertex = poly_alloc_vertices(out.num_vertices);
    for (int32_t v = 0; v < out.num_vertices; ++v) out.vertex[v] = in.vertices[static_cast<size_t>(v)];
  }
  return 1;
}

// Writes the contour count, then for each contour its vertex count, the optional hole flag and one
// line per vertex.
void poly_write(std::FILE* stream, int32_t with_hole_flags, const poly_polygon& polygon) {
  std::fprintf(stream, "%d\n", polygon.num_contours);
  for (int32_t c = 0; c < polygon.num_contours; ++c) {
    const poly_contour& contour = polygon.contour[c];
    // A contour without a vertex array is written with count 0, so the count still matches the
    // number of vertex lines and poly_read stays in step.
    const int32_t n = contour.vertex ? contour.num_vertices : 0;
    std::fprintf(stream, "%d\n", n);
    if (with_hole_flags) std::fprintf(stream, "%d\n", contour.flg_is_hole);
    for (int32_t v = 0; v < n; ++v) {
      // The blank in the format reserves the sign position, so 1.5 and -1.5 take equal width; 15
      // is the number of decimals.
      std::fprintf(stream, "% .*lf % .*lf\n", 15, contour.vertex[v].x, 15, contour.vertex[v].y);
    }
  }
}

int32_t trace_polygon(const poly_polygon& p) {
  ctrace_printf("\ntrace_polygon\n");
  ctrace_printf("p->num_contours==%d\n", p.num_contours);
  ctrace_printf("p->num_active_contours==%d\n", p.num_active_contours);
  for (int32_t i = 0; i < p.num_contours; ++i) {
    const poly_contour& c = p.contour[i];
    ctrace_printf("\nCONTOUR %d\n", i);
    ctrace_printf("c->flg_is_hole==%d\n", c.flg_is_hole);
    ctrace_printf("c->idx_parent==%d\n", c.idx_parent);
    ctrace_printf("c->num_holes==%d\n", c.num_holes);
    // Testing idx_holes in the loop condition lets a contour with a hole count but no list be
    // traced without reading through null.
    for (int32_t j = 0; j < c.num_holes && c.idx_holes; ++j) {
      ctrace_printf("c->idx_holes[%d]==%d\n", j, c.idx_holes[j]);
    }
    ctrace_printf("c->istatus==%d\n", c.istatus);
    ctrace_printf("c->flg_have_minmax==%d\n", c.flg_have_minmax);
    if (c.flg_have_minmax) {
      ctrace_printf("c->extents.xmin==%lf\n", c.extents.xmin);
      ctrace_printf("c->extents.ymin==%lf\n", c.extents.ymin);
      ctrace_printf("c->extents.xmax==%lf\n", c.extents.xmax);
      ctrace_printf("c->extents.ymax==%lf\n", c.extents.ymax);
    }
    ctrace_printf("c->num_vertices==%d\n", c.num_vertices);
    for (int32_t j = 0; j < c.num_vertices && c.vertex; ++j) {
      ctrace_printf("c->vertex[%d]==%lf,%lf\n", j, c.vertex[j].x, c.vertex[j].y);
    }
  }
  return 0;
}
