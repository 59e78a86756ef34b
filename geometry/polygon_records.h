#pragma once
// The polygon module: records of polygons and contours, the three polygons the
// module keeps (subject, clip area, result), the entries through which engine
// routines fill the inputs, run a boolean operation and read the result, the
// per-contour helpers and the text and trace formats. The operation itself is
// poly_clip (geometry/polygon_sweep.h).
#include <cstdint>
#include <cstdio>

struct poly_vertex {
  double x;
  double y;
};

struct poly_extents {
  double xmin;
  double ymin;
  double xmax;
  double ymax;
};

// Status flags of a contour.
constexpr int32_t kPolyActive = 1;           // takes part in an operation
constexpr int32_t kPolyNoContribution = 16;  // set by the overlap pre-test
constexpr int32_t kPolyDropped = 2;          // dropped by spike removal

struct poly_contour {
  int32_t num_vertices = 0;
  int32_t flg_is_hole = 0;         // 1 hole, 0 external
  int32_t idx_parent = -1;         // external contour around a hole; -1 none
  int32_t num_holes = 0;           // entries of idx_holes
  int32_t* idx_holes = nullptr;    // owned; null when num_holes is 0
  int32_t istatus = kPolyActive;
  int32_t flg_have_minmax = 0;     // 1 when extents are valid
  poly_extents extents{};
  poly_vertex* vertex = nullptr;   // owned (malloc), num_vertices entries
};

struct poly_polygon {
  int32_t num_contours = 0;
  // Contours that take part in an operation: 1 after the setters, -1 not
  // counted (after poly_free and in sweep results), 0 in an empty result.
  int32_t num_active_contours = 0;
  poly_contour* contour = nullptr;  // owned (new[]), num_contours entries
};

// The module's three polygons, alive from start to exit.
extern poly_polygon poly_subject;
extern poly_polygon poly_clip_area;
extern poly_polygon poly_result;

// --- Engine entries (arguments by reference) ---------------------------------

// The clip polygon becomes the rectangle (x1, y1), (x1, y2), (x2, y2), (x2, y1).
// The previous clip polygon is not freed: callers clear first.
void poly_set_clip_rect(double& x1, double& y1, double& x2, double& y2);
// The subject becomes one contour of n points given as x, y pairs.
void poly_set_subject_pts(double* points, int32_t& n);
// The subject becomes one contour of n points given as x, y, z triples.
void poly_set_subject_xy(double* points, int32_t& n);
// Runs op (0 difference, 1 intersection, 2 exclusive or, 3 union) on subject
// and clip area into the result; an intersection with contours also fills the
// device polygon buffer. Returns the result's contour count.
int32_t poly_run_op(int32_t& op);
// Appends to every result contour a copy of its first vertex.
void poly_close_result();
// Joins an external result contour and its one hole into contour 0 (a bridge
// to the hole and back, for an alternate-rule fill). Returns the number of
// contours that the caller is to read.
int32_t poly_merge_result();
// Copies result contour k (from 0) into points as x, y of x, y, z triples (z
// untouched) and sets n to the vertices copied. max_points is the number of
// triples the caller's array holds: a contour that does not fit, or a k out of
// range, gives n = 0 and copies nothing.
void poly_get_result_contour(int32_t& k, double* points, int32_t& max_points, int32_t& n);
// Frees subject, clip area and result.
void poly_clear();

// --- Windows-layer functions ---------------------------------------------------

void poly_set_clip_rect_c(double x1, double y1, double x2, double y2);
// Fills the device polygon buffer from the result, within its capacity.
void poly_result_to_device();
void poly_free_all();
void poly_free(poly_polygon& polygon);
void poly_compute_extents(poly_polygon& polygon);
void poly_remove_spikes(poly_polygon& polygon);
void poly_remove_spikes_contour(int32_t k, poly_polygon& polygon);
// Returns 1, or 0 (destination untouched) when the source has no vertices.
int32_t poly_copy_contour(poly_contour& destination, const poly_contour& source);
// Reads the text format into polygon. Returns 1, or 0 on a malformed stream or
// a bad count, leaving polygon as it was.
int32_t poly_read(std::FILE* stream, int32_t with_hole_flags, poly_polygon& polygon);
void poly_write(std::FILE* stream, int32_t with_hole_flags, const poly_polygon& polygon);
int32_t trace_polygon(const poly_polygon& polygon);

// Helpers shared by the module and the sweep.
poly_vertex* poly_alloc_vertices(int32_t count);
poly_contour* poly_alloc_contours(int32_t count);
