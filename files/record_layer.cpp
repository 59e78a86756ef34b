#include "files/record_layer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/block_references.h"
#include "display/upcalls.h"
#include "files/drawing_file_state.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"

namespace {

enum class Family { kDrawing, kBlock };

constexpr int32_t kStatusUnknown = 6500;

void report_write_failure(const char* where, int32_t status) {
  int32_t id = 1086;
  FixedText<16> text(where);
  int32_t len = static_cast<int32_t>(std::strlen(where));
  CERR2(id, text, len);
  int32_t code = 1149, s = status;
  C_PRT1I(code, s);
}

int32_t& word_at(int32_t i) { return XJFILE.buffer.word(i); }

// The record a link word names (a negative link marks the last record of a
// stream written over an older one). The most negative word has no positive
// counterpart: no file reaches that record, so it ends the chain like 0.
int32_t linked_record(int32_t link) {
  if (link == INT32_MIN) return 0;
  return link < 0 ? -link : link;
}

void append(Family family, int32_t w) {
  if (XJFERR.status != 0) return;
  if (++XJFILE.word_position > kDataWords) {
    int32_t next = 0;
    UCKRWT(next);
    if (XJFERR.status != 0) return;
    word_at(127) = 0;
    word_at(128) = next;
    int32_t status = write_file_record(kDrawingChannel, XJFILE.current_record, &word_at(1));
    if (status != 0) {
      report_write_failure(family == Family::kDrawing ? "(In UFILBF)" : "(In VFILBF)", status);
      XJFERR.status = status;
      return;
    }
    XJFILE.word_position = 1;
    XJFILE.current_record = next;
    if (XJFILE.current_record > XJFILE.last_record) XJFILE.last_record = XJFILE.current_record;
  }
  word_at(XJFILE.word_position) = w;
}

void flush(Family family) {
  if (XJFERR.status != 0) return;
  int32_t next = 0;
  UCKRWT(next);
  if (XJFERR.status != 0) return;
  word_at(128) = next < XJFILE.last_record ? -next : 0;
  int32_t from = XJFILE.word_position < 0 ? 0 : XJFILE.word_position;
  for (int32_t i = from + 1; i <= 126; ++i) word_at(i) = kSectionEnd;
  word_at(127) = kChainEnd;
  int32_t status = write_file_record(kDrawingChannel, XJFILE.current_record, &word_at(1));
  if (status != 0) {
    report_write_failure(family == Family::kDrawing ? "(In UFLBUF)" : "(In VFLBUF)", status);
    XJFERR.status = status;
    return;
  }
  XJFILE.current_record = next;
  if (next > XJFILE.last_record) XJFILE.last_record = next;
}

// The failed state: message 1097 with the record number and the file's name
// the first time, then -999 for every word.
int32_t fail_read(int32_t record = XJFILE.current_record) {
  if (XJFILE.word_position <= kReadFailed) {
    XJFILE.word_position = kReadFailed;
    int32_t id = 1097;
    C_PRT1I(id, record);
    FixedText<256> name(engine_channel_path(kDrawingChannel));
    int32_t name_id = 1105;
    C_PRT1S(name_id, name);
    XJFILE.word_position = kReadFailed + 1;
  }
  return kSectionEnd;
}

// A block's record cache keeps the file's records as elements 1, 2, ... in the
// order they were read; element 0 (never a record) holds in its first word how
// many there are, so that a replay ends where the file's read ended instead of
// reading zero records without end.
int32_t cached_record_count() {
  int32_t header[kRecordWords] = {};
  int32_t zero = 0;
  if (XJBLCK.record_cache) parray_get(XJBLCK.record_cache, zero, header);
  return header[0];
}

void cache_record() {
  ++XJBLCK.cache_record_no;
  parray_put(XJBLCK.record_cache, XJBLCK.cache_record_no, &word_at(1));
  int32_t header[kRecordWords] = {XJBLCK.cache_record_no};
  int32_t zero = 0;
  parray_put(XJBLCK.record_cache, zero, header);
}

int32_t next_word(Family family) {
  if (XJFILE.word_position >= kReadFailed) return kSectionEnd;
  if (++XJFILE.word_position <= kDataWords) return word_at(XJFILE.word_position);
  if (family == Family::kBlock && XJBLCK.block_state < 0) {
    // Past the records cached, the file's read had failed or its chain had
    // ended: the replay fails the same way.
    if (XJBLCK.cache_record_no >= cached_record_count()) return fail_read(XJBLCK.cache_record_no + 1);
    ++XJBLCK.cache_record_no;
    parray_get(XJBLCK.record_cache, XJBLCK.cache_record_no, &word_at(1));
    XJFILE.word_position = 1;
    return word_at(1);
  }
  const int32_t loaded = XJFILE.current_record;
  if (read_file_record(kDrawingChannel, loaded, &word_at(1)) != 0) return fail_read();
  int32_t next = linked_record(word_at(128));
  if (next != 0 && next <= loaded) {
    // Chains only ever run forward; a link back is damage and would loop.
    ctrace_printf("record layer: record %d links back to %d; the chain ends there\n", loaded, next);
    next = 0;
  }
  XJFILE.current_record = next;
  if (family == Family::kBlock && XJBLCK.block_state == 1) cache_record();
  XJFILE.word_position = 1;
  return word_at(1);
}

int32_t pack4(const char* c) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(c[k]);
  return static_cast<int32_t>(v);
}

