#pragma once
// DXF text of SPLINE entities and spline-fit POLYLINEs for tests: control
// points at x = 0, 1, 2, ... (y alternating 0 and 1), fit points at x = 0,
// 1, 2, ... (y = x mod 3), VERTEX records at (x, x squared).
#include <string>
#include <vector>

#include "dwgread/testing/dxf_groups.h"

struct SplineSpec {
  int degree = 3;
  int flags = 8;
  int controls = 0, fits = 0;
  double z_step = 0;           // each control point's z rises by this
  int declared_controls = -1;  // 73 as written (-1: the real count)
  int declared_fits = -1;      // 74 as written (-1: the real count)
  int declared_knots = 0;      // 72 as written; no knot values follow
  std::vector<double> knots;   // written (72 their count) when given
  std::vector<double> weights; // one per control point, when given
};

inline std::string spline(const SplineSpec& s) {
  std::string out = groups({{0, "SPLINE"},
                            {8, "0"},
                            {100, "AcDbEntity"},
                            {100, "AcDbSpline"},
                            {70, std::to_string(s.flags)},
                            {71, std::to_string(s.degree)},
                            {72, std::to_string(s.knots.empty() ? s.declared_knots : int(s.knots.size()))},
                            {73, std::to_string(s.declared_controls >= 0 ? s.declared_controls : s.controls)},
                            {74, std::to_string(s.declared_fits >= 0 ? s.declared_fits : s.fits)}});
  for (double k : s.knots) out += groups({{40, num(k)}});
  for (double w : s.weights) out += groups({{41, num(w)}});
  for (int i = 0; i < s.controls; ++i)
    out += groups({{10, num(i)}, {20, num(i % 2)}, {30, num(i * s.z_step)}});
  for (int i = 0; i < s.fits; ++i) out += groups({{11, num(i)}, {21, num(i % 3)}, {31, "0"}});
  return out;
}

// A VERTEX of a spline-fit POLYLINE (x, flags, start width, end width; a
// width below 0 is left out).
struct SplineFitVertex {
  double x;
  int flags;
  double start_width = -1, end_width = -1;
};
inline std::string fit_polyline(const std::vector<SplineFitVertex>& vertices, int closed = 0) {
  std::string out = groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                            {70, std::to_string(4 | closed)}, {75, "6"}});
  for (const SplineFitVertex& v : vertices) {
    out += groups({{0, "VERTEX"}, {8, "0"}, {10, num(v.x)}, {20, num(v.x * v.x)}, {30, "0"}});
    if (v.start_width >= 0) out += groups({{40, num(v.start_width)}});
    if (v.end_width >= 0) out += groups({{41, num(v.end_width)}});
    out += groups({{70, std::to_string(v.flags)}});
  }
  return out + groups({{0, "SEQEND"}, {8, "0"}});
}

// Frame control points (16) at x = 0, 1, ... and fit vertices (8) at
// x = 100, 101, ... of a spline-fit POLYLINE.
inline std::vector<SplineFitVertex> spline_frame(int controls, int fits) {
  std::vector<SplineFitVertex> v;
  for (int i = 0; i < controls; ++i) v.push_back({double(i), 16});
  for (int i = 0; i < fits; ++i) v.push_back({double(100 + i), 8});
  return v;
}
