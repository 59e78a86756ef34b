/*
 * Turns each non-blank line of a Hershey font file into a Shape, in file order, because callers
 * such as ascii_face find a glyph by its position, the character code minus 32.
 */
#include "tools/symfont/hershey.h"

#include <fstream>
#include <stdexcept>

namespace symfont {
namespace {

constexpr int kBaseline = 9;

Shape parse(const std::string& line) {
  // Eight header columns and the pair of bounds make ten characters, so data[0] and data[1] exist
  // even when the count is 0.
  if (line.size() < 10) throw std::runtime_error("short glyph line");
  const int vertices = std::stoi(line.substr(5, 3));
  const std::string data = line.substr(8);
  if (static_cast<int>(data.size()) < 2 * vertices) throw std::runtime_error("glyph line shorter than its count");
  const int left = data[0] - 'R';
  const int right = data[1] - 'R';
  Shape s;
  s.advance = right - left;
  std::vector<PointF> line_points;
  auto flush = [&] {
    if (line_points.size() >= 2) s.lines.push_back(line_points);
    line_points.clear();
  };
  // The count includes the bounds, so points start at pair 1.
  for (int i = 1; i < vertices; ++i) {
    const char a = data[2 * i], b = data[2 * i + 1];
    if (a == ' ' && b == 'R') {
      flush();
      continue;
    }
    // File y grows downwards from 'R': 'F' (-12) becomes 9 + 12 = 21, and '[' (+9) becomes 0, the
    // baseline.
    line_points.push_back({static_cast<double>((a - 'R') - left), static_cast<double>(kBaseline - (b - 'R'))});
  }
  flush();
  // A glyph with strokes but no width between its bounds (the triplex J) is
  // given its ink's width and a margin of 2 on either side.
  if (s.advance <= 0 && !s.empty()) {
    double x0, y0, x1, y1;
    s.extents(x0, y0, x1, y1);
    s.move(2 - x0, 0);
    s.advance = x1 - x0 + 4;
  }
  return s;
}

}  // namespace

std::vector<Shape> read_hershey(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Shape> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    glyphs.push_back(parse(line));
  }
  // ascii_face reads indexes 0 to 94, for codes 32 to 126.
  if (glyphs.size() < 95) throw std::runtime_error(path + " holds fewer than 95 glyphs");
  return glyphs;
}

}  // namespace symfont
