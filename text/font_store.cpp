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

// What the last font read into the store wrote into its tables, known only
// after a read that succeeded: a sequential font its first table entries
// (widths, origins, pointer words), an indexed font the entries of the codes
// it lists. The next font clears only those: the six tables are 1.5 MB, and
// a drawing that switches between fonts reads one anew at every switch.
// Anything else that fills the tables (a test's font) leaves it unknown, and
// the tables are then cleared whole.
struct ReadFootprint {
  bool known = false;
  int32_t kind = 0;
  int32_t sequential_entries = 0;
};
ReadFootprint g_read;

// The tables as an empty font of the read font's kind has them again.
void clear_read_entries() {
  if (g_read.kind == 0) {
    const size_t n = static_cast<size_t>(std::clamp(g_read.sequential_entries, 0, kMaxSequentialChars));
    for (int32_t* t : {XJCMS1.widths, XJCMS1.origins, XJCMS1.pointer_words}) std::memset(t, 0, sizeof(int32_t) * n);
    return;
  }
  for (int32_t i = 1; i <= XJCMS1.char_count; ++i) {
    const int32_t k = XJCMS1.code(i) - 31;
    XJCMS1.code(i) = 0;
    if (k < 1 || k > kMaxFontChars) continue;
    XJCMS1.width(k) = 0;
    XJCMS1.origin(k) = 0;
    XJCMS1.pointer(k) = -1;
    XJCMS1.reserved(k) = 0;
  }
}

void reset_counts() {
  XJCMS1.char_count = 0;
  XJCMS1.table_length = 0;
  XJCMS1.index_blocks = 0;
  XJCMS1.work_pointer = 0;
}

}  // namespace

void clear_font_store() {
  g_read.known = false;
  zero_tables();
  clear_used_strokes();
  XJCMS1.font_file_kind = 0;
  reset_counts();
}

void start_font_store(int32_t kind) {
  if (g_read.known) {
    clear_read_entries();
    // Sequential fonts keep every stroke pointer 0, indexed ones -1.
    if ((g_read.kind != 0) != (kind != 0))
      std::fill(XJCMS1.pointers, XJCMS1.pointers + kMaxFontChars, kind != 0 ? -1 : 0);
  } else {
    zero_tables();
    if (kind != 0) std::fill(XJCMS1.pointers, XJCMS1.pointers + kMaxFontChars, -1);
  }
  g_read.known = false;
  clear_used_strokes();
  XJCMS1.font_file_kind = kind;
  reset_counts();
}

void note_font_read_into_store() {
  g_read.known = true;
  g_read.kind = XJCMS1.font_file_kind;
  g_read.sequential_entries = XJCMS1.table_length / 4;
}

void set_font_file_kind(int32_t& kind) { XJCMS1.font_file_kind = kind; }
