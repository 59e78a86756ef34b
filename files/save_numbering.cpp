/*
 * Supplies the numbers that a save writes in place of the live ones. STONUM brackets a write by
 * saving the counters and putting them back, GCOSTR translates the symbol inside a fill word, and
 * the font functions fill READWRT.font_map. Building that map also rewrites names in the shared
 * font table and sets use flags there.
 */
#include "files/save_numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "database/counters.h"
#include "database/drawing_file_names.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/renumber_maps.h"
#include "database/upcalls.h"
#include "files/table_maps.h"
#include "geometry/half_words.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"

void STONUM(int32_t& mode) {
  for (int32_t k = 0; k < 7; ++k) {
    if (mode == 1) {
      READWRT.saved_count[k] = XJCONT.count[k];
      READWRT.saved_highest[k] = XJCONT.highest[k];
    } else {
      XJCONT.count[k] = READWRT.saved_count[k];
      XJCONT.highest[k] = READWRT.saved_highest[k];
    }
  }
}

void GCOSTR(int32_t& word, int32_t& out) {
  out = word;
  int32_t code = 0;
  GET_HIGH(word, code);
  if (code < 1000) return;
  int32_t symbol = code - 1000;
  // Code 1007 with symbol 7 filed as 3 becomes 1003; a file number of 0 leaves the bare 1000,
  // which is turned into 0 below.
  code = 1000 + std::abs(NEWST(symbol));
  if (code == 1000) code = 0;
  PUT_HIGH(out, code);
}

namespace {

// The font's name reduced to the bare font name the file carries: cut at the
// first "." of its file name (a "." in a folder stays), then SYMFNX.
void reduce_font_name(int32_t f) {
  FixedText<256>& spelt = XJFONT.real_name[f - 1];
  std::string name = spelt.str().empty() ? XJFONT.name[f - 1].str() : spelt.str();
  // The search for the dot starts after the last slash: "a.b/ROMAN.X" is cut to "a.b/ROMAN", not
  // to "a".
  const size_t file_start = name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1;
  const size_t dot = name.find('.', file_start);
  if (dot != std::string::npos) name.resize(dot);
  FixedText<256> cut(name);
  SYMFNX(XJFONT.name[f - 1], cut, spelt);
}

void number_fonts(int32_t& n, bool block) {
  n = std::clamp(n, 0, kMaxFonts);
  for (int32_t f = 1; f <= n; ++f) READWRT.font_map[f - 1] = 0;
  int32_t uses[kMaxFonts] = {};
  int32_t kind = kSymbol, first = 1, last = 0;
  ENTS_RANGE(kind, first, last);
  if (!block) first = 1;
  for (int32_t s = std::max(first, 1); s <= last && n >= 1; ++s) {
    GSTSTR(s);
    int32_t code = XJTEXT.rec.word(symbol_word::kCode);
    if (std::fabs(XJTEXT.rec.dbl(symbol_word::kSize1)) < kNoHeight || code <= 0 || IS_TEXT() != 1) continue;
    int32_t font = 0;
    GET_LOW(code, font);
    // A font number outside 1..n counts as a use of the nearest end, so the array indexes stay
    // within range.
    font = std::clamp(font, 1, n);
    XJFONT.used[font - 1] = 1;
    uses[font - 1] = 1;
  }
  auto considered = [&](int32_t f) { return block ? uses[f - 1] == 1 : XJFONT.used[f - 1] != 0; };
  int32_t count = 0;
  for (int32_t f = 1; f <= n; ++f) {
    if (!(considered(f) || (!block && f == 1)) || XJFONT.name[f - 1].str().empty()) continue;
    reduce_font_name(f);
    XJFONT.ttf_index[f - 1] = kTtfIndexNew;
    int32_t& map = READWRT.font_map[f - 1];
    // Earlier names are already reduced, so equal names match here. Names A, B, A give the map 1,
    // 2, -1 and a count of 2.
    for (int32_t i = 1; i < f && map == 0; ++i)
      if (considered(i) && READWRT.font_map[i - 1] != 0 && XJFONT.name[i - 1].view() == XJFONT.name[f - 1].view())
        map = -std::abs(READWRT.font_map[i - 1]);
    if (map == 0) map = ++count;
  }
  n = count;
}

}  // namespace

void XJNFON(int32_t& n) { number_fonts(n, false); }
void XJNFON_DF3(int32_t& n) { number_fonts(n, true); }

void FILED_MSG(int32_t& id) {
  if (import_in_dxf_switch() != 0) return;
  FixedText<256> line;
  std::string text = std::string(get_res_string(id)) + " " + get_res_string2(2796);
  line.assign(text);
  CPRINT256(line);
}
