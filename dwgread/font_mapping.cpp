// Which program font draws a text: the mapping from a drawing's text style
// and font file to a stroke font or an installed TrueType face, through the
// sections of dxf6.ini and the lists of STYLES.INI, and the font table that
// hands the chosen fonts to the engine.
#include <strings.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "text/ttf_fonts.h"

// Turns a style, font file and face description into a font slot, leaving the choice in
// staged_text. map_text_font does the choosing, register_text_font finds or fills the slot, and
// make_current stages it. The mode flags are only raised while mapping and stay raised until
// clear_text_modes, so a flag left from one text also affects the next. Two caches and a memo of
// dxf6.ini values shorten repeated work; reset_text_fonts empties them together with the slots.
TextModes text_modes;
// Slots are numbered from 1, so slot n is stored at index n - 1.
std::array<std::string, kFontSlots> font_slot_names;

namespace {

constexpr int kIniValueSize = 256;

bool font_equal_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool font_starts_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Folds only A to Z and leaves other bytes as they are, so the result does not depend on the
// locale.
std::string font_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The STYLES.INI lists.
std::vector<FontListEntry> user_fonts, fonts_negative, style_overrides;

// The last registered font and its slot.
struct RegisterCache {
  std::string name;
  // 0 means that nothing is cached, since real slots start at 1.
  int32_t slot = 0;
};
RegisterCache register_cache;

// The last mapping: style, width factor, and what it chose.
struct MappingCache {
  bool valid = false;
  std::string style;
  // Part of the key: the same style with another width factor is mapped again.
  double width_factor = 0;
  int32_t truetype = 0;
  std::string face_spec;
  int32_t slot = 0;
};
MappingCache mapping_cache;

// Reads entries 1 to "num", at most 10000. Each is split at its first comma, so "a,b,c" gives key
// "a" and value "b,c"; without a comma the value is empty. A missing file path or "num" gives an
// empty list.
std::vector<FontListEntry> read_font_list(const char* section) {
  std::vector<FontListEntry> list;
  const std::string& path = styles_ini_path();
  if (path.empty()) return list;
  ini_set_file(path.c_str());
  ini_set_section(section);
  const int count = ini_get_int("num", 0);
  char value[kIniValueSize];
  for (int i = 1; i <= count && i <= 10000; ++i) {
    ini_get_string_n(i, "", value, sizeof value);
    const std::string entry(value);
    const size_t comma = entry.find(',');
    if (comma == std::string::npos)
      list.push_back({entry, ""});
    else
      list.push_back({entry.substr(0, comma), entry.substr(comma + 1)});
  }
  return list;
}

// The first matching entry wins, even if its value is empty. Without a match, value keeps what it
// held.
bool find_in(const std::vector<FontListEntry>& list, std::string_view key, std::string& value) {
  for (const FontListEntry& e : list)
    if (font_equal_nocase(e.key, key)) {
      value = e.value;
      return true;
    }
  return false;
}

// The values of dxf6.ini that the mapping looked up in this read, by
// section and font_lower-case key: a drawing maps its styles again and again,
// and the file does not change during a read.
std::unordered_map<std::string, std::string> ini_values;

// A value of a dxf6.ini section; "" when missing or "0".
std::string dxf_ini_value(const char* section, const std::string& key) {
  if (dxf_ini_path().empty() || key.empty()) return "";
  // The line break keeps section and key apart, so that two different pairs cannot join into the
  // same text.
  const std::string memo_key = std::string(section) + "\n" + font_lower(key);
  if (const auto it = ini_values.find(memo_key); it != ini_values.end()) return it->second;
  ini_set_file(dxf_ini_path().c_str());
  ini_set_section(section);
  char value[kIniValueSize];
  ini_get_string(key.c_str(), "", value, sizeof value);
  const std::string v(value);
  // Misses are remembered as "" too, so an absent key costs one file lookup per read.
  return ini_values[memo_key] = v == "0" ? "" : v;
}

// The font when nothing else maps the style.
std::string default_stroke_font() {
  const std::string value = dxfin_settings.use_code_page != 0
                                ? dxf_ini_value("DefaultFont", std::to_string(drawing_marks.codepage))
                                : dxf_ini_value("MapSymbolsIn", "NO_MATCH");
  return value.empty() ? "SIMPLEX_UF" : value;
}

// The style's special kind; 0 for a style not in the table.
int32_t special_kind_of(std::string_view style) {
  const int32_t i = style_index_by_name(style);
  return i < 0 ? 0 : style_table.records[size_t(i)].special_kind;
}

// The face name of a face description ("Arial|b1" gives "Arial").
std::string face_part(std::string_view face_spec) {
  std::string face;
  int32_t bold = 0, charset = 0, italic = 0;
  split_font_spec(std::string(face_spec), face, bold, charset, italic);
  return face;
}

// A slot outside 1 to kFontSlots stages an empty name instead of reading past the table.
void make_current(int32_t slot, int32_t truetype) {
  staged_text.font_slot = slot;
  staged_text.font_name = slot >= 1 && slot <= kFontSlots ? font_slot_names[size_t(slot - 1)] : "";
  staged_text.font_flags = truetype != 0 ? kFontKindTrueType : kFontKindStroke;
}

}  // namespace

