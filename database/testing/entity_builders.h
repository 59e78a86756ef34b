#pragma once
// Test helper: entities of every kind put into the database, in two forms.
//
// `build::` writes the records straight into the stores, as the adders leave
// them: numbers allocated, records stored, users entered in their points'
// user lists by hand. No entry routine runs, so a test of those routines (or
// of a reader or writer of the stores) sees exactly the records it asked for.
//
// `test_…` builds through the real entry routines (GSETP1, ADDLN1, GSETCU,
// GSETCI/GSETCE, GSETSY, GSETPL), as the importers build them, with the
// fuller records (extents, sizes, segments) the display and text code read;
// the routines, not the helper, enter the users in the points' lists.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/fakes/display_fakes_plane_vertices.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/text_store.h"

// A layer's state word: on or off.
inline constexpr int32_t kLayerOn = 1, kLayerOff = 2;
// The code word of a symbol that is a text.
inline constexpr int32_t kCodeText = 1;

namespace build {

// Appends id to the list that starts at head.
inline void append(int32_t head, int32_t id) {
  int32_t cell = head, value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0; LPTBRK(cell, value, next)) cell = next;
  LPTSTO(id, cell);
}

// Enters id in point p's user list.
inline void use(int32_t p, int32_t id) { append(p < 0 ? -p : p, id); }

// The values of the list that starts at head (a point's user list, a curve's
// or plane's vertex list), in order, up to its terminator.
inline std::vector<int32_t> list_of(int32_t head) {
  std::vector<int32_t> values;
  int32_t cell = head, value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0 && values.size() < 1000; LPTBRK(cell, value, next)) {
    values.push_back(value);
    cell = next;
  }
  return values;
}

inline int32_t point(double x = 0.0, double y = 0.0, double z = 0.0) {
  int32_t ierr = 0, n = 0;
  PTSINC(ierr, n);
  double xyz[3] = {x, y, z};
  PUTXYZ(n, xyz);
  int32_t zero = 0;
  LPTPCK(n, zero, zero);
  return n;
}

inline int32_t line(int32_t p1, int32_t p2, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  LININC(ierr, n);
  PUTLNP(n, p1, p2);
  XJLLAY.pen_word = 65536;
  XJLLAY.layer_word = layer;
  PNSTLI(n);
  use(p1, n);
  if (p2 != p1) use(p2, n);
  return n;
}

// A curve through the vertex values given (points, circle ids, bulge words);
// it is entered in the user list of every point among them.
inline int32_t curve(std::initializer_list<int32_t> vertices, int32_t status = 65536, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  CURINC(ierr, n);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = status;
  XJCURV.rec.word(curve_word::kLayer) = layer;
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  PSTCUR(n);
  for (int32_t v : vertices) {
    append(NSHIFT.curve_base + n, v);
    int32_t s = v < 0 ? -v : v;
    if (s <= kCircleIdBase) use(s, kCurveIdBase + n);
  }
  return n;
}

// A closed circle (fourth point the start point), entered in the user lists
// of its centre and start point.
inline int32_t circle(int32_t centre, int32_t start, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  CIRINC(ierr, n);
  GSTCIR(n);
  XJCIRC.rec.word(circle_word::kCentre) = centre;
  XJCIRC.rec.word(circle_word::kStart) = start;
  XJCIRC.rec.word(circle_word::kFourth) = start;
  XJCIRC.rec.word(circle_word::kLayer) = layer;
  PSTCIR(n);
  use(centre, kCircleIdBase + n);
  use(start, kCircleIdBase + n);
  return n;
}

// A circle, arc or ellipse record as the readers store one: centre, start
// and end point numbers, the axis ratio word, the further point, layer, pen
// word and segment count, its extents left for the first redraw to set.
inline int32_t circle_record(int32_t centre, int32_t start, int32_t end, int32_t ratio_word, int32_t further,
                             int32_t layer, int32_t pen_word, int32_t segments = 0) {
  int32_t ierr = 0, n = 0;
  CIRINC(ierr, n);
  GSTCIR(n);
  CircleRecord& r = XJCIRC.rec;
  r.word(circle_word::kCentre) = centre;
  r.word(circle_word::kStart) = start;
  r.word(circle_word::kEnd) = end;
  r.word(circle_word::kRatio) = ratio_word;
  r.word(circle_word::kFourth) = further;
  r.word(circle_word::kPen) = pen_word;
  r.word(circle_word::kLayer) = layer;
  r.word(circle_word::kSegments) = segments;
  set_unset_extents(r, circle_word::kExtents);
  PSTCIR(n);
  return n;
}

// A symbol with the code word and string given (no string: no text
// reference); a text gets height 2.5.
inline int32_t symbol(int32_t code, std::string_view text, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  SYMINC(ierr, n);
  GSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = code;
  XJTEXT.rec.word(symbol_word::kLayer) = layer;
  XJTEXT.rec.set_dbl(symbol_word::kSize1, 2.5);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 1.0);
  set_unset_extents(XJTEXT.rec, symbol_word::kExtents);
  if (!text.empty()) {
    XJTMPC.stx.ref().assign(text);
    int32_t len = static_cast<int32_t>(text.size());
    PUTTEX1(len);
  }
  PSTSTR(n);
  return n;
}

