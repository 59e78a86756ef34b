#pragma once
// Stroke fonts kept in memory for the life of the process, as a read left
// them in the font store (XJCMS1), so that making current again a font read
// before does not read and check its file again: a drawing's texts switch
// between a few fonts, and every drawing cleared forgets the font in the
// store.
//
// A kept font is keyed by the path of its file and the file's stamp (device,
// inode, size, modification and change times to the nanosecond): a file
// rewritten or replaced on disk is another file and is read again. Only
// fonts that read and checked without fault are kept; a damaged file is read
// (and reported) at every use, as it would be without the keeping.
//
// A kept font holds only what its read wrote (its characters' table entries
// and its stroke words, about the size of its file), and the kept fonts
// together hold at most kKeptFontBytes: the one used longest ago goes first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/file_stamp.h"

inline constexpr size_t kKeptFontBytes = 8u << 20;

struct KeptFont {
  int32_t kind = 0;
  int32_t font_units = 0;
  int32_t char_count = 0;
  int32_t table_length = 0;
  // Kind 0: the first table_length / 4 entries of the widths, origins and
  // pointer words. Indexed kinds: per code in file order the code, then its
  // width, origin, stroke pointer and reserved word.
  std::vector<int32_t> tables;
  std::vector<int32_t> strokes;

  size_t bytes() const { return sizeof(KeptFont) + 4 * (tables.size() + strokes.size()); }
};

// The kept font read from the file at path with that stamp, or none.
std::shared_ptr<const KeptFont> find_kept_font(const std::string& path, const FileStamp& stamp);
// Keeps the font a read has just brought into the store from the file at
// path with that stamp (font_units: the N its header gave).
void keep_store_font(const std::string& path, const FileStamp& stamp, int32_t font_units);
// Puts the kept font into the store as its read did (start_font_store, its
// entries, counts and stroke words); the caller sets the font units.
void put_kept_font_in_store(const KeptFont& font);

// Forgets every kept font; what they hold in all.
void forget_kept_fonts();
size_t kept_font_bytes();
