#pragma once
// The kit's file source: a read-only random-access file seen through eight
// page buffers of 8192 bytes with least-recently-used replacement. DWG reading
// jumps between object positions and comes back to the pages it has just read;
// DXF reading runs front to back through the same buffers. The whole file is
// never held in memory.
//
// A read that fails sets the failed flag (and the end-of-file flag): the front
// end stops and load() reports the read error.
//
// Every page buffer holds a line feed just behind its valid bytes and room
// for kPageTail bytes from there, so that a scanner of the current page may
// read a word at a time and stop at a line end without checking the page's
// end at every byte (text readers compare where they stopped with the end).
#include <cstddef>
#include <cstdint>
#include <string>

namespace dwgkit {

inline constexpr int32_t kPageSize = 8192;
inline constexpr int32_t kPageSlots = 8;
inline constexpr int32_t kPageTail = 8;  // bytes readable from the end of the valid bytes on

struct paged_slot {
  unsigned char* buffer = nullptr;
  int64_t page_start = -1;  // -1 while empty
  int32_t valid = 0;        // bytes valid in the buffer
  int64_t stamp = -1;       // last use
};

struct paged_file {
  int64_t file_end_position = 0;  // just behind the bytes last read from the file
  int64_t page_start = 0;         // file position of the current page's first byte
  int handle = -1;
  int32_t left = 0;         // bytes of the current page not yet consumed
  int32_t page_length = 0;  // bytes valid in the current page
  unsigned char* pointer = nullptr;
  unsigned char* page_base = nullptr;
  bool eof = false;
  bool failed = false;  // a read of the file failed
  int16_t current_slot = -1;
  int64_t length = 0;
  const unsigned char* memory = nullptr;  // the bytes of a file held in memory; null for a real file
  paged_slot slots[kPageSlots];
};

// The open file, or null when it cannot be opened, is empty, or memory for
// its buffers cannot be had.
paged_file* paged_open(const std::string& path);
// The same over bytes held in memory (not copied: they must outlive the
// paged file); null when n is 0 or memory for the buffers cannot be had.
paged_file* paged_open_memory(const unsigned char* data, size_t n);
// Frees the buffers and the record; the result of closing the handle (0 = ok).
int paged_close(paged_file* f);
// Makes the page at f->page_start the current page.
void paged_fetch(paged_file* f);
// mode 1: relative to the current position; any other: from the start. Returns 0.
int paged_seek(paged_file* f, int64_t offset, int mode);
inline int64_t paged_tell(const paged_file* f) { return f->page_start + (f->pointer - f->page_base); }
inline bool paged_eof(const paged_file* f) { return f->eof; }
inline int64_t paged_length(const paged_file* f) { return f->length; }

int paged_getc_slow(paged_file* f);
// The next byte; at the end of the file the end-of-file flag is set and 0 returned.
inline int paged_getc(paged_file* f) {
  if (f->left > 0) {
    --f->left;
    return *f->pointer++;
  }
  return paged_getc_slow(f);
}
// One byte back (after a byte was read); stores the byte there. Returns 1.
int paged_ungetc(int byte, paged_file* f);
// One line with its line end (CR, LF, CR LF or LF CR taken as one), NUL-ended,
// at most n - 1 bytes; null when n is 0 or at the end of the file.
char* paged_gets(char* buffer, size_t n, paged_file* f);
// Copies size * count bytes; returns count; a short read shows in the eof flag.
size_t paged_read(void* buffer, size_t size, size_t count, paged_file* f);
// Like paged_read, but returns the number of bytes actually copied.
size_t paged_read_bytes(void* buffer, size_t n, paged_file* f);

}  // namespace dwgkit
