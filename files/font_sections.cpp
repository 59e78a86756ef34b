/*
 * Writes and reads the names and kinds of a drawing's fonts, with one pair of helpers serving both
 * the drawing and the block stream. On output, the positive entries of READWRT.font_map choose the
 * fonts, and MAP_FONTS_OUT numbers them in the order in which they are written. On input, IDX_FONT
 * finds or adds each font, and UWRITE_COM.font_map turns its file number into the drawing's font
 * number.
 */
#include "files/font_sections.h"

#include <algorithm>
#include <iterator>

#include "database/counters.h"
#include "database/drawing_file_names.h"
#include "database/font_table.h"
#include "files/record_layer.h"
#include "files/table_maps.h"
#include "files/word_streams.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kNameWords = 64;             // 256 characters
constexpr int32_t kLastVersionWithoutKinds = 747;

int32_t font_limit(int32_t nfonts) { return std::clamp(nfonts, 0, kMapFonts); }

void store_fonts(const WordStream& s, int32_t nfonts) {
  const int32_t n = font_limit(nfonts);
  for (int32_t f = 1; f <= n; ++f) {
    // Zero marks a font the file does not carry and a negative entry a duplicate; neither has a
    // name or kind of its own in the section.
    if (READWRT.font_map[f - 1] <= 0) continue;
    TextRef name = XJFONT.name[f - 1].ref();
    const int32_t words = (static_cast<int32_t>(name.trimmed().size()) + 3) / 4;
    s.put(words);
    s.put_text(words, name);
  }
  // Kinds are tied to names by position alone, so this loop must pick the same fonts in the same
  // order as the one above.
  for (int32_t f = 1; f <= n; ++f)
    if (READWRT.font_map[f - 1] > 0) s.put(XJFONT.kind[f - 1]);
}

void read_fonts(const WordStream& s, int32_t nfonts, bool with_kinds) {
  std::fill(std::begin(UWRITE_COM.font_map), std::end(UWRITE_COM.font_map), 0);
  std::fill(std::begin(UWRITE_COM.new_font), std::end(UWRITE_COM.new_font), 0);
  UWRITE_COM.fonts_renumbered = 0;
  if (nfonts > kMapFonts)
    ctrace_printf("font section: %d fonts; those beyond %d are read and dropped\n", nfonts, kMapFonts);
  int32_t read = 0;
  for (int32_t i = 1; i <= nfonts; ++i) {
    const int32_t w = s.get();
    if (record_read_failed()) break;
    const int32_t words = std::clamp(w, 0, kNameWords);
    if (words != w) ctrace_printf("font section: font %d has a name of %d words\n", i, w);
    FixedText<256> raw;
    s.get_text(words, raw);
    // The rest of an overlong name is read off to keep the stream in step: for w = 70, 64 words
    // are kept and 6 skipped.
    for (int32_t extra = words; extra < w && !record_read_failed(); ++extra) s.get();
    if (record_read_failed()) break;
    read = i;
    if (i > kMapFonts) continue;
    // A grown count is the sign that IDX_FONT added the font; only such fonts take their kind from
    // the file.
    const int32_t count_before = XJCONT.font_count;
    const int32_t font = IDX_FONT(raw);
    if (XJCONT.font_count > count_before) {
      UWRITE_COM.new_font[i - 1] = 1;
    } else if (count_before >= kMaxFonts && font == 1) {
      // With a full table, font 1 may be a true match or the fallback, and comparing the names
      // tells which.
      FixedText<256> key;
      SYMFNX(key, raw);
      if (XJFONT.name[0].view() != key.view())
        ctrace_printf("font section: the font table is full; font %s is drawn with font 1\n", key.str().c_str());
    }
    UWRITE_COM.font_map[i - 1] = font;
    if (font != i) UWRITE_COM.fonts_renumbered = 1;
  }
  // After a broken name list the next word cannot be taken for a kind.
  if (!with_kinds || read < nfonts) return;
  for (int32_t i = 1; i <= nfonts; ++i) {
    const int32_t kind = s.get();
    if (record_read_failed()) return;
    if (i <= kMapFonts && UWRITE_COM.new_font[i - 1] == 1) XJFONT.kind[UWRITE_COM.font_map[i - 1] - 1] = kind;
  }
}

}  // namespace

void STORE_FONTS(int32_t& nfonts) { store_fonts(kDrawingStream, nfonts); }
void STORE_FONTS_DF3(int32_t& nfonts) { store_fonts(kBlockStream, nfonts); }

void MAP_FONTS_OUT(int32_t& nfonts) {
  std::fill(std::begin(READWRT.font_out_map), std::end(READWRT.font_out_map), 0);
  const int32_t n = font_limit(nfonts);
  // A font map of 1, 0, 2, -1 gives the output map 1, 0, 2, 1.
  int32_t number = 0;
  for (int32_t f = 1; f <= n; ++f)
    if (READWRT.font_map[f - 1] > 0) READWRT.font_out_map[f - 1] = ++number;
  // A duplicate font is written as the font it duplicates; its shapes too.
  for (int32_t f = 1; f <= n; ++f)
    if (READWRT.font_map[f - 1] < 0) READWRT.font_out_map[f - 1] = -READWRT.font_map[f - 1];
}

void READ_FONTS(int32_t& nfonts) { read_fonts(kDrawingStream, nfonts, true); }

void READ_FONTS_DF3(int32_t& nfonts, int32_t& version) {
  read_fonts(kBlockStream, nfonts, version > kLastVersionWithoutKinds);
}
