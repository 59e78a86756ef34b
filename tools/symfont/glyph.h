#pragma once
// The font model of the stroke-font author: glyphs as pen moves, draws and
// arcs in hundredths of a font unit, relative to the character's origin on
// the baseline (x to the right, y up).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace symfont {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

struct Entry {
  enum Kind { kMove, kDraw, kArc };
  Kind kind = kMove;
  Point p;               // move or draw target; arc: its centre
  Point start, end;      // arc: counter-clockwise from start to end (equal: full circle)
};

struct Glyph {
  int32_t advance = 0;   // hundredths of a font unit
  std::vector<Entry> entries;
};

struct Font {
  int32_t units = 22;                 // N: N - 1 font units make the height of a capital
  std::map<int32_t, Glyph> glyphs;    // by character code (32..65535)
};

// File kinds by tag.
enum class FileKind { kSequential, kIndexedSwapped, kIndexedPairs };  // "XJSQ", "VTUF", "VTUC"

// A glyph's stroke entries (x code, y) as a file of the kind stores them,
// ending with the end entry (0, 0).
std::vector<std::pair<int32_t, int32_t>> stroke_entries(const Glyph& glyph, FileKind kind);
// The font as a font file of the kind; throws std::runtime_error when the
// font does not fit the kind (codes, coordinates, counts).
std::string encode_font(const Font& font, FileKind kind);
// Writes the encoded font to path; throws on failure.
void write_font(const Font& font, FileKind kind, const std::string& path);

}  // namespace symfont
