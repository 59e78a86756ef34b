/*
 * Builds HATCH entities as DXF text from the inside out: edge strings are joined and wrapped by
 * edge_path, or vertices by polyline_path, and the joined paths go into hatch. The result suits
 * the entities section of dxf_drawing. Counts are written as passed, not checked against the text,
 * so a caller must keep them in step or misstate them on purpose. Group order matters, since the
 * same code means different things by position.
 */
#pragma once
// DXF text of HATCH entities for tests: line, arc and elliptic edges, edge
// and polyline boundary paths, the ANSI31 pattern line, and the entity.
#include <array>
#include <string>
#include <vector>

#include "dwgread/hatch.h"
#include "dwgread/testing/dxf_groups.h"

inline std::string line_edge(double x1, double y1, double x2, double y2) {
  return groups({{72, "1"}, {10, num(x1)}, {20, num(y1)}, {11, num(x2)}, {21, num(y2)}});
}
// Angles are in degrees, and ccw goes out as group 73.
inline std::string arc_edge(double cx, double cy, double r, double a0, double a1, int ccw = 1) {
  return groups({{72, "2"}, {10, num(cx)}, {20, num(cy)}, {40, num(r)}, {50, num(a0)}, {51, num(a1)},
                 {73, std::to_string(ccw)}});
}
// (mx, my) is the major axis end relative to the centre: (4, 0) with ratio 0.5 gives half axes 4
// and 2.
inline std::string ellipse_edge(double cx, double cy, double mx, double my, double ratio, double a0, double a1,
                                bool counter_clockwise = true) {
  return groups({{72, "3"}, {10, num(cx)}, {20, num(cy)}, {11, num(mx)}, {21, num(my)}, {40, num(ratio)},
                 {50, num(a0)}, {51, num(a1)}, {73, counter_clockwise ? "1" : "0"}});
}
// An edge path of the given edges.
inline std::string edge_path(int flags, int count, const std::string& edges) {
  return groups({{92, std::to_string(flags)}, {93, std::to_string(count)}}) + edges + groups({{97, "0"}});
}
// A polyline path of (x, y, bulge) vertices.
inline std::string polyline_path(int flags, const std::vector<std::array<double, 3>>& v, bool bulges) {
  // The polyline bit is added here, so callers pass just the other flags. In this kind of path 72
  // says whether bulges follow, not an edge type, and 73 marks the path closed.
  std::string s = groups({{92, std::to_string(flags | kPathPolyline)},
                          {72, bulges ? "1" : "0"},
                          {73, "1"},
                          {93, std::to_string(v.size())}});
  for (const auto& p : v) {
    s += groups({{10, num(p[0])}, {20, num(p[1])}});
    // Without bulges the third value of each vertex is ignored.
    if (bulges) s += groups({{42, num(p[2])}});
  }
  return s + groups({{97, "0"}});
}
// The ANSI31 pattern line (45 degrees, 3.175 apart).
inline const std::string kAnsi31Line = groups({{78, "1"},
                                        {53, "45"},
                                        {43, "0"},
                                        {44, "0"},
                                        {45, "-2.245064030"},
                                        {46, "2.245064030"},
                                        {79, "0"}});
// A nonzero solid leaves out angle, scale and pattern, so a pattern passed with it is dropped.
// Otherwise pattern must begin with its own line count, group 78, as kAnsi31Line does.
inline std::string hatch(const std::string& name, int solid, int paths, const std::string& path_groups,
                  const std::string& pattern = "", double elevation = 0) {
  return groups({{0, "HATCH"},
                 {8, "0"},
                 {100, "AcDbEntity"},
                 {100, "AcDbHatch"},
                 {10, "0"},
                 {20, "0"},
                 {30, num(elevation)},
                 {210, "0"},
                 {220, "0"},
                 {230, "1"},
                 {2, name},
                 {70, std::to_string(solid)},
                 {71, "0"},
                 {91, std::to_string(paths)}}) +
         path_groups + groups({{75, "0"}, {76, "1"}}) +
         (solid ? "" : groups({{52, "0"}, {41, "1"}, {77, "0"}}) + pattern) + groups({{98, "0"}});
}
