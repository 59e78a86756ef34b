#pragma once
// The small font that the author writes in every file kind for the font
// loader's tests: a blank, a glyph of moves and draws, one with an arc, one
// with a descender, the last code of 96-character tables and, for the
// 128-character kind-0 file only, a code beyond it.
#include "tools/symfont/glyph.h"

namespace symfont {

inline Font test_font(bool with_code_150) {
  Font f;
  f.units = 22;
  f.glyphs[32] = Glyph{1000, {}};
  f.glyphs[65] = Glyph{1800,
                       {{Entry::kMove, {100, 0}, {}, {}},
                        {Entry::kDraw, {900, 2100}, {}, {}},
                        {Entry::kDraw, {1700, 0}, {}, {}},
                        {Entry::kMove, {400, 700}, {}, {}},
                        {Entry::kDraw, {1400, 700}, {}, {}}}};
  f.glyphs[79] = Glyph{2000, {{Entry::kArc, {1000, 1000}, {1900, 1000}, {1900, 1000}}}};
  f.glyphs[103] = Glyph{1900,
                        {{Entry::kMove, {1500, 1400}, {}, {}},
                         {Entry::kDraw, {1500, -600}, {}, {}},
                         {Entry::kArc, {1000, -600}, {1500, -600}, {500, -600}}}};
  f.glyphs[127] = Glyph{1200, {{Entry::kMove, {200, 300}, {}, {}}, {Entry::kDraw, {6000, 300}, {}, {}}}};
  if (with_code_150) f.glyphs[150] = Glyph{800, {{Entry::kMove, {0, 0}, {}, {}}, {Entry::kDraw, {700, 0}, {}, {}}}};
  return f;
}

}  // namespace symfont
