#include "dwgkit/paged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace dwgkit {
namespace {

// One counter for every paged file of a thread: stamps order the uses of a
// file's pages (each file is read on one thread; the kit may read on several).
thread_local int64_t g_use_counter = 0;

void stamp(paged_slot& s) { s.stamp = g_use_counter++; }

void make_current(paged_file* f, int slot) {
  paged_slot& s = f->slots[slot];
  f->current_slot = int16_t(slot);
  f->page_base = s.buffer;
  f->pointer = s.buffer;
  f->page_length = s.valid;
  f->left = s.valid;
  f->eof = s.valid == 0;
  stamp(s);
}

// Reads up to one page at `start` into the buffer; the count read, or -1.
int32_t read_page(paged_file* f, int64_t start, unsigned char* buffer) {
  if (f->memory) {
    int64_t got = start < f->length ? f->length - start : 0;
    if (got > kPageSize) got = kPageSize;
    if (got > 0) std::memcpy(buffer, f->memory + start, size_t(got));
    return int32_t(got);
  }
  if (f->file_end_position != start) {
    if (lseek(f->handle, off_t(start), SEEK_SET) < 0) return -1;
  }
  int32_t got = 0;
  while (got < kPageSize) {
    ssize_t n = ::read(f->handle, buffer + got, size_t(kPageSize - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += int32_t(n);
  }
  return got;
}

// Gives an opened file its page buffers and reads its first page; null (the
// file closed) when the buffers cannot be had or the file is empty.
paged_file* start_reading(paged_file* f) {
  for (paged_slot& s : f->slots) {
    s.buffer = static_cast<unsigned char*>(std::calloc(kPageSize + kPageTail, 1));
    if (!s.buffer) {
      paged_close(f);
      return nullptr;
    }
  }
  paged_seek(f, 0, 0);
  if (f->eof) {  // empty, or its first page could not be read
    paged_close(f);
    return nullptr;
  }
  return f;
}

}  // namespace

paged_file* paged_open(const std::string& path) {
  paged_file* f = new (std::nothrow) paged_file;
  if (!f) return nullptr;
  f->handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (f->handle < 0 || fstat(f->handle, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (f->handle >= 0) ::close(f->handle);
    delete f;
    return nullptr;
  }
  f->length = int64_t(st.st_size);
  return start_reading(f);
}

paged_file* paged_open_memory(const unsigned char* data, size_t n) {
  if (!data || n == 0) return nullptr;
  paged_file* f = new (std::nothrow) paged_file;
  if (!f) return nullptr;
  f->memory = data;
  f->length = int64_t(n);
  return start_reading(f);
}

int paged_close(paged_file* f) {
  if (!f) return 0;
  for (paged_slot& s : f->slots) {
    std::free(s.buffer);
    s = paged_slot{};
  }
  int rc = f->handle >= 0 ? ::close(f->handle) : 0;
  delete f;
  return rc;
}

void paged_fetch(paged_file* f) {
  f->current_slot = -1;
  for (int i = 0; i < kPageSlots; ++i) {
    if (f->slots[i].page_start == f->page_start) {
      make_current(f, i);
      return;
    }
  }
  int chosen = -1;
  for (int i = 0; i < kPageSlots && chosen < 0; ++i)
    if (f->slots[i].page_start == -1) chosen = i;
  if (chosen < 0) {
    chosen = 0;
    for (int i = 0; i < kPageSlots; ++i) {
      if (f->slots[i].stamp < 0) f->slots[i].stamp = 0;
      if (f->slots[i].stamp < f->slots[chosen].stamp) chosen = i;
    }
  }
  paged_slot& s = f->slots[chosen];
  int32_t got = f->failed ? -1 : read_page(f, f->page_start, s.buffer);
  if (got < 0) {
    // The page could not be read: nothing more comes from this file.
    f->failed = true;
    got = 0;
    s.page_start = -1;
    s.valid = 0;
    s.buffer[0] = '\n';
    f->file_end_position = -1;  // the handle's position is unknown
    f->page_base = s.buffer;
    f->pointer = s.buffer;
    f->page_length = 0;
    f->left = 0;
    f->eof = true;
    return;
  }
  f->file_end_position = f->page_start + got;
  s.page_start = f->page_start;
  s.valid = got;
  s.buffer[got] = '\n';
  make_current(f, chosen);
}

int paged_seek(paged_file* f, int64_t offset, int mode) {
  int64_t position = mode == 1 ? paged_tell(f) + offset : offset;
  if (position < 0) position = 0;
  f->eof = false;
  if (f->current_slot < 0 || position < f->page_start || position >= f->page_start + f->page_length) {
    f->page_start = position & ~int64_t(kPageSize - 1);
    paged_fetch(f);
  }
  int64_t inside = position - f->page_start;
  if (inside > f->page_length) inside = f->page_length;  // beyond the end of the file
  f->pointer = f->page_base + inside;
  f->left = f->page_length - int32_t(inside);
  return 0;
}

int paged_getc_slow(paged_file* f) {
  if (f->eof) return 0;
  if (f->failed || (f->current_slot >= 0 && f->page_length < kPageSize)) {
    // The current page is the file's last: nothing follows.
    f->eof = true;
    return 0;
  }
  f->page_start += f->page_length;
  paged_fetch(f);
  if (f->left <= 0) {
    f->eof = true;
    return 0;
  }
  --f->left;
  return *f->pointer++;
}

int paged_ungetc(int byte, paged_file* f) {
  // The byte stepped back over is the one that was read there: the page is
  // left as it is (the buffers mirror the file and are never written).
  (void)byte;
  f->eof = false;
  if (f->pointer > f->page_base) {
    --f->pointer;
    ++f->left;
  } else {
    paged_seek(f, -1, 1);
  }
  return 1;
}

char* paged_gets(char* buffer, size_t n, paged_file* f) {
  if (n == 0 || f->eof) return nullptr;
  size_t copied = 0;
  int last = -1;
  while (copied + 1 < n) {
    int c = paged_getc(f);
    if (f->eof) break;
    buffer[copied++] = char(c);
    last = c;
    if (c == '\r' || c == '\n') break;
  }
  buffer[copied] = 0;
  if (copied == 0 && f->eof) return nullptr;
  if (last == '\r' || last == '\n') {
    int other = last == '\r' ? '\n' : '\r';
    int c = paged_getc(f);
    if (f->eof) {
      f->eof = false;  // the line is delivered; the next call meets the end
      f->left = 0;
    } else if (c != other) {
      paged_ungetc(c, f);
    }
  } else if (f->eof) {
    f->eof = false;  // a last line without a line end is delivered now
  }
  return buffer;
}

size_t paged_read_bytes(void* buffer, size_t n, paged_file* f) {
  auto* out = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < n && !f->eof) {
    if (f->left <= 0) {
      int c = paged_getc_slow(f);
      if (f->eof) break;
      out[done++] = static_cast<unsigned char>(c);
      continue;
    }
    size_t take = size_t(f->left) < n - done ? size_t(f->left) : n - done;
    std::memcpy(out + done, f->pointer, take);
    f->pointer += take;
    f->left -= int32_t(take);
    done += take;
  }
  if (done < n) std::memset(out + done, 0, n - done);
  return done;
}

size_t paged_read(void* buffer, size_t size, size_t count, paged_file* f) {
  paged_read_bytes(buffer, size * count, f);
  return count;
}

}  // namespace dwgkit
