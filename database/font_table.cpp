/*
 * Looks up a font by its SYMFNX key and appends it when missing. The count in XJCONT bounds the
 * search, so it must agree with the filled entries.
 */
#include "database/font_table.h"

#include "database/counters.h"
#include "database/drawing_file_names.h"

XjFontBlock XJFONT;

int32_t IDX_FONT(TextRef name) {
  int32_t& count = XJCONT.font_count;
  // count is a reference, so this correction is written back to XJCONT.
  if (count < 0) count = 0;
  if (count > kMaxFonts) {
    count = kMaxFonts;
    return 1;
  }
  FixedText<256> key, real;
  SYMFNX(key, name, real);
  for (int32_t i = 1; i <= count; ++i)
    if (XJFONT.name[i - 1].view() == key.view()) return i;
  // Tested after the search, so a full table still finds the fonts it holds.
  if (count >= kMaxFonts) return 1;
  count += 1;
  XJFONT.name[count - 1] = key;
  XJFONT.real_name[count - 1] = real;
  XJFONT.ttf_face[count - 1].ref().fill_blank();
  XJFONT.kind[count - 1] = 0;
  XJFONT.ttf_index[count - 1] = kTtfIndexNew;
  XJFONT.used[count - 1] = 0;
  return count;
}
