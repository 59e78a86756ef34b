#pragma once
// Test helper: entities of every kind built straight into the database (as
// the importers build them) and hooked into their points' user lists.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/display_fakes_plane_vertices.h"
#include "database/link_cells.h"

inline int32_t test_point(double x, double y, double z = 0.0) {
  int32_t n = 0, ierr = 0;
  GSETP1(x, y, z, n, ierr);
  return n;
}

inline int32_t test_line(int32_t p1, int32_t p2) {
  int32_t pts[2] = {p1, p2}, pen = 1, ltype = 0, thick = 0, msg = 0, draw = 0, line = 0, ierr = 0;
  ADDLN1(pts, pen, ltype, thick, msg, draw, line, ierr);
  return line;
}

// Writes the values into the list that starts at head.
inline void test_vertex_list(int32_t head, std::initializer_list<int32_t> values) {
  int32_t cell = head;
  for (int32_t v : values) LPTSTO(v, cell);
}

inline int32_t test_curve(std::initializer_list<int32_t> points, int32_t pen_word = 0) {
  int32_t n = 0, ierr = 0;
  CURINC(ierr, n);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = pen_word;
  XJCURV.rec.word(curve_word::kLayer) = 1;
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  XJCURV.rec.set_dbl(curve_word::kExtents, 5.0);
  PSTCUR(n);
  test_vertex_list(NSHIFT.curve_base + n, points);
  for (int32_t p : points) GSETCU(p, n);
  return n;
}

// A circle with centre c and start point s (closed: end point 0, fourth
// point the start point) unless end and fourth are given.
inline int32_t test_circle(int32_t c, int32_t s, int32_t end = 0, int32_t fourth = -1) {
  int32_t n = 0, ierr = 0;
  CIRINC(ierr, n);
  GSTCIR(n);
  CircleRecord& r = XJCIRC.rec;
  r.word(circle_word::kCentre) = c;
  r.word(circle_word::kStart) = s;
  r.word(circle_word::kEnd) = end;
  r.word(circle_word::kFourth) = fourth < 0 ? s : fourth;
  r.word(circle_word::kLayer) = 1;
  r.word(circle_word::kSegments) = 64;
  r.set_dbl(circle_word::kExtents, 3.0);
  PSTCIR(n);
  int32_t third = r.word(circle_word::kEnd), fourth_point = r.word(circle_word::kFourth);
  GSETCI(c, s, third, n);
  GSETCE(fourth_point, n);
  return n;
}

// A text (code 1) or other symbol (code 998: a block reference) at (1, 2, 3),
// linked to point p1 (and p2) for a text.
inline int32_t test_symbol(int32_t code, int32_t p1 = 0, int32_t p2 = 0) {
  int32_t n = 0, ierr = 0;
  SYMINC(ierr, n);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  r.word(symbol_word::kLayer) = 1;
  r.word(symbol_word::kPen) = (2 << 16) + 1;
  r.word(symbol_word::kCode) = code;
  r.word(symbol_word::kRotation) = 10000;
  r.word(symbol_word::kPoint1) = p1;
  r.word(symbol_word::kPoint2) = p2;
  r.set_dbl(symbol_word::kSize1, 2.5);
  r.set_dbl(symbol_word::kInsertion, 1.0);
  r.set_dbl(symbol_word::kInsertion + 2, 2.0);
  r.set_dbl(symbol_word::kInsertion + 4, 3.0);
  r.set_dbl(symbol_word::kExtents, 4.0);
  PSTSTR(n);
  if (p1 != 0) GSETSY(p1, n);
  if (p2 != 0) GSETSY(p2, n);
  return n;
}

// A plane over the vertex points (and reference point ref), with the vertex
// walk of the display answering them.
inline int32_t test_plane(std::vector<int32_t> points, int32_t ref = 0, int32_t pen_word = 0) {
  int32_t n = 0, ierr = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = pen_word;
  XJPLAN.rec.word(plane_word::kLayer) = 1;
  XJPLAN.rec.word(plane_word::kRefPoint) = ref;
  PSTPLA(n);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t v : points) LPTSTO(v, cell);
  for (int32_t p : points) GSETPL(p, n);
  if (ref != 0) GSETPL(ref, n);
  display_fake_plane_vertices[n] = points;
  return n;
}

// The values of point p's user list, in order.
inline std::vector<int32_t> test_users_of(int32_t p) {
  std::vector<int32_t> out;
  int32_t cell = p;
  for (int i = 0; i < 1000; ++i) {
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == 0) break;
    out.push_back(value);
    cell = next;
  }
  return out;
}
