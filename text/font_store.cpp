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

void reset_counts() {
  XJCMS1.char_count = 0;
  XJCMS1.table_length = 0;
  XJCMS1.index_blocks = 0;
  XJCMS1.work_pointer = 0;
}

}  // namespace

void clear_font_store() {
  zero_tables();
  clear_used_strokes();
  XJCMS1.font_file_kind = 0;
  reset_counts();
}

void start_font_store(int32_t kind) {
  zero_tables();
  if (kind != 0) std::fill(XJCMS1.pointers, XJCMS1.pointers + kMaxFontChars, -1);
  clear_used_strokes();
  XJCMS1.font_file_kind = kind;
  reset_counts();
}

void set_font_file_kind(int32_t& kind) { XJCMS1.font_file_kind = kind; }