void unpack4(int32_t w, char* c) {
  uint32_t v = static_cast<uint32_t>(w);
  for (int k = 0; k < 4; ++k) c[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

void put_text(Family family, int32_t n, TextRef text) {
  for (int32_t i = 1; i <= n; ++i) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int32_t k = 0; k < 4; ++k)
      if (4 * (i - 1) + k < text.size()) c[k] = text.data()[4 * (i - 1) + k];
    append(family, pack4(c));
  }
}

void get_text(Family family, int32_t n, TextRef text) {
  for (int32_t i = 1; i <= n; ++i) {
    char c[4];
    unpack4(next_word(family), c);
    for (int32_t k = 0; k < 4; ++k)
      if (4 * (i - 1) + k < text.size()) text.data()[4 * (i - 1) + k] = c[k];
  }
}

void put_double(Family family, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  append(family, static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
  append(family, static_cast<int32_t>(static_cast<uint32_t>(bits)));
}

double get_double(Family family) {
  uint64_t high = static_cast<uint32_t>(next_word(family));
  uint64_t low = static_cast<uint32_t>(next_word(family));
  uint64_t bits = (high << 32) | low;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

int32_t io_status_of(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 6422;
    case EACCES:
    case EPERM:
      return 6414;
    case EROFS:
    case ETXTBSY:
      return 6421;
    case ENOENT:
      return 6416;
    case EEXIST:
      return 6415;
    case EMFILE:
    case ENFILE:
      return 6417;
    case EBADF:
      return 6420;
    default:
      return kStatusUnknown;
  }
}

// Records are read and written at their place in one call each (the
// channel's stream is only a holder of the descriptor here): a seek of the
// stream read the file from the start of its block up to the record first,
// and a record written then cost a seek, that read and a flush.
int32_t read_file_record(int32_t channel, int32_t record, int32_t* words) {
  std::FILE* f = channel_file(channel);
  if (!f) return 6420;
  if (record < 1) return kStatusUnknown;
  const int fd = ::fileno(f);
  const off_t at = static_cast<off_t>(record - 1) * kRecordBytes;
  unsigned char bytes[kRecordBytes];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::pread(fd, bytes + got, sizeof bytes - got, at + static_cast<off_t>(got));
    if (n == 0) return kStatusUnknown;  // the file ends inside the record
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_status_of(errno);
    }
    got += static_cast<size_t>(n);
  }
  for (int32_t i = 0; i < kRecordWords; ++i) {
    const unsigned char* b = bytes + 4 * i;
    words[i] = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                    uint32_t{b[3]} << 24);
  }
  return 0;
}

