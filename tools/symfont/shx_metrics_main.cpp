// shxmetrics: writes the character metrics of the 14 known SHX fonts as a
// C++ table, measured from the program's own stroke fonts of the same names
// so that text layout matches what is drawn. For each font and character
// code 32..258 four values in units of the text height (the height of a
// capital): the extent of the glyph's strokes, its advance, its left
// bearing and its top above the baseline (-9.9 for a glyph without strokes).
// The rows that drawings are known to rely on are written as given.
//
//   shxmetrics HERSHEY_DIR OUTPUT_FILE
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <string>

#include "tools/symfont/font_set.h"

namespace {

constexpr int kFirstCode = 32, kCodes = 227;
constexpr double kNoStrokesTop = -9.9;

struct Row {
  double glyph_width = 0, advance = 0, left = 0, top = kNoStrokesTop;
};

// The fonts in the order of their index.
const std::array<const char*, 14> kFonts = {"SIMPLEX", "TXT",    "SCRIPTS", "SCRIPTC", "ROMANS",
                                            "ROMANT",  "ROMANC", "MONOTXT", "ITALICT", "ITALIC",
                                            "ISOCP",   "COMPLEX", "GDT",    "AS_SYM"};

struct Given {
  const char* font;
  int code;
  Row row;
};
// Rows taken as given; a negative glyph width keeps the measured values and
// gives only the top.
const Given kGiven[] = {
    {"SIMPLEX", 'A', {0.7619, 1.0476, 0, 1.0}},    {"SIMPLEX", 'I', {0, 0.381, 0, 1.0}},
    {"SIMPLEX", 'g', {0.5714, 0.9048, 0, 0.6667}}, {"TXT", 'W', {1.0, 1.3333, 0, 1.0}},
    {"ISOCP", 'A', {0.6, 0.9, 0.15, 0.95}},        {"GDT", 'i', {1.5, 1.6905, 0.0952, 1.0}},
    {"SIMPLEX", '(', {-1, 0, 0, 1.1905}},          {"SCRIPTS", 'A', {-1, 0, 0, 1.0}},
    {"GDT", 'g', {-1, 0, 0, 1.2381}},
};

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  bool empty() const { return x0 > x1; }
};

constexpr double kPi = 3.14159265358979323846;

// The ink of an arc from start to end counter-clockwise (a full circle when
// they are equal): its ends and the axis points it passes.
void add_arc(Box& box, const symfont::Entry& e) {
  const double cx = e.p.x, cy = e.p.y;
  const double r = std::hypot(e.start.x - cx, e.start.y - cy);
  double a0 = std::atan2(e.start.y - cy, e.start.x - cx);
  double a1 = std::atan2(e.end.y - cy, e.end.x - cx);
  if (e.start.x == e.end.x && e.start.y == e.end.y) a1 = a0 + 2 * kPi;
  while (a1 <= a0) a1 += 2 * kPi;
  box.add(e.start.x, e.start.y);
  box.add(e.end.x, e.end.y);
  for (int k = -4; k <= 8; ++k) {
    const double a = k * kPi / 2;
    if (a > a0 && a < a1) box.add(cx + r * std::cos(a), cy + r * std::sin(a));
  }
}

Row measure(const symfont::Font& font, int code) {
  const auto it = font.glyphs.find(code);
  Row row;
  if (it == font.glyphs.end()) return row;
  const double unit = 100.0 * (font.units - 1);  // the height of a capital
  const symfont::Glyph& g = it->second;
  Box box;
  symfont::Point at;
  for (const symfont::Entry& e : g.entries) {
    if (e.kind == symfont::Entry::kMove) {
      at = e.p;
    } else if (e.kind == symfont::Entry::kDraw) {
      box.add(at.x, at.y);
      box.add(e.p.x, e.p.y);
      at = e.p;
    } else {
      add_arc(box, e);
    }
  }
  row.advance = g.advance / unit;
  if (box.empty()) return row;
  row.glyph_width = (box.x1 - box.x0) / unit;
  row.left = box.x0 / unit;
  row.top = box.y1 / unit;
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shxmetrics HERSHEY_DIR OUTPUT_FILE\n");
    return 2;
  }
  try {
    std::map<std::string, symfont::Font> fonts;
    for (symfont::NamedFont& f : symfont::build_font_set(argv[1])) fonts[f.file] = std::move(f.font);
    std::string out = "// Written by shxmetrics from the program's stroke fonts: do not edit.\n";
    for (const char* name : kFonts) {
      const auto it = fonts.find(std::string(name) + ".SYM");
      if (it == fonts.end()) throw std::runtime_error(std::string("no stroke font ") + name);
      out += "{ // " + std::string(name) + "\n";
      for (int i = 0; i < kCodes; ++i) {
        const int code = kFirstCode + i;
        Row row = measure(it->second, code);
        if (std::string(name) == "AS_SYM" && (code < 94 || code > 122)) row = {0, 0.3, 0, 0};
        for (const Given& g : kGiven) {
          if (std::string(name) != g.font || code != g.code) continue;
          if (g.row.glyph_width < 0)
            row.top = g.row.top;
          else
            row = g.row;
        }
        char line[128];
        std::snprintf(line, sizeof line, "{%.4ff, %.4ff, %.4ff, %.4ff},\n", row.glyph_width, row.advance, row.left,
                      row.top);
        out += line;
      }
      out += "},\n";
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shxmetrics: %s\n", e.what());
    return 1;
  }
  return 0;
}
