#pragma once
// The drawing's text styles and the choice of the program font that draws
// each text: a stroke font, a TrueType face or one of the symbol fonts. The
// style table is rebuilt for every drawing; the STYLES.INI lists are read once
// a program run; the font table, the register cache and the mapping cache
// start again with every read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/font_table.h"
#include "dwgkit/group.h"

// ---- Text style table ----

inline constexpr size_t kMaxTextStyles = 100;
inline constexpr size_t kStyleNameLength = 31;  // names and font file names
inline constexpr size_t kFaceSpecLength = 47;

// Special kinds of a style, from its big font.
inline constexpr int32_t kStyleBigFont = 1;
inline constexpr int32_t kStyleSymbolFont = 2;    // "as_sym", "asd_bkap"
inline constexpr int32_t kStyleExtendedFont = 3;  // "extfont": double-byte full-width text
inline constexpr int32_t kStyleSpecialFont = 4;   // the big fonts SPECIAL.SHX and its short name

struct TextStyle {
  std::string name;       // at most 31 characters
  std::string font_file;  // name and extension, no folder; at most 31
  std::string big_font;   // the same; empty when the style has none
  std::string face_spec;  // "face|b%1d|i%1d|p%d|"; at most 47; empty for stroke fonts
  double width_factor = 1.0;
  dwgkit::Handle handle = 0;
  int32_t special_kind = 0;
  int32_t backwards = 0;  // 2 when the style writes backwards
  // The program's font that draws the style's texts, as this program's
  // writer names it (a mark-up text kept in its font); empty for others.
  std::string program_font;
  int32_t program_font_truetype = 0;
};

struct TextStyleTable {
  std::vector<TextStyle> records;  // in the drawing's table order
  bool has_symbol_font = false, has_special_font = false, has_extended_font = false;
  std::string default_font = "txt";  // STANDARD's font file
  std::string default_face;          // STANDARD's face description
};
extern TextStyleTable style_table;

// Fills the style table from the open drawing (status always 0).
void read_style_table(int32_t& status);
// The style table emptied (after a read).
void free_style_table();
// The record index (from 0) of the style with that handle; a null handle or
// one not in the table gives record 0. The outputs are the record's values
// ("STANDARD" and the default font when the table is empty).
int32_t style_by_handle(dwgkit::Handle handle, std::string& name, std::string& font_file, std::string& face_spec,
                        int32_t& backwards);
// The index (from 0) of the style of that name (case ignored), -1 when none.
int32_t style_index_by_name(std::string_view name);
// Empties the face description; a style in the table gives its font file
// and (when it has one) its face description.
void style_font_by_name(std::string_view name, std::string& font_file, std::string& face_spec);
// The staged text's width factor becomes the named style's.
void style_set_width_global(std::string_view name);

// The full name (name id 4) that a TrueType file's "name" table gives: the
// last Macintosh record (platform 1), else the last Windows record
// (platform 3, UTF-16) turned into single-byte text; "" when the file cannot
// be read or has none.
std::string read_ttf_full_name(const std::string& path);
// The path of a font file in the system's font folders, its name matched
// without regard to letter case; "" when none holds it.
std::string find_system_font_file(std::string_view file_name);

// ---- Text mode switches of the text being read ----

struct TextModes {
  int32_t symbol_font = 0;   // the style is of kind 2
  int32_t special_font = 0;  // kind 4
  int32_t greek = 0;
  int32_t backwards = 0;
  int32_t negative_font = 0;  // the mapped font is listed in FontsNegative
};
extern TextModes text_modes;
// All switches off (with the staged text item).
void clear_text_modes();

// ---- Font table and font choice ----

inline constexpr int32_t kFontSlots = kMaxFonts;
inline constexpr int32_t kFontKindStroke = 1;  // kFontKindTrueType: a TrueType face

// The fonts registered for the engine's font list, slots numbered from 1;
// the count of slots in use is the number the engine has fetched
// (font_slots_handed).
extern std::array<std::string, kFontSlots> font_slot_names;

// The font table, the register cache, the mapping cache and the text modes
// start again (the start of a read): a read that ended inside a symbol-font
// text must not map the next read's fonts as symbol fonts.
void reset_text_fonts();
// The same, with the font table holding the engine's font list (a mark-up
// import adds to the drawing that is loaded).
void load_engine_font_names();
// Makes the name the current text font (kind 4 TrueType, else 1); its slot.
int32_t register_text_font(const std::string& name, int32_t truetype);
// 1 when the face name of the description is an installed font family.
int32_t truetype_face_exists(std::string_view face_spec);
// Chooses and registers the font of a text of the style; 1 when the style's
// font is Arial, else 0. font_file and face_spec are the style's (the
// table's unless keep_face is set); truetype tells whether a face was chosen.
int32_t map_text_font(const std::string& style, std::string& font_file, int32_t backwards, int32_t keep_face,
                      int32_t& truetype, std::string& face_spec);
// The font of a text run, a dimension text or a mark-up text: an installed
// face directly, else the mapping; then the engine takes the font.
void select_text_font(const std::string& style, std::string font_file, std::string face_spec, int32_t backwards);
// Sets Greek mode when the style name or the font file begins with "greek".
void set_greek_mode_from(std::string_view style, std::string_view font_file);

// The STYLES.INI lists: pairs of key and value, keys compared without case.
struct FontListEntry {
  std::string key, value;
};
void load_user_fonts();
void load_fonts_negative();
void load_style_overrides();
// The value of the first entry of the key; false when none has it.
bool find_user_font(std::string_view key, std::string& value);
bool find_negative_font(std::string_view key, std::string& value);
bool find_style_override(std::string_view key, std::string& value);

// ---- The TEXT reader ----

// Texts in a font listed in FontsNegative are placed left-justified: right
// at the alignment point, aligned and fit with a sane size.
void fix_text_justification();
// The last text's height and width factor back to 1.0 (program start).
void reset_last_text_size();
