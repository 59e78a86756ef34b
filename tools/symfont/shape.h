#pragma once
// Glyph outlines while the author builds them: polylines and arcs in font
// units (y up, baseline 0, a capital 21 high) with an advance, transformed
// and combined before they are rounded into a glyph.
#include <string>
#include <vector>

#include "tools/symfont/glyph.h"

namespace symfont {

struct PointF {
  double x = 0;
  double y = 0;
};

struct ArcF {
  PointF centre, start, end;  // counter-clockwise; start = end: full circle
};

struct Shape {
  double advance = 0;
  std::vector<std::vector<PointF>> lines;
  std::vector<ArcF> arcs;

  bool empty() const { return lines.empty() && arcs.empty(); }
  // Ink extents (min x, min y, max x, max y); all 0 for an empty shape.
  void extents(double& x0, double& y0, double& x1, double& y1) const;
  Shape& move(double dx, double dy);
  Shape& scale(double s, PointF about);
  Shape& turn_half(PointF about);  // 180 degrees
  Shape& add(const Shape& other);
};

// A full circle of radius r about c.
ArcF circle(PointF c, double r);
// A shape from polylines written as "x,y x,y ...|x,y ..." in font units.
Shape strokes(double advance, const std::string& text);
// The glyph of a shape, coordinates rounded to hundredths.
Glyph to_glyph(const Shape& s);

}  // namespace symfont