void clear_text_modes() { text_modes = TextModes{}; }

void load_engine_font_names() {
  // Must come first, because it would wipe the names stored below.
  reset_text_fonts();
  int32_t engine_fonts = 0;
  LOAD_XJSYMLIST(engine_fonts);
  const int32_t count = std::clamp(engine_fonts, 0, kFontSlots);
  for (int32_t n = 1; n <= count; ++n) {
    // The name arrives in string slot 1 and has to be copied before the next call replaces it.
    GET_XJSYM_NAME(n);
    font_slot_names[size_t(n - 1)] = get_cstring(1);
  }
  font_slots_handed = count;
}

// The STYLES.INI lists are not touched here; free_style_lists releases them.
void reset_text_fonts() {
  font_slot_names.fill("");
  font_slots_handed = 0;
  register_cache = RegisterCache{};
  mapping_cache = MappingCache{};
  ini_values.clear();
  clear_text_modes();
}

int32_t register_text_font(const std::string& name, int32_t truetype) {
  int32_t slot = 0;
  // This also finds a font just stored behind the handed slots, which the search below does not
  // reach.
  if (register_cache.slot != 0 && font_equal_nocase(register_cache.name, name)) {
    slot = register_cache.slot;
  } else {
    for (int32_t i = 1; i <= font_slots_handed && i <= kFontSlots; ++i)
      if (font_equal_nocase(font_slot_names[size_t(i - 1)], name)) {
        slot = i;
        break;
      }
    if (slot == 0) {
      if (font_slots_handed < kFontSlots) {
        // The count is not raised here: with 40 slots handed, a new font is stored in slot 41 and
        // font_slots_handed stays 40.
        slot = font_slots_handed + 1;
        font_slot_names[size_t(slot - 1)] = name;
      } else {
        slot = 1;  // a full table: every new font takes the first slot
      }
    }
    register_cache = {name, slot};
  }
  make_current(slot, truetype);
  return slot;
}

int32_t truetype_face_exists(std::string_view face_spec) {
  // A face whose metric-compatible twin is installed is drawn by the twin,
  // as the TrueType output draws it: it counts as installed.
  return ttf_face_available(face_part(face_spec).substr(0, kTtfFaceLength));
}

// Compares beginnings without regard to case, so "GreekS.shx" counts. It never clears the flag.
void set_greek_mode_from(std::string_view style, std::string_view font_file) {
  if (font_starts_nocase(style, "greek") || font_starts_nocase(font_file, "greek")) text_modes.greek = 1;
}