int32_t write_file_record(int32_t channel, int32_t record, const int32_t* words) {
  std::FILE* f = channel_file(channel);
  if (!f) return 6420;
  if (record < 1) return kStatusUnknown;
  unsigned char bytes[kRecordBytes];
  for (int32_t i = 0; i < kRecordWords; ++i) {
    uint32_t v = static_cast<uint32_t>(words[i]);
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  const int fd = ::fileno(f);
  const off_t at = static_cast<off_t>(record - 1) * kRecordBytes;
  size_t put = 0;
  while (put < sizeof bytes) {
    ssize_t n = ::pwrite(fd, bytes + put, sizeof bytes - put, at + static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return io_status_of(n < 0 && errno != 0 ? errno : EIO);
    put += static_cast<size_t>(n);
  }
  return 0;
}

void UBEGIN(int32_t& p) {
  XJFILE.current_record = 1;
  XJFILE.last_record = 1;
  XJFILE.word_position = p;
  XJFILE.file_open = 1;
  XJFILE.rewrite = 0;
  if (p == 0) XJFERR.status = 0;
}

void USETIT(int32_t& p) { XJFILE.word_position = p; }

void UFILBF(int32_t& w) { append(Family::kDrawing, w); }
void VFILBF(int32_t& w) { append(Family::kBlock, w); }
void UFILB2(double& d) { put_double(Family::kDrawing, d); }
void VFILB2(double& d) { put_double(Family::kBlock, d); }
void CHINFL(int32_t& n, TextRef text) { put_text(Family::kDrawing, n, text); }
void CHINVL(int32_t& n, TextRef text) { put_text(Family::kBlock, n, text); }
void UFLBUF() { flush(Family::kDrawing); }
void VFLBUF() { flush(Family::kBlock); }

void UCKRWT(int32_t& next) {
  next = XJFILE.current_record + 1;
  if (XJFERR.status != 0) return;
  if (XJFILE.rewrite != 1) return;
  const int32_t current = XJFILE.current_record;
  if (current <= 0 || current >= XJFILE.last_record) {
    next = XJFILE.last_record + 1;
    return;
  }
  int32_t status = read_file_record(kDrawingChannel, current, &XJFILE.buffer.word(kRecordWords + 1));
  if (status != 0) {
    report_write_failure("(In UCKRWT)", status);
    XJFERR.status = status;
    return;
  }
  next = linked_record(XJFILE.buffer.word(2 * kRecordWords));
  // The old chain runs forward within the file; anything else is damage, and
  // following it could overwrite the index or this very stream.
  if (next <= current || next > XJFILE.last_record) next = XJFILE.last_record + 1;
}

void UGETBF(int32_t& w) { w = next_word(Family::kDrawing); }
void VGETBF(int32_t& w) { w = next_word(Family::kBlock); }
void UGETB2(double& d) { d = get_double(Family::kDrawing); }
void VGETB2(double& d) { d = get_double(Family::kBlock); }
void INCHFL(int32_t& n, TextRef text) { get_text(Family::kDrawing, n, text); }
void INCHVL(int32_t& n, TextRef text) { get_text(Family::kBlock, n, text); }

void unget_word() {
  if (XJFILE.word_position >= 1 && XJFILE.word_position <= kDataWords) --XJFILE.word_position;
}

bool record_read_failed() { return XJFILE.word_position >= kReadFailed; }

void fail_record_read() { fail_read(); }

void SHOW_ERR(int32_t& status) {
  int32_t id = 0;
  if (status >= 6413 && status <= 6422)
    id = status - 2500;
  else if (status == 6500)
    id = 1280;
  if (id == 0) return;
  int32_t count = 1, bell = 1;
  C_MSG(count, id, bell);
}
