#pragma once
// Test fonts written straight into the font store (XJCMS1): glyphs with
// chosen width values, origins and stroke entries, and the text state set so
// that one hundredth of a font unit is 0.01 drawing units (N = 41, height 40).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/counters.h"
#include "database/font_table.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/font_store.h"
#include "text/text_layout.h"
#include "text/text_state.h"

class TestFont {
 public:
  // kind 0 (96 or 128 characters) or an indexed font (kind 2 or 3).
  explicit TestFont(int32_t kind, int32_t chars = 96) {
    start_font_store(kind);
    XJCMS1.char_count = chars;
    if (kind == 0) {
      XJCMS1.table_length = chars <= kSmallTableChars ? 384 : 512;
      XJCMS1.index_blocks = XJCMS1.table_length / 128;
    }
    next_entry_ = 1;
  }
  // Glyph of the code: its width value, origin offsets (hundredths) and
  // stroke entries (x code, y), the end entry appended. No entries and
  // strokes = false: the character has no strokes (pointer 0).
  TestFont& glyph(int32_t code, int32_t width_value, int32_t x_offset = 0, int32_t y_offset = 0,
                  const std::vector<std::pair<int32_t, int32_t>>& entries = {}, bool strokes = true) {
    const int32_t k = code - 31;
    XJCMS1.width(k) = width_value;
    XJCMS1.origin(k) = static_cast<int32_t>((static_cast<uint32_t>(-y_offset) << 16) |
                                            (static_cast<uint32_t>(-x_offset) & 0xFFFFu));
    int32_t pointer = 0;
    if (strokes) {
      pointer = XJCMS1.char_count + next_entry_;
      for (const auto& [x, y] : entries) put(x, y);
      put(0, 0);
    }
    if (XJCMS1.font_file_kind == 0)
      XJCMS1.pointer_word(k) = pointer & 0xFFFF;
    else
      XJCMS1.pointer(k) = pointer;
    return *this;
  }

 private:
  void put(int32_t x, int32_t y) {
    if (XJCMS1.font_file_kind == 3) {
      XJCMS1.strokes[2 * next_entry_ - 2] = x;
      XJCMS1.strokes[2 * next_entry_ - 1] = y;
      XJCMS1.stroke_words += 2;
    } else {
      XJCMS1.strokes[next_entry_ - 1] =
          static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu));
      XJCMS1.stroke_words += 1;
    }
    ++next_entry_;
  }
  int32_t next_entry_ = 1;
};

// The text state for the test fonts: steps of 0.01 (times the width factor).
inline void set_test_text_state(double width_factor = 1.0, double obliquing = 0.0, double cosine = 1.0,
                                double sine = 0.0, double height = 40.0) {
  XJCMS = XjCmsBlock{};
  XJCMS.font_units = 41;
  int32_t font = 1, justification = 0;
  SYMSET(font, justification, cosine, sine, height, width_factor, obliquing);
  XJPRTW = XjPrtwBlock{};
}

// The drawing's one font, font 1, a test font whose characters A to F are
// each a single upright stroke a quarter of the text height wide, with the
// text state set for it.
inline void use_upright_stroke_font() {
  constexpr int32_t kMoveTo = 16777216;  // stroke entry flag: move without drawing
  XJFONT = XjFontBlock{};
  XJCONT.font_count = 1;
  TestFont font(3);
  for (char c : std::string("ABCDEF")) font.glyph(c, 1200, 0, 0, {{kMoveTo + 100, 0}, {100, 1000}});
  set_test_text_state();
}

#ifdef VT_FONT_DIR
// The engine's program folder set to where the build writes the stroke
// fonts, so that fonts load as the program loads them.
inline void use_built_font_folder() {
  const std::string fonts = std::string(VT_FONT_DIR) + "/";
  XJPAWD.program_dir.assign(fonts);
  XJPAWD.program_dir_len = static_cast<int32_t>(fonts.size());
}
#endif
