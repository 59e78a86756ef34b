#pragma once
// The drawing's font table: each stroke font the drawing uses once, by its
// bare upper-cased name (the key), with the name as spelt beside it so that
// its file opens on a case-sensitive file system. Font numbers are indexes
// 1..120; the number in use is the font count of XJCONT. Entry i of each
// array belongs to font number i + 1.
#include <cstdint>

#include "runtime/fixed_text.h"

inline constexpr int32_t kMaxFonts = 120;

inline constexpr int32_t kFontKindTrueType = 4;
inline constexpr int32_t kTtfIndexNew = -2;

struct XjFontBlock {
  FixedText<256> name[kMaxFonts];       // bare upper-cased names
  FixedText<256> real_name[kMaxFonts];  // the same names as spelt
  FixedText<256> ttf_face[kMaxFonts];   // TrueType face; blank while none was found
  int32_t kind[kMaxFonts] = {};         // kind word: 4 = a TrueType font
  int32_t ttf_index[kMaxFonts] = {};    // TrueType index: -2 for a new entry
  int32_t used[kMaxFonts] = {};         // 1 once its stroke font was loaded
  FixedText<256> ttf_ini_path;          // full path of TTF.INI, blank when not found
};
extern XjFontBlock XJFONT;

// The font number of a font file name (reduced with SYMFNX), added to the
// table when new. A full table (120 fonts) gives 1 and stores nothing.
int32_t IDX_FONT(TextRef name);
