#pragma once
// Test helpers reading back what the import built: a curve's type and the
// point numbers of its vertex list, a point's coordinates.
#include <cstdint>
#include <vector>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"

// The point numbers of curve n's vertex list.
inline std::vector<int32_t> vertices_of(int32_t n) {
  std::vector<int32_t> values;
  int32_t cell = NSHIFT.curve_base + n, value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0 && values.size() < 100000; LPTBRK(cell, value, next)) {
    values.push_back(value);
    cell = next;
  }
  return values;
}

inline std::vector<double> xyz_of(int32_t p) {
  double xyz[3];
  GETXYZ(p, xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

// The x coordinates of curve n's vertices.
inline std::vector<double> vertex_xs(int32_t n) {
  std::vector<double> xs;
  for (int32_t p : vertices_of(n)) xs.push_back(xyz_of(p)[0]);
  return xs;
}

inline int32_t curve_type(int32_t n) {
  GSTCUR(n);
  return XJCURV.rec.word(curve_word::kType);
}
