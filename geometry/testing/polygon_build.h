#pragma once
// Test and benchmark helper: an input polygon made of the given contours, all
// taking part.
#include <vector>

#include "geometry/polygon_records.h"

using Ring = std::vector<poly_vertex>;

inline poly_polygon make_polygon(const std::vector<Ring>& rings) {
  poly_polygon p;
  p.num_contours = static_cast<int32_t>(rings.size());
  p.num_active_contours = p.num_contours;
  p.contour = poly_alloc_contours(p.num_contours);
  for (size_t i = 0; i < rings.size(); ++i) {
    poly_contour& c = p.contour[i];
    c.num_vertices = static_cast<int32_t>(rings[i].size());
    c.vertex = poly_alloc_vertices(c.num_vertices);
    for (size_t j = 0; j < rings[i].size(); ++j) c.vertex[j] = rings[i][j];
  }
  return p;
}
