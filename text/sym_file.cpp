/*
 * Reads stroke-font files through a single stream, or finds a kept font that makes reading
 * unnecessary. Opening consumes the four-byte tag that decides the font kind, and the readers then
 * continue in sequence from the byte after it. The stream and the record of the opened file are
 * shared state, so a file must be opened before the readers can succeed.
 */
#include "text/sym_file.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/checked_alloc.h"
#include "runtime/file_stamp.h"
#include "runtime/string_slots.h"

static_assert(std::endian::native == std::endian::little, "font words are read as they stand");

namespace {

std::FILE* g_file = nullptr;
OpenedSymFile g_opened;

constexpr int32_t kTagBytes = 4;

// Reads bytes into data; the status of the read.
int32_t read_bytes(void* data, int32_t bytes) {
  // Tested before the byte count, so even an empty read gives 1 while no stream is open.
  if (g_file == nullptr) return 1;
  if (bytes <= 0) return 0;
  size_t got = std::fread(data, 1, static_cast<size_t>(bytes), g_file);
  if (got == static_cast<size_t>(bytes)) return 0;
  return std::feof(g_file) ? -1 : 1;
}

// Bytes 00 00 01 02 become 02 01 00 00, which this little-endian host reads as 258.
void swap_words(void* data, int32_t bytes) {
  if (bytes % 4 != 0) fatal_error_exit();
  auto* b = static_cast<unsigned char*>(data);
  for (int32_t i = 0; i + 3 < bytes; i += 4) {
    std::swap(b[i], b[i + 3]);
    std::swap(b[i + 1], b[i + 2]);
  }
}

void read_items(int32_t& status, std::initializer_list<SymItem> items, bool swapped) {
  status = 0;
  for (const SymItem& item : items) {
    if (swapped && item.bytes % 4 != 0) fatal_error_exit();
    status = read_bytes(item.data, item.bytes);
    if (status != 0) return;
    if (swapped) swap_words(item.data, item.bytes);
  }
}

}  // namespace

// kind is written only when status ends as 0; on failure it keeps the caller's value.
void open_sym_file(int32_t& kind, int32_t& status) {
  close_sym_file();
  g_opened.path = get_cstring(6);
  struct stat st {};
  if (::stat(g_opened.path.c_str(), &st) == 0) {
    g_opened.kept = find_kept_font(g_opened.path, stamp_of(st));
    // No stream is opened on this path, so the caller must take the font from kept: a read would
    // give 1.
    if (g_opened.kept) {
      kind = g_opened.kept->kind;
      status = 0;
      return;
    }
  }
  const timespec started = read_start_time();
  g_file = std::fopen(g_opened.path.c_str(), "rb");
  if (g_file == nullptr) {
    status = 1;
    return;
  }
  // The font is kept only when its file was last changed well before this
  // read began: a rewrite within the same clock tick could leave the file's
  // stamps as they are, and the kept copy would then outlive it.
  g_opened.known = ::fstat(fileno(g_file), &st) == 0 && settled(st, started);
  // Taken from the open stream, not the earlier stat by path, so it describes the file being read
  // even if the path was replaced in between.
  if (g_opened.known) g_opened.stamp = stamp_of(st);
  char tag[kTagBytes];
  status = read_bytes(tag, kTagBytes);
  if (status != 0) return;
  const std::string_view t(tag, kTagBytes);
  if (t == "XJSQ" || t == "VDAT") {
    kind = 0;
  } else if (t == "VTUF") {
    kind = 2;
  } else if (t == "VTUC") {
    kind = 3;
  } else {
    close_sym_file();
    status = 1;
  }
}

void close_sym_file() {
  if (g_file != nullptr) std::fclose(g_file);
  g_file = nullptr;
  g_opened = OpenedSymFile{};
}

const OpenedSymFile& opened_sym_file() { return g_opened; }

void rewind_sym_file() {
  // fseek also clears the end-of-file mark, so reading can resume after a short read.
  if (g_file != nullptr) std::fseek(g_file, kTagBytes, SEEK_SET);
}

void skip_sym_bytes(int32_t& bytes) {
  // Seeking past the end is no error here; the next read reports it as -1.
  if (g_file != nullptr && bytes > 0) std::fseek(g_file, bytes, SEEK_CUR);
}

void read_sym_items(int32_t& status, std::initializer_list<SymItem> items) { read_items(status, items, false); }

void read_sym_items_swapped(int32_t& status, std::initializer_list<SymItem> items) {
  read_items(status, items, true);
}

void read_sym_words(int32_t& status, int32_t* buffer, int32_t& count) {
  status = read_bytes(buffer, count > 0 ? count * 4 : 0);
}

void read_sym_u16(int32_t& status, int32_t& value) {
  unsigned char b[2] = {0, 0};
  status = read_bytes(b, 2);
  // Bytes 34 12 give 0x1234, or 4660; after a failed read value is unchanged.
  if (status == 0) value = b[0] | (b[1] << 8);
}

void read_sym_bytes_swapped(int32_t& status, void* buffer, int32_t& bytes) {
  if (bytes % 4 != 0) fatal_error_exit();
  status = read_bytes(buffer, bytes);
  if (status == 0) swap_words(buffer, bytes);
}