// Returns 1 only when the font is "arial" and neither [MapFontsIn] nor an installed face settled
// it, otherwise 0. With keep_face nonzero the caller's face_spec is used instead of the style's,
// and the cached mapping is bypassed.
int32_t map_text_font(const std::string& style, std::string& font_file, int32_t backwards, int32_t keep_face,
                      int32_t& truetype, std::string& face_spec) {
  if (face_spec.empty()) font_file = face_part(font_file);
  truetype = 0;
  if (keep_face == 0) face_spec.clear();

  // A style this program wrote to keep a text's font names the font.
  if (const int32_t i = style_index_by_name(style); i >= 0) {
    const TextStyle& s = style_table.records[size_t(i)];
    if (!s.program_font.empty()) {
      truetype = s.program_font_truetype;
      if (truetype != 0) face_spec = s.program_font;
      mapping_cache.valid = false;
      register_text_font(s.program_font, truetype);
      // Leaves before the symbol, negative and greek checks, so this path raises no mode.
      return 0;
    }
  }

  const int32_t kind = special_kind_of(style);
  if (kind == kStyleSymbolFont && style_table.has_symbol_font) {
    text_modes.symbol_font = 1;
    font_file = "as_sym.shx";
  } else if (kind == kStyleSpecialFont) {
    text_modes.special_font = 1;
    font_file = "spec_sym.shx";
  }
  // Tests the flags rather than kind, so a mode raised by an earlier call still counts. It keeps
  // the style lookup below from replacing the symbol font file.
  const bool symbol_mode = text_modes.symbol_font != 0 || text_modes.special_font != 0;

  int32_t arial = 0;
  if (keep_face == 0 && !symbol_mode && mapping_cache.valid && font_equal_nocase(mapping_cache.style, style) &&
      mapping_cache.width_factor == staged_text.width_factor) {
    truetype = mapping_cache.truetype;
    face_spec = mapping_cache.face_spec;
    make_current(mapping_cache.slot, truetype);
  } else {
    mapping_cache.valid = true;
    mapping_cache.style = style;
    mapping_cache.width_factor = staged_text.width_factor;
    if (keep_face == 0 && !symbol_mode) style_font_by_name(style, font_file, face_spec);
    const std::string base = get_file_title(font_file);

    std::string result;
    if (backwards != 0) {
      // Backwards text skips the other maps: the font is looked up first, then the style, then the
      // fixed fallback applies.
      result = dxf_ini_value("BackwardsFonts", base);
      if (result.empty()) result = dxf_ini_value("BackwardsFonts", style);
      if (result.empty()) result = "TECHNO_M_UF";
    } else if (std::string mapped = dxf_ini_value("MapFontsIn", base); !mapped.empty()) {
      result = mapped;
    } else if (truetype_face_exists(face_spec) != 0) {
      result = face_spec;
      truetype = 1;
    } else {
      if (font_equal_nocase(base, "arial")) arial = 1;
      // For style "NOTES" with font "romans", "NOTES" is normally tried first; matching fonts
      // first swaps the two.
      const bool font_first = keep_face != 0 || dxfin_settings.match_fonts_first != 0 || arial != 0;
      const std::string& key1 = font_first ? base : style;
      const std::string& key2 = font_first ? style : base;
      if (!find_style_override(style, result)) {
        for (const std::string* key : {&key1, &key2}) {
          result = dxf_ini_value("MapSymbolsIn", *key);
          // Both sources are tried for one key before the other key gets its turn. A user font
          // with an empty value also ends the search, and the default font is then taken.
          if (!result.empty() || find_user_font(*key, result)) break;
        }
        if (result.empty()) result = default_stroke_font();
      }
    }
    // Applies to whatever was chosen above, including a backwards or TrueType font; truetype is
    // not changed.
    if (std::string negative; find_negative_font(result, negative)) {
      result = negative;
      text_modes.negative_font = 1;
    }
    // A cache hit returns 0 and does not raise negative_font, so mappings that need either cannot
    // be reused. One made with keep_face came from the caller's face, not from the style alone.
    if (text_modes.negative_font != 0 || arial != 0 || keep_face != 0) mapping_cache.valid = false;
    mapping_cache.slot = register_text_font(result, truetype);
  }
  // Runs after a cache hit as well, because the cache does not record the greek mode.
  set_greek_mode_from(style, font_file);
  mapping_cache.truetype = truetype;
  mapping_cache.face_spec = face_spec;
  return arial;
}

// An installed face is registered directly, ahead of any ini map; otherwise the mapping runs with
// keep_face set. The texts are taken by value, so what the mapping changes in them does not reach
// the caller.
void select_text_font(const std::string& style, std::string font_file, std::string face_spec, int32_t backwards) {
  if (truetype_face_exists(face_spec) != 0) {
    set_greek_mode_from(style, font_file);
    register_text_font(face_spec, 1);
    mapping_cache.valid = false;
  } else {
    int32_t truetype = 0;
    map_text_font(style, font_file, backwards, 1, truetype, face_spec);
  }
  int32_t mode = 0, slot = 0;
  // Comes last, once staged_text holds the chosen font; mode and slot are not read afterwards.
  LOAD_FONTNAME(mode, slot);
}

void load_user_fonts() { user_fonts = read_font_list("UserFonts"); }
void load_fonts_negative() { fonts_negative = read_font_list("FontsNegative"); }
void load_style_overrides() { style_overrides = read_font_list("StyleOverride"); }

void free_style_lists() {
  // Swapping with an empty temporary releases the memory, which clear() would keep as capacity.
  std::vector<FontListEntry>().swap(user_fonts);
  std::vector<FontListEntry>().swap(fonts_negative);
  std::vector<FontListEntry>().swap(style_overrides);
}

bool find_user_font(std::string_view key, std::string& value) { return find_in(user_fonts, key, value); }
bool find_negative_font(std::string_view key, std::string& value) { return find_in(fonts_negative, key, value); }
bool find_style_override(std::string_view key, std::string& value) { return find_in(style_overrides, key, value); }
