#pragma once
// Reading Hershey fonts in the James Hurt format (".jhf"): one glyph a line,
// a five-character number, a three-character vertex count, then pairs of
// letters: the left and right bounds, then the vertices (letter - 'R' = the
// coordinate, y downwards), " R" lifting the pen. The 96 glyphs of a file
// stand for the codes 32 to 127.
#include <string>
#include <vector>

#include "tools/symfont/shape.h"

namespace symfont {

// The glyphs of a file as shapes with the baseline (Hershey y = 9) at 0 and
// the left bound at x = 0; throws std::runtime_error when the file cannot be
// read or a line is damaged.
std::vector<Shape> read_hershey(const std::string& path);

}  // namespace symfont
