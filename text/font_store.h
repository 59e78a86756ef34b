#pragma once
// The stroke-font store (global data block XJCMS1): the one stroke font the
// engine holds in memory, as the font loader read it from its file.
//
// Per character index k = code - 31 (1..65504): the width value (advance +
// 200 in hundredths of a font unit, 0 = not defined), the origin word (low
// half minus the x offset, high half minus the y offset), the kind-0 pointer
// word (its low half is the stroke pointer), the indexed-font stroke pointer
// (-1 = the code is not in the font) and the reserved word. Indexed fonts also
// list their codes in file order. A stroke pointer p > n (the character count)
// starts the character's entries at entry p - n of the stroke area.
//
// Stroke entries: kinds 0 and 2 one word per entry (x code in the low half, y
// in the high half, both signed); kind 3 a pair of words (x code, y). The
// area is followed by zero words, so a walk that starts inside it always meets
// an end entry.
#include <cstdint>

inline constexpr int32_t kMaxFontChars = 65504;
inline constexpr int32_t kMaxStrokeWords = 1048576;
// Kind-0 index tables: 96 characters in 384-byte tables, up to 128 in 512-byte ones.
inline constexpr int32_t kSmallTableChars = 96;
inline constexpr int32_t kMaxSequentialChars = 128;

struct XjCms1Block {
  int32_t widths[kMaxFontChars];
  int32_t codes[kMaxFontChars];
  int32_t origins[kMaxFontChars];
  int32_t pointer_words[kMaxFontChars];
  int32_t pointers[kMaxFontChars];
  int32_t reserved_words[kMaxFontChars];
  int32_t strokes[kMaxStrokeWords + 8];
  int32_t char_count;      // n
  int32_t table_length;    // L of a kind-0 font: 384 or 512 bytes
  int32_t index_blocks;    // L / 128
  int32_t font_file_kind;  // 0, 2 or 3
  int32_t work_pointer;    // advanced by the character drawer
  int32_t stroke_words;    // words of the stroke area that the loaded font fills

  // Per character index k (1..65504); codes by file position i (1..n).
  int32_t& width(int32_t k) { return widths[k - 1]; }
  int32_t& code(int32_t i) { return codes[i - 1]; }
  int32_t& origin(int32_t k) { return origins[k - 1]; }
  int32_t& pointer_word(int32_t k) { return pointer_words[k - 1]; }
  int32_t& pointer(int32_t k) { return pointers[k - 1]; }
  int32_t& reserved(int32_t k) { return reserved_words[k - 1]; }
  // Stroke entry e (1-based) as x code and y, by the font's kind (inline:
  // the character drawer reads every entry through it).
  void entry(int32_t e, int32_t& x, int32_t& y) const {
    if (font_file_kind == 3) {
      x = strokes[2 * e - 2];
      y = strokes[2 * e - 1];
      return;
    }
    const int32_t w = strokes[e - 1];
    x = static_cast<int16_t>(static_cast<uint32_t>(w) & 0xFFFFu);
    y = static_cast<int16_t>(static_cast<uint32_t>(w) >> 16);
  }
};
extern XjCms1Block XJCMS1;

// The font in the store is an indexed font (its characters found through the
// pointer table).
inline bool indexed_font() { return XJCMS1.font_file_kind != 0; }

// The store holds a font's characters (none before the first font is read
// or after the store is emptied).
inline bool font_in_store() { return XJCMS1.char_count > 0; }

// The tables are written by a font read, or by whoever fills a font by hand
// after start_font_store; the store keeps track of what those wrote, and
// emptying it touches only that (a write made any other way may survive it).
//
// Empties the store: every table and the stroke area 0, no characters.
void clear_font_store();
// Prepares the store for a new font of the kind: the tables as an empty font
// of that kind has them (indexed fonts: every stroke pointer -1) and the words
// the previous font used in the stroke area zeroed.
void start_font_store(int32_t kind);
// The font reader has just read a font into the store and checked it: the
// next start_font_store or clear_font_store clears only the table entries
// that font filled.
void note_font_read_into_store();
