#include "text/font_loader.h"

#include <cstdint>
#include <string>

#include "database/drawing_file_names.h"
#include "database/font_table.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "text/font_store.h"
#include "text/kept_fonts.h"
#include "text/sym_file.h"
#include "text/text_state.h"

namespace {

constexpr int32_t kNotAFontFile = 1085;
constexpr int32_t kTrueTypeKind = 4;
constexpr int32_t kFirstCode = 32;
constexpr int32_t kLastCode = 65535;

// The bare name (no folder, no extension) of the font in memory: a text
// asks for its font by name, and only a different name reads a file.
std::string g_loaded_bare;

std::string bare_name(TextRef name) {
  FixedText<256> bare;
  SYMFNX(bare, name);
  return bare.str();
}

// The bare name of the name a text asked for last, kept with the folders it
// was taken against: the texts of a drawing ask for the same few fonts over
// and over, and taking the name apart each time costs more than the rest of
// the font check. The memo is compared in place, without building a key.
struct BareNameMemo {
  bool valid = false;
  std::string name, work, program, data;
  std::string bare;

  bool same(std::string_view asked, std::string_view w, std::string_view p, std::string_view d) const {
    return valid && asked == name && w == work && p == program && d == data;
  }
};
BareNameMemo g_bare_memo;

const std::string& remembered_bare_name(std::string_view asked) {
  const std::string_view work = engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len);
  const std::string_view program = engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len);
  const std::string_view data = engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len);
  if (!g_bare_memo.same(asked, work, program, data)) {
    g_bare_memo.bare = bare_name(FixedText<256>(asked));
    g_bare_memo.name = asked;
    g_bare_memo.work = work;
    g_bare_memo.program = program;
    g_bare_memo.data = data;
    g_bare_memo.valid = true;
  }
  return g_bare_memo.bare;
}

// A font that could not be opened, neither could the default, kept with the
// folders it was looked for in: each further text in that font would search
// the folders again to no avail. Forgotten with the font in memory, at the
// next drawing.
struct MissingFont {
  std::string bare, work, program, data;
  bool noted = false;

  bool same_search(const std::string& name) const {
    return noted && name == bare && work == engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len) &&
           program == engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len) &&
           data == engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len);
  }
  void note(const std::string& name) {
    noted = true;
    bare = name;
    work = engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len);
    program = engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len);
    data = engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len);
  }
};
MissingFont g_missing;

// The file name to open: ".SYM" appended unless the name ends in exactly that.
FixedText<256> file_name_of(std::string_view name) {
  std::string file(name);
  if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".SYM") != 0) file += ".SYM";
  return FixedText<256>(file);
}

// Opens a font file along the engine's folders; 0 when one was found.
int32_t open_font(std::string_view name) {
  FixedText<256> file = file_name_of(name);
  int32_t status = 1;
  OPEN_SYM_FILE_FOR_READ(file, status);
  return status;
}

// Reads the open font file into the store; the read's error (0 = read and checked).
int32_t read_font() {
  int32_t error = 0;
  if (XJCMS1.font_file_kind == 0)
    READ_SYM_DATA_00(error);
  else
    READ_SYM_DATA_01(error);
  if (error != 0)
    clear_font_store();
  else
    note_font_read_into_store();
  return error;
}

void report_not_a_font(std::string_view name) {
  int32_t id = kNotAFontFile;
  FixedText<256> text(name);
  int32_t length = static_cast<int32_t>(name.size());
  CERR2(id, text, length);
}

int16_t low_half(int32_t word) { return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFFu); }
int16_t high_half(int32_t word) { return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16); }

// A stroke pointer p of a font of n characters either means "no strokes"
// (p <= 0 or p < n) or names entry p - n, which must lie in the stroke area.
bool pointer_inside(int32_t p, int32_t n, int64_t entries) {
  if (p <= 0 || p < n) return true;
  const int64_t e = static_cast<int64_t>(p) - n;
  return e >= 1 && e <= entries;
}

// N into the text state and the scale factors for the current height.
void take_font_units(int32_t n_units) {
  XJCMS.font_units = n_units;
  double height = XJCMS.height;
  SYMSIZ(height);
}

int32_t fail() {
  close_sym_file();
  return 1;
}

int32_t read_sequential() {
  start_font_store(0);
  int32_t status = 0;
  int32_t header[4] = {};
  read_sym_items_swapped(status, {{header, sizeof header}});
  if (status != 0) return fail();
  const int32_t size_word = header[2];
  const int32_t n = size_word / 256;
  const int32_t n_units = size_word % 256;
  if (n < 0 || n > kMaxSequentialChars || n_units < 2) return fail();
  const int32_t table = n <= kSmallTableChars ? 384 : 512;
  const int64_t area_bytes = 4 * static_cast<int64_t>(header[3]) - table;
  if (area_bytes < 0 || area_bytes > 4 * static_cast<int64_t>(kMaxStrokeWords)) return fail();

  int32_t skipped = 3 * table;
  skip_sym_bytes(skipped);
  int32_t width_words[kMaxSequentialChars] = {};
  read_sym_items_swapped(status, {{width_words, table}, {XJCMS1.origins, table}, {XJCMS1.pointer_words, table}});
  if (status != 0) return fail();
  for (int32_t k = 1; k <= n; ++k) XJCMS1.width(k) = -high_half(width_words[k - 1]);
  XJCMS1.char_count = n;
  XJCMS1.table_length = table;
  XJCMS1.index_blocks = table / 128;

  int32_t bytes = static_cast<int32_t>(area_bytes);
  XJCMS1.stroke_words = bytes / 4;
  read_sym_bytes_swapped(status, XJCMS1.strokes, bytes);
  close_sym_file();
  if (status != 0) return status;
  for (int32_t k = 1; k <= table / 4; ++k)
    if (!pointer_inside(low_half(XJCMS1.pointer_word(k)), n, XJCMS1.stroke_words)) return 1;
  take_font_units(n_units);
  return 0;
}

