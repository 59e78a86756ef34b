// The polygon module's records, its three polygons and the entries through
// which engine routines use them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/planar_predicates.h"
#include "geometry/polygon_records.h"
#include "geometry/polygon_sweep.h"
#include "geometry/upcalls.h"
#include "runtime/trace.h"

poly_polygon poly_subject;
poly_polygon poly_clip_area;
poly_polygon poly_result;

poly_vertex* poly_alloc_vertices(int32_t count) {
  if (count <= 0) return nullptr;
  return static_cast<poly_vertex*>(std::malloc(sizeof(poly_vertex) * static_cast<size_t>(count)));
}

poly_contour* poly_alloc_contours(int32_t count) {
  if (count <= 0) return nullptr;
  return new poly_contour[static_cast<size_t>(count)]();
}

namespace {

// Replaces polygon by one fresh contour of n vertices taken from values, stride
// doubles apart (2 for x, y pairs, 3 for x, y, z triples).
void set_single_contour(poly_polygon& polygon, const double* values, int32_t n, int stride) {
  if (n < 0 || values == nullptr) n = 0;
  polygon.num_contours = 1;
  polygon.num_active_contours = 1;
  polygon.contour = poly_alloc_contours(1);
  poly_contour& c = polygon.contour[0];
  c.num_vertices = n;
  c.vertex = poly_alloc_vertices(n);
  for (int32_t i = 0; i < n; ++i) {
    c.vertex[i].x = values[stride * i];
    c.vertex[i].y = values[stride * i + 1];
  }
}

// Resizes a contour's vertex array to hold count vertices.
void resize_vertices(poly_contour& c, int32_t count) {
  c.vertex = static_cast<poly_vertex*>(
      std::realloc(c.vertex, sizeof(poly_vertex) * static_cast<size_t>(count)));
}

}  // namespace

void poly_set_clip_rect_c(double x1, double y1, double x2, double y2) {
  const double corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
  set_single_contour(poly_clip_area, corners, 4, 2);
}

void poly_set_clip_rect(double& x1, double& y1, double& x2, double& y2) {
  poly_set_clip_rect_c(x1, y1, x2, y2);
}

void poly_set_subject_pts(double* points, int32_t& n) { set_single_contour(poly_subject, points, n, 2); }

void poly_set_subject_xy(double* points, int32_t& n) { set_single_contour(poly_subject, points, n, 3); }

int32_t poly_run_op(int32_t& op) {
  poly_clip(op, poly_subject, poly_clip_area, poly_result);
  if (op == 1 && poly_result.num_contours > 0) poly_result_to_device();
  return poly_result.num_contours;
}

void poly_result_to_device() {
  // The buffer belongs to the device layer; only whole contours that fit in
  // both its point array and its count table are stored, so a clip region is
  // never built from a cut-off contour and nothing is written past its ends.
  DevicePolygonBuffer buffer = device_polygon_buffer();
  *buffer.point_count = 0;
  int32_t stored = 0;
  for (int32_t i = 0; i < poly_result.num_contours; ++i) {
    const poly_contour& c = poly_result.contour[i];
    const int32_t n = c.vertex ? c.num_vertices : 0;
    if (stored >= buffer.polygon_capacity || n > buffer.point_capacity - *buffer.point_count) {
      ctrace_printf("poly_result_to_device: polygon buffer full, %d of %d contours stored\n",
                    stored, poly_result.num_contours);
      break;
    }
    buffer.polygon_counts[stored++] = n;
    const bool printing = is_printing() != 0;
    for (int32_t j = 0; j < n; ++j) {
      double x = c.vertex[j].x;
      double y = c.vertex[j].y;
      int32_t ix = 0;
      int32_t iy = 0;
      ZCONXY(x, y, ix, iy);
      int32_t* point = buffer.points + 2 * static_cast<size_t>(*buffer.point_count);
      if (printing) {
        point[0] = ix + print_page_x_offset();
        point[1] = print_page_height() - iy;
      } else {
        point[0] = vport_x_to_dc(ix);
        point[1] = vport_y_to_dc(iy);
      }
      ++*buffer.point_count;
    }
  }
  *buffer.polygon_count = stored;
}

void poly_close_result() {
  for (int32_t i = 0; i < poly_result.num_contours; ++i) {
    poly_contour& c = poly_result.contour[i];
    if (c.num_vertices < 1 || c.vertex == nullptr) continue;
    // The sweep leaves a spare slot; growing here keeps a second close safe.
    resize_vertices(c, c.num_vertices + 1);
    c.vertex[c.num_vertices] = c.vertex[0];
    ++c.num_vertices;
  }
}

int32_t poly_merge_result() {
  if (poly_result.num_contours != 2) return poly_result.num_contours;
  poly_contour& c0 = poly_result.contour[0];
  poly_contour& c1 = poly_result.contour[1];
  if (!c0.flg_is_hole && !c1.flg_is_hole) return 2;
  const bool outer_is_1 = c0.flg_is_hole != 0;
  poly_contour& outer = outer_is_1 ? c1 : c0;
  poly_contour& hole = outer_is_1 ? c0 : c1;
  const int32_t n = outer.num_vertices;
  const int32_t m = hole.num_vertices;
  if (n < 1 || m < 0 || outer.vertex == nullptr || (m > 0 && hole.vertex == nullptr)) return 2;

  // Around the outer contour, across to the hole's first vertex, around the
  // hole and back to the outer's last vertex.
  const int32_t joined = n + m + 1;
  resize_vertices(outer, joined);
  if (m > 0) std::memcpy(outer.vertex + n, hole.vertex, sizeof(poly_vertex) * static_cast<size_t>(m));
  outer.vertex[n + m] = outer.vertex[n - 1];
  outer.num_vertices = joined;
  if (outer_is_1) {
    resize_vertices(c0, joined);
    std::memcpy(c0.vertex, c1.vertex, sizeof(poly_vertex) * static_cast<size_t>(joined));
    c0.num_vertices = joined;
  }
  // Contour 1 gives up its vertices; its count goes to 0 with them so that no
  // reader walks a freed array.
  std::free(c1.vertex);
  c1.vertex = nullptr;
  c1.num_vertices = 0;
  return 1;
}

