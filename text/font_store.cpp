#include "text/font_store.h"

#include <algorithm>
#include <cstring>

#include "runtime/upcalls.h"

XjCms1Block XJCMS1;

namespace {

void zero_tables() {
  for (int32_t* t : {XJCMS1.widths, XJCMS1.codes, XJCMS1.origins, XJCMS1.pointer_words, XJCMS1.pointers,
                     XJCMS1.reserved_words})
    std::memset(t, 0, sizeof(int32_t) * kMaxFontChars);
}

// The font file readers set the count of stroke words before they read them,
// so no word beyond it was ever written: clearing the used words clears the
// whole area without touching megabytes of memory the process never used.
void clear_used_strokes() {
  const int32_t used = std::clamp(XJCMS1.stroke_words, 0, kMaxStrokeWords);
  std::memset(XJCMS1.strokes, 0, sizeof(int32_t) * static_cast<size_t>(used));
  XJCMS1.stroke_words = 0;
}

// What the tables hold beyond an empty font's values, so that emptying them
// touches only that: the six tables are 1.5 MB, and a drawing that switches
// between fonts brings one into the store at every switch, and every drawing
// cleared empties the store.
//   kEmpty: every entry 0, the stroke pointers all pointer_fill (0, or -1 as
//           an indexed font starts); so at the start of the process.
//   kRead:  the same plus the entries of the font a read has just brought in
//           and checked: a sequential font its first table entries (widths,
//           origins, pointer words), an indexed font those of the codes it
//           lists.
//   kUnknown: a read under way or failed, or a font written by hand after
//           start_font_store (tests): anything may have been written, and
//           the tables are cleared whole.
enum class Tables { kEmpty, kRead, kUnknown };
struct TableState {
  Tables tables = Tables::kEmpty;
  int32_t pointer_fill = 0;
  int32_t kind = 0;
  int32_t sequential_entries = 0;
};
TableState g_state;

// The tables as an empty font of the read font's kind has them again.
void clear_read_entries() {
  if (g_state.kind == 0) {
    const size_t n = static_cast<size_t>(std::clamp(g_state.sequential_entries, 0, kMaxSequentialChars));
    for (int32_t* t : {XJCMS1.widths, XJCMS1.origins, XJCMS1.pointer_words}) std::memset(t, 0, sizeof(int32_t) * n);
    return;
  }
  for (int32_t i = 1; i <= XJCMS1.char_count; ++i) {
    const int32_t k = XJCMS1.code(i) - 31;
    XJCMS1.code(i) = 0;
    if (k < 1 || k > kMaxFontChars) continue;
    XJCMS1.width(k) = 0;
    XJCMS1.origin(k) = 0;
    XJCMS1.pointer(k) = g_state.pointer_fill;
    XJCMS1.reserved(k) = 0;
  }
}

// Empties the tables, every stroke pointer set to fill.
void empty_tables(int32_t fill) {
  if (g_state.tables == Tables::kUnknown) {
    zero_tables();
    g_state.pointer_fill = 0;
  } else if (g_state.tables == Tables::kRead) {
    clear_read_entries();
  }
  if (g_state.pointer_fill != fill) std::fill(XJCMS1.pointers, XJCMS1.pointers + kMaxFontChars, fill);
  g_state.tables = Tables::kEmpty;
  g_state.pointer_fill = fill;
}

void reset_counts() {
  XJCMS1.char_count = 0;
  XJCMS1.table_length = 0;
  XJCMS1.index_blocks = 0;
  XJCMS1.work_pointer = 0;
}

}  // namespace

void clear_font_store() {
  empty_tables(0);
  clear_used_strokes();
  XJCMS1.font_file_kind = 0;
  reset_counts();
}

void start_font_store(int32_t kind) {
  empty_tables(kind != 0 ? -1 : 0);
  // Until a read has brought its font in and checked it, whoever fills the
  // tables may write anything into them.
  g_state.tables = Tables::kUnknown;
  clear_used_strokes();
  XJCMS1.font_file_kind = kind;
  reset_counts();
}

void note_font_read_into_store() {
  g_state.tables = Tables::kRead;
  g_state.kind = XJCMS1.font_file_kind;
  g_state.sequential_entries = XJCMS1.table_length / 4;
}

void set_font_file_kind(int32_t& kind) { XJCMS1.font_file_kind = kind; }
