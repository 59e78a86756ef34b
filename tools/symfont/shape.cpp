/*
 * Builds outlines in floating-point font units and turns them into integer glyphs. The transforms
 * change a shape in place and return it, so calls can be chained, and they leave the advance as it
 * is. Rounding waits until to_glyph, so errors do not add up over several transforms.
 */
#include "tools/symfont/shape.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace symfont {

void Shape::extents(double& x0, double& y0, double& x1, double& y1) const {
  bool any = false;
  auto take = [&](PointF p) {
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
      return;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  };
  for (const auto& l : lines)
    for (PointF p : l) take(p);
  // An arc counts with the box of its whole circle, whatever part it sweeps; two opposite corners
  // are enough.
  for (const ArcF& a : arcs) {
    const double r = std::hypot(a.start.x - a.centre.x, a.start.y - a.centre.y);
    take({a.centre.x - r, a.centre.y - r});
    take({a.centre.x + r, a.centre.y + r});
  }
  if (!any) x0 = y0 = x1 = y1 = 0;
}

namespace {
template <class F>
void each_point(Shape& s, F f) {
  for (auto& l : s.lines)
    for (PointF& p : l) f(p);
  for (ArcF& a : s.arcs) {
    f(a.centre);
    f(a.start);
    f(a.end);
  }
}
}  // namespace

Shape& Shape::move(double dx, double dy) {
  each_point(*this, [&](PointF& p) {
    p.x += dx;
    p.y += dy;
  });
  return *this;
}

Shape& Shape::scale(double s, PointF about) {
  each_point(*this, [&](PointF& p) {
    p.x = about.x + (p.x - about.x) * s;
    p.y = about.y + (p.y - about.y) * s;
  });
  return *this;
}

// A half turn keeps the counter-clockwise sense of arcs, so start and end need no swap, as they
// would in a mirror image.
Shape& Shape::turn_half(PointF about) {
  each_point(*this, [&](PointF& p) {
    p.x = 2 * about.x - p.x;
    p.y = 2 * about.y - p.y;
  });
  return *this;
}

// The advance of this shape stays; that of the other is not taken over.
Shape& Shape::add(const Shape& other) {
  lines.insert(lines.end(), other.lines.begin(), other.lines.end());
  arcs.insert(arcs.end(), other.arcs.begin(), other.arcs.end());
  return *this;
}

ArcF circle(PointF c, double r) { return ArcF{c, {c.x + r, c.y}, {c.x + r, c.y}}; }

Shape strokes(double advance, const std::string& text) {
  Shape s;
  s.advance = advance;
  std::stringstream all(text);
  std::string part;
  while (std::getline(all, part, '|')) {
    std::vector<PointF> line;
    std::stringstream in(part);
    std::string pair;
    while (in >> pair) {
      const size_t comma = pair.find(',');
      line.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    // A lone point draws nothing. Dropping it also keeps empty lines out, on which front() in
    // to_glyph would be undefined.
    if (line.size() >= 2) s.lines.push_back(line);
  }
  return s;
}

Glyph to_glyph(const Shape& s) {
  // Halves round away from zero: 0.125 becomes 13 hundredths, -0.125 becomes -13.
  auto h = [](double v) { return static_cast<int32_t>(std::lround(v * 100.0)); };
  auto pt = [&](PointF p) { return Point{h(p.x), h(p.y)}; };
  Glyph g;
  g.advance = h(s.advance);
  for (const auto& l : s.lines) {
    g.entries.push_back({Entry::kMove, pt(l.front()), {}, {}});
    for (size_t i = 1; i < l.size(); ++i) g.entries.push_back({Entry::kDraw, pt(l[i]), {}, {}});
  }
  for (const ArcF& a : s.arcs) g.entries.push_back({Entry::kArc, pt(a.centre), pt(a.start), pt(a.end)});
  return g;
}

}  // namespace symfont
