#pragma once
// The drawing's font table: each stroke font the drawing uses once, by its
// bare upper-cased name (the key), with the name as spelt beside it so that
// its file opens on a case-sensitive file system. Font numbers are indexes
// 1..120; the number in use is the font count of XJCONT.
#include <cstdint>

#include "runtime/fixed_text.h"

inline constexpr int32_t kMaxFonts = 120;

struct XjFontBlock {
  FixedText<256> name[kMaxFonts];       // bare upper-cased names
  FixedText<256> real_name[kMaxFonts];  // the same names as spelt
};
extern XjFontBlock XJFONT;

// The font number of a font file name (reduced with SYMFNX), added to the
// table when new. A full table (120 fonts) gives 1 and stores nothing.
int32_t IDX_FONT(TextRef name);
