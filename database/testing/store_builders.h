#pragma once
// Test helper: entities built straight into the stores, as the adders leave
// them (numbers allocated, records stored, users entered in their points'
// user lists).
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/text_store.h"

namespace build {

// Appends id to the list that starts at head.
inline void append(int32_t head, int32_t id) {
  int32_t cell = head, value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0; LPTBRK(cell, value, next)) cell = next;
  LPTSTO(id, cell);
}

// Enters id in point p's user list.
inline void use(int32_t p, int32_t id) { append(p < 0 ? -p : p, id); }

// The values of the list that starts at head, up to its terminator.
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

inline int32_t plane(int32_t status = 65536, int32_t layer = 1) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = status;
  XJPLAN.rec.word(plane_word::kLayer) = layer;
  PSTPLA(n);
  return n;
}

}  // namespace build