// A symbol placed as the drawers read it: code word (by default a text of
// font 1), layer and pen words, rotation word (10000: not turned), the
// points it is tied to and its text codes, height and width factor (or x
// scale), y scale (0: left as it is), insertion point, extents not yet
// worked out.
struct PlacedSymbol {
  int32_t code = 1 << 16;
  int32_t layer = 1;
  int32_t pen = 1;
  int32_t rotation = 10000;
  int32_t point1 = 0, point2 = 0;
  int32_t text_codes = 0;
  double height = 1.0, width = 1.0;
  double scale3 = 0.0;
  double x = 0.0, y = 0.0;
};

// A new symbol with its string (a text, or a reference's block name), as
// placed; it is stored, and its record stays in the buffer.
inline int32_t placed_symbol(std::string_view text, const PlacedSymbol& s) {
  int32_t n = 0, ierr = 0;
  SYMINC(ierr, n);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  r.word(symbol_word::kLayer) = s.layer;
  r.word(symbol_word::kPen) = s.pen;
  r.word(symbol_word::kCode) = s.code;
  r.word(symbol_word::kRotation) = s.rotation;
  if (s.point1 != 0) r.word(symbol_word::kPoint1) = s.point1;
  if (s.point2 != 0) r.word(symbol_word::kPoint2) = s.point2;
  if (s.text_codes != 0) r.word(symbol_word::kTextCodes) = s.text_codes;
  r.set_dbl(symbol_word::kSize1, s.height);
  r.set_dbl(symbol_word::kSize2, s.width);
  if (s.scale3 != 0.0) r.set_dbl(symbol_word::kScale3, s.scale3);
  r.set_dbl(symbol_word::kInsertion, s.x);
  r.set_dbl(symbol_word::kInsertion + 2, s.y);
  set_unset_extents(r, symbol_word::kExtents);
  XJTMPC.stx.ref().assign(text);
  int32_t len = static_cast<int32_t>(text.size());
  PUTTEX1(len);
  PSTSTR(n);
  return n;
}

inline int32_t plane(int32_t status = 65536, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = status;
  XJPLAN.rec.word(plane_word::kLayer) = layer;
  PSTPLA(n);
  return n;
}

// A plane whose boundary list holds exactly these words (points, edge words,
// separators) and a terminator, its extents not yet worked out.
inline int32_t plane_over(const std::vector<int32_t>& words, int32_t status = 65536, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = status;
  XJPLAN.rec.word(plane_word::kLayer) = layer;
  set_unset_extents(XJPLAN.rec, plane_word::kExtents);
  PSTPLA(n);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t w : words) LPTSTO(w, cell);
  int32_t end = 0;
  LPTSTO(end, cell);
  return n;
}

}  // namespace build

// Through the entry routines.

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

inline int32_t test_curve(std::initializer_list<int32_t> points, int32_t pen_word = 0) {
  int32_t n = build::curve({}, pen_word);
  GSTCUR(n);
  XJCURV.rec.set_dbl(curve_word::kExtents, 5.0);
  PSTCUR(n);
  for (int32_t p : points) build::append(NSHIFT.curve_base + n, p);
  for (int32_t p : points) GSETCU(p, n);
  return n;
}

// The extents of a circle record as the import stores them (xmax, xmin,
// ymax, ymin, zmax, zmin), from its points: the square about a full circle
// (end point 0); for an arc its end points and the axis points it passes going
// counter-clockwise from start to end.
inline void circle_points_extents(int32_t c, int32_t s, int32_t end, double* ext) {
  double centre[3], start[3], stop[3];
  GETXYZ(c, centre);
  GETXYZ(s, start);
  SETMAX(ext);
  const double r = std::hypot(start[0] - centre[0], start[1] - centre[1]);
  auto widen = [&](double x, double y) { CHKXYM(ext, x, y, centre[2]); };
  if (end == 0) {
    for (const double dx : {-r, r})
      for (const double dy : {-r, r}) widen(centre[0] + dx, centre[1] + dy);
    return;
  }
  GETXYZ(end, stop);
  widen(start[0], start[1]);
  widen(stop[0], stop[1]);
  const double full = 2.0 * std::acos(-1.0), a0 = std::atan2(start[1] - centre[1], start[0] - centre[0]);
  double sweep = std::atan2(stop[1] - centre[1], stop[0] - centre[0]) - a0;
  while (sweep <= 0.0) sweep += full;
  for (int32_t k = 0; k < 4; ++k) {
    const double axis = k * full / 4.0;
    double ahead = axis - a0;
    while (ahead < 0.0) ahead += full;
    if (ahead <= sweep) widen(centre[0] + r * std::cos(axis), centre[1] + r * std::sin(axis));
  }
}

// A circle with centre c and start point s (closed: end point 0, fourth
// point the start point) unless end and fourth are given; its extents are
// those of its points.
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
  double ext[6];
  circle_points_extents(c, s, end, ext);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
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
  int32_t n = build::plane(pen_word);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kRefPoint) = ref;
  PSTPLA(n);
  for (int32_t p : points) build::append(NSHIFT.plane_base + n, p);
  for (int32_t p : points) GSETPL(p, n);
  if (ref != 0) GSETPL(ref, n);
  display_fake_plane_vertices[n] = points;
  return n;
}
