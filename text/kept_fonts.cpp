/*
 * Holds copies of fonts in a list ordered by last use, so that the font store can be filled again
 * from memory. A successful lookup moves its entry to the end, and adding a font evicts from the
 * front until the total fits. The list and its byte count are plain globals without a lock, so
 * calls must come one at a time.
 */
#include "text/kept_fonts.h"

#include <algorithm>

#include "text/font_store.h"

// The largest font a file can hold fits within the bound.
static_assert(sizeof(KeptFont) + 4 * (5 * static_cast<size_t>(kMaxFontChars) + kMaxStrokeWords) <= kKeptFontBytes);

namespace {

struct Entry {
  std::string path;
  FileStamp stamp;
  std::shared_ptr<const KeptFont> font;
};

// Used longest ago first.
std::vector<Entry> g_kept;
size_t g_bytes = 0;

// The bytes are subtracted before the erase, since "at" no longer refers to this entry afterwards.
void drop(std::vector<Entry>::iterator at) {
  g_bytes -= at->font->bytes();
  g_kept.erase(at);
}

void append(std::vector<int32_t>& to, const int32_t* from, int32_t count) {
  to.insert(to.end(), from, from + count);
}

}  // namespace

std::shared_ptr<const KeptFont> find_kept_font(const std::string& path, const FileStamp& stamp) {
  auto at = std::find_if(g_kept.begin(), g_kept.end(), [&](const Entry& e) { return e.path == path; });
  if (at == g_kept.end()) return nullptr;
  if (!same_stamp(at->stamp, stamp)) {
    drop(at);  // the file changed: what was kept of it serves no more
    return nullptr;
  }
  // Moves the hit to the end and shifts the later entries down: with A, B, C kept, a hit on A
  // leaves B, C, A.
  std::rotate(at, at + 1, g_kept.end());
  return g_kept.back().font;
}

// Copies out of XJCMS1, so it has to run while the store still holds the font just read.
void keep_store_font(const std::string& path, const FileStamp& stamp, int32_t font_units) {
  auto font = std::make_shared<KeptFont>();
  font->kind = XJCMS1.font_file_kind;
  font->font_units = font_units;
  font->char_count = XJCMS1.char_count;
  font->table_length = XJCMS1.table_length;
  if (font->kind == 0) {
    const int32_t entries = XJCMS1.table_length / 4;
    font->tables.reserve(3 * static_cast<size_t>(entries));
    for (const int32_t* table : {XJCMS1.widths, XJCMS1.origins, XJCMS1.pointer_words})
      append(font->tables, table, entries);
  } else {
    font->tables.reserve(5 * static_cast<size_t>(font->char_count));
    for (int32_t i = 1; i <= font->char_count; ++i) {
      const int32_t k = XJCMS1.code(i) - 31;
      font->tables.insert(font->tables.end(), {XJCMS1.code(i), XJCMS1.width(k), XJCMS1.origin(k), XJCMS1.pointer(k),
                                               XJCMS1.reserved(k)});
    }
  }
  append(font->strokes, XJCMS1.strokes, XJCMS1.stroke_words);

  // The older entry of this path goes first, so that its bytes do not push out other fonts and the
  // list keeps one entry per path.
  auto same = std::find_if(g_kept.begin(), g_kept.end(), [&](const Entry& e) { return e.path == path; });
  if (same != g_kept.end()) drop(same);
  while (!g_kept.empty() && g_bytes + font->bytes() > kKeptFontBytes) drop(g_kept.begin());
  // Counted before the push_back, because the move leaves font null.
  g_bytes += font->bytes();
  g_kept.push_back({path, stamp, std::move(font)});
}

void put_kept_font_in_store(const KeptFont& font) {
  start_font_store(font.kind);
  if (font.kind == 0) {
    const size_t entries = static_cast<size_t>(font.table_length / 4);
    const int32_t* from = font.tables.data();
    for (int32_t* table : {XJCMS1.widths, XJCMS1.origins, XJCMS1.pointer_words}) {
      std::copy(from, from + entries, table);
      from += entries;
    }
  } else {
    // Five words per character, in the order keep_store_font wrote them; the store's tables are
    // indexed by code - 31, so code 65 goes to entry 34.
    const int32_t* entry = font.tables.data();
    for (int32_t i = 1; i <= font.char_count; ++i, entry += 5) {
      const int32_t k = entry[0] - 31;
      XJCMS1.code(i) = entry[0];
      XJCMS1.width(k) = entry[1];
      XJCMS1.origin(k) = entry[2];
      XJCMS1.pointer(k) = entry[3];
      XJCMS1.reserved(k) = entry[4];
    }
  }
  XJCMS1.char_count = font.char_count;
  XJCMS1.table_length = font.table_length;
  XJCMS1.index_blocks = font.table_length / 128;
  XJCMS1.stroke_words = static_cast<int32_t>(font.strokes.size());
  std::copy(font.strokes.begin(), font.strokes.end(), XJCMS1.strokes);
}

void forget_kept_fonts() {
  g_kept.clear();
  g_bytes = 0;
}

size_t kept_font_bytes() { return g_bytes; }