int32_t read_indexed() {
  const int32_t kind = XJCMS1.font_file_kind;
  start_font_store(kind);
  int32_t status = 0;
  int32_t header[3] = {};
  int32_t three = 3;
  read_sym_words(status, header, three);
  if (status != 0) return fail();
  const int32_t n = header[0];
  const int32_t n_units = header[1];
  const int64_t w = header[2];
  if (n < 0 || n > kMaxFontChars || n_units < 2) return fail();
  const int64_t area_words = kind == 2 ? w - n : 2 * (w - n - 1);
  if (area_words < 0 || area_words > kMaxStrokeWords) return fail();

  for (int32_t i = 1; i <= n; ++i) {
    read_sym_u16(status, XJCMS1.code(i));
    if (status != 0 || XJCMS1.code(i) < kFirstCode || XJCMS1.code(i) > kLastCode) return fail();
  }
  for (int32_t i = 1; i <= n; ++i) {
    int32_t value = 0;
    read_sym_u16(status, value);
    if (status != 0) return fail();
    XJCMS1.width(XJCMS1.code(i) - 31) = value > 32767 ? value - 65536 : value;
  }
  for (int32_t i = 1; i <= n; ++i) {
    read_sym_items(status, {{&XJCMS1.origin(XJCMS1.code(i) - 31), 4}});
    if (status != 0) return fail();
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = XJCMS1.code(i) - 31;
    read_sym_items(status, {{&XJCMS1.pointer(k), 4}, {&XJCMS1.reserved(k), 4}});
    if (status != 0) return fail();
  }
  XJCMS1.char_count = n;

  int32_t words = static_cast<int32_t>(area_words);
  XJCMS1.stroke_words = words;
  if (kind == 2) {
    int32_t bytes = 4 * words;
    read_sym_bytes_swapped(status, XJCMS1.strokes, bytes);
  } else {
    read_sym_words(status, XJCMS1.strokes, words);
  }
  close_sym_file();
  if (status != 0) return 1;
  const int64_t entries = kind == 2 ? area_words : area_words / 2;
  for (int32_t i = 1; i <= n; ++i)
    if (!pointer_inside(XJCMS1.pointer(XJCMS1.code(i) - 31), n, entries)) return 1;
  take_font_units(n_units);
  return 0;
}

// Reads the open font file with read, or takes the kept font that stands
// for it; a font read and checked without fault is kept for the next use of
// its file.
int32_t read_or_take_kept(int32_t (*read)()) {
  const OpenedSymFile opened = opened_sym_file();
  if (opened.kept) {
    close_sym_file();
    put_kept_font_in_store(*opened.kept);
    take_font_units(opened.kept->font_units);
    return 0;
  }
  const int32_t error = read();
  if (error == 0 && opened.known) keep_store_font(opened.path, opened.stamp, XJCMS.font_units);
  return error;
}

}  // namespace

void READ_SYM_DATA_00(int32_t& error) { error = read_or_take_kept(read_sequential); }

void READ_SYM_DATA_01(int32_t& error) { error = read_or_take_kept(read_indexed); }

void forget_loaded_font() {
  g_loaded_bare = bare_name(FixedText<256>());
  g_missing = MissingFont{};
}

void SYMLDF(TextRef name, int32_t& error, int32_t& font) {
  error = 0;
  const int32_t number = font < 1 ? IDX_FONT(name) : font;
  XJCMS.font_number = number;
  const bool in_table = number >= 1 && number <= kMaxFonts;

  // The name asked for as the font check sees it: in a text of 256 characters.
  std::string_view asked = in_table && XJFONT.kind[number - 1] == kTrueTypeKind ? std::string_view(kDefaultFontFile)
                                                                                 : name.trimmed().substr(0, 256);
  while (!asked.empty() && asked.back() == ' ') asked.remove_suffix(1);
  const std::string wanted_bare = remembered_bare_name(asked);
  if (wanted_bare == g_loaded_bare) {
    font = number;
    return;
  }
  const FixedText<256> wanted(asked);

  font = 0;
  if (g_missing.same_search(wanted_bare)) {
    error = 1;
    return;
  }
  bool is_default = wanted_bare == bare_name(FixedText<256>(kDefaultFontFile));
  if (open_font(wanted.str()) != 0) {
    if (is_default || open_font(kDefaultFontFile) != 0) {
      g_missing.note(wanted_bare);
      error = 1;
      return;
    }
    is_default = true;
  }

  g_loaded_bare = wanted_bare;
  if (in_table) XJFONT.used[number - 1] = 1;
  error = read_font();
  if (error != 0) {
    report_not_a_font(wanted.str());
    // The default font stands in for a damaged one, under the same name.
    if (!is_default && open_font(kDefaultFontFile) == 0 && read_font() != 0)
      report_not_a_font(kDefaultFontFile);
  }
  font = number;
}