void poly_get_result_contour(int32_t& k, double* points, int32_t& max_points, int32_t& n) {
  n = 0;
  if (k < 0 || k >= poly_result.num_contours || points == nullptr) return;
  const poly_contour& c = poly_result.contour[k];
  if (c.vertex == nullptr || c.num_vertices <= 0) return;
  if (c.num_vertices > max_points) {
    ctrace_printf("poly_get_result_contour: contour %d has %d vertices, room for %d\n", k,
                  c.num_vertices, max_points);
    return;
  }
  for (int32_t i = 0; i < c.num_vertices; ++i) {
    points[3 * i] = c.vertex[i].x;
    points[3 * i + 1] = c.vertex[i].y;
  }
  n = c.num_vertices;
}

void poly_free(poly_polygon& polygon) {
  for (int32_t i = 0; i < polygon.num_contours && polygon.contour; ++i) {
    std::free(polygon.contour[i].vertex);
    delete[] polygon.contour[i].idx_holes;
  }
  delete[] polygon.contour;
  polygon.contour = nullptr;
  polygon.num_contours = 0;
  polygon.num_active_contours = -1;
}

void poly_free_all() {
  poly_free(poly_subject);
  poly_free(poly_clip_area);
  poly_free(poly_result);
}

void poly_clear() { poly_free_all(); }

void poly_compute_extents(poly_polygon& polygon) {
  for (int32_t i = 0; i < polygon.num_contours; ++i) {
    poly_contour& c = polygon.contour[i];
    if (c.flg_have_minmax == 1) continue;
    poly_extents e{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int32_t j = 0; j < c.num_vertices && c.vertex; ++j) {
      const poly_vertex& v = c.vertex[j];
      if (v.x < e.xmin) e.xmin = v.x;
      if (v.y < e.ymin) e.ymin = v.y;
      if (v.x > e.xmax) e.xmax = v.x;
      if (v.y > e.ymax) e.ymax = v.y;
    }
    c.extents = e;
    c.flg_have_minmax = 1;
  }
}

int32_t poly_copy_contour(poly_contour& destination, const poly_contour& source) {
  if (source.num_vertices < 1 || source.vertex == nullptr) return 0;
  int32_t* holes = nullptr;
  if (source.num_holes >= 1 && source.idx_holes) {
    holes = new int32_t[static_cast<size_t>(source.num_holes)];
    std::copy(source.idx_holes, source.idx_holes + source.num_holes, holes);
  }
  poly_vertex* vertices = poly_alloc_vertices(source.num_vertices);
  std::memcpy(vertices, source.vertex, sizeof(poly_vertex) * static_cast<size_t>(source.num_vertices));
  // The copies are made first, so copying a contour onto itself is safe.
  delete[] destination.idx_holes;
  std::free(destination.vertex);
  destination.flg_is_hole = source.flg_is_hole;
  destination.idx_parent = source.idx_parent;
  destination.num_holes = holes ? source.num_holes : 0;
  destination.idx_holes = holes;
  destination.istatus = source.istatus;
  destination.flg_have_minmax = source.flg_have_minmax;
  if (source.flg_have_minmax) destination.extents = source.extents;
  destination.num_vertices = source.num_vertices;
  destination.vertex = vertices;
  return 1;
}

void poly_remove_spikes_contour(int32_t k, poly_polygon& polygon) {
  if (k < 0 || k >= polygon.num_contours) return;
  poly_contour& c = polygon.contour[k];
  const int32_t n = c.num_vertices;
  if (n < 1 || c.vertex == nullptr) return;
  const poly_vertex* v = c.vertex;

  // A working copy of the contour collects the kept vertices.
  poly_contour work = c;
  work.idx_holes = nullptr;
  work.vertex = poly_alloc_vertices(n);
  if (c.num_holes >= 1 && c.idx_holes) {
    work.idx_holes = new int32_t[static_cast<size_t>(c.num_holes)];
    std::copy(c.idx_holes, c.idx_holes + c.num_holes, work.idx_holes);
  }
  int32_t kept = 0;
  work.vertex[kept++] = v[0];
  poly_vertex last = v[0];
  for (int32_t i = 0; i < n - 1; ++i) {
    const poly_vertex p = v[i + 1];
    const poly_vertex a = (i == n - 2) ? v[0] : v[i + 2];
    if (std::fabs(p.x - last.x) < 1e-10 && std::fabs(p.y - last.y) < 1e-10) continue;
    // The path doubles back through the last kept vertex: p is a spike tip.
    const int32_t where = pt_on_segment(last.x, last.y, p.x, p.y, a.x, a.y);
    if (where != 0) {
      if (where == 3) ++i;
      continue;
    }
    work.vertex[kept++] = p;
    last = p;
  }
  work.num_vertices = kept;
  if (kept < n) {
    if (kept >= 3) {
      poly_copy_contour(c, work);
    } else {
      c.istatus = kPolyDropped;
    }
  }
  std::free(work.vertex);
  delete[] work.idx_holes;
}

void poly_remove_spikes(poly_polygon& polygon) {
  for (int32_t k = 0; k < polygon.num_contours; ++k) poly_remove_spikes_contour(k, polygon);
}
