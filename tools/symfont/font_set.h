#pragma once
// The font set that ships with the program, built from Hershey faces and the
// author's own stroke table.
#include <string>
#include <vector>

#include "tools/symfont/glyph.h"

namespace symfont {

struct NamedFont {
  std::string file;  // e.g. "SIMPLEX_UF.SYM"
  Font font;
};

// Every shipped font, from the Hershey files in hershey_dir; throws
// std::runtime_error when a file is missing or damaged.
std::vector<NamedFont> build_font_set(const std::string& hershey_dir);

}  // namespace symfont
