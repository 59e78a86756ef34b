// The plot reader's input: where the plot data of a file starts (past NUL
// bytes, CGM and device-control headers, PJL job headers), the byte readers
// over the look-ahead buffer and the stream, skipped PCL and PostScript
// jobs, the HP-GL/2 command fetch with the escapes met inside HP-GL/2 data,
// and the main loop of one sheet. The numbers and parameters are read in
// plot_numbers.cpp, the PJL lines in plot_pjl.cpp.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "dwgread/reader_progress.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_input_bytes.h"
#include "plotimport/plot_pcl.h"
#include "plotimport/plot_settings.h"
#include "runtime/trace.h"

HpglState hpgl_state;
int32_t last_foreign_lang = -1;

namespace {

using plot_input::ascii_upper;
using plot_input::is_digit;
using plot_input::is_letter;
using plot_input::kEsc;
using plot_input::kFormFeed;

constexpr int32_t kSniffMax = 2048, kSniffPad = 264;

// The look-ahead buffer: the first bytes of the file, handed out before the
// stream is read further.
struct SniffBuffer {
  unsigned char buf[kSniffMax + kSniffPad + 8] = {};
  int32_t len = 0;
  int32_t pos = 0;
};
SniffBuffer sniff;
int64_t command_offset = 0;  // where the command being read began
int64_t cut_offset = -1;     // where the command the input ended in began

bool starts_with(const unsigned char* p, int32_t n, std::string_view s) {
  return n >= int32_t(s.size()) && std::memcmp(p, s.data(), s.size()) == 0;
}

// The position of s in buf[from, to), or -1.
int32_t find_in(int32_t from, int32_t to, std::string_view s) {
  for (int32_t i = std::max(from, 0); i + int32_t(s.size()) <= to; ++i)
    if (std::memcmp(sniff.buf + i, s.data(), s.size()) == 0) return i;
  return -1;
}

// Drops buf[0, start): the buffer then begins at start.
void drop_before(int32_t start) {
  start = std::clamp(start, 0, sniff.len);
  std::memmove(sniff.buf, sniff.buf + start, size_t(sniff.len - start));
  sniff.len -= start;
  std::memset(sniff.buf + sniff.len, 0, 4);
}

// The buffer from start on without its ESC. device-control sequences (each
// up to and including its ":").
void remove_device_controls(int32_t start) {
  drop_before(start);
  int32_t out = 0;
  for (int32_t i = 0; i < sniff.len;) {
    if (sniff.buf[i] == kEsc && i + 1 < sniff.len && sniff.buf[i + 1] == '.') {
      int32_t end = i + 2;
      while (end < sniff.len && sniff.buf[end] != ':') ++end;
      if (end < sniff.len) {
        i = end + 1;
        continue;
      }
    }
    sniff.buf[out++] = sniff.buf[i++];
  }
  sniff.len = out;
  std::memset(sniff.buf + sniff.len, 0, 4);
}

// A PJL header in the buffer at i (ESC "%-12345X@PJL"): 1 when its job
// enters PCL or PostScript and no HP-GL/2 (the scan stops), else 0.
int32_t pjl_enters_foreign_job(int32_t i) {
  const int32_t after = i + 13;
  bool foreign = false, hpgl = false;
  for (std::string_view s : {"ENTER LANGUAGE = PCL", "ENTER LANGUAGE=PCL", "ENTER LANGUAGE = POSTSCRIPT",
                             "ENTER LANGUAGE=POSTSCRIPT"})
    if (find_in(after, sniff.len, s) >= 0) foreign = true;
  for (std::string_view s : {"ENTER LANGUAGE = HPGL", "ENTER LANGUAGE=HPGL"})
    if (find_in(after, sniff.len, s) >= 0) hpgl = true;
  return foreign && !hpgl ? 1 : 0;
}

// Reads on to the next ESC: 1 when one was reached (cur_char ESC), 0 at the
// end of the input.
int32_t skip_to_escape() {
  for (;;) {
    const int32_t c = next_command_char();
    if (c == -1) return 0;
    if (c == kEsc) return 1;
  }
}

// The two bytes after an escape's introducer as a mnemonic: its code or 0.
int32_t escape_mnemonic() {
  char m[2];
  for (char& letter : m) {
    const int32_t c = read_byte();
    if (c == -1) return -1;
    letter = char(ascii_upper(c));
  }
  const int32_t code = hpgl_lookup_mnemonic(m);
  if (code != 0) {
    S.mnemonic[0] = m[0];
    S.mnemonic[1] = m[1];
  }
  return code;
}

// An ESC met inside HP-GL/2 data (cur_char is the ESC): a command code to
// run (0 none), or a wrapper event (-2, -3).
int32_t hpgl_escape() {
  const int64_t escape_at = plot_input_offset() - 1;
  for (;;) {
    int32_t c = read_byte();
    if (c == -1) {
      note_input_cut(escape_at);
      S.end_of_input = 1;
      return 0;
    }
    if (c == '.') {
      c = read_byte();
      if (c == -1) {
        note_input_cut(escape_at);
        S.end_of_input = 1;
        return 0;
      }
      if (c == ')' && S.entity_count > 0 && plot_bytes_left() > 200) {
        // A plotter-off escape ends the sheet when "PG" follows before the
        // next escape.
        int32_t prev = 0, b = read_byte();
        bool found = false;
        for (; b != -1 && b != kEsc; b = read_byte()) {
          if (prev == 'P' && b == 'G') {
            found = true;
            break;
          }
          prev = b;
        }
        if (found) {
          if (skip_to_escape() == 0) return 0;
          read_byte();
          read_byte();
          return 75;
        }
        if (b == -1) {
          S.end_of_input = 1;
          return 0;
        }
        // No "PG" before the next escape: that escape is handled now.
        continue;
      }
      const int32_t code = escape_mnemonic();
      if (code > 0) return code;
      if (code < 0) {
        S.end_of_input = 1;
        return 0;
      }
      for (int32_t b = read_byte();; b = read_byte()) {
        if (b == -1) {
          note_input_cut(escape_at);
          S.end_of_input = 1;
          return 0;
        }
        if (b == ':') return 0;
        if (b == kEsc) break;
      }
      continue;  // the next escape
    }
    if (c == '%') {
      // ESC % [-] digits letter.
      std::string body;
      for (int32_t b = read_byte(); b != -1 && body.size() < 8; b = read_byte()) {
        body += char(b);
        if (std::isalpha(b)) break;
      }
      if (body == "-1B" || body == "1B" || body == "0B") return 0;
      if (S.pjl_pcl_mode == 0 && body == "0A") return -2;
      if (S.pjl_pcl_mode == 0 && body == "1A") return -3;
    }
    // Anything else: on to the next escape.
    if (skip_to_escape() == 0) return 0;
  }
}

// Reads up to the next command: 0 at a letter (cur_char) or the end of the
// input, or the code an escape gave; -1 at an escape while peeking.
int32_t skip_to_command(int32_t peek) {
  for (;;) {
    const int32_t c = next_command_char();
    if (c == -1 || is_letter(c)) return 0;
    if (S.coords_pending != 0 && is_number_char(c)) {
      S.char_pushed_back = 1;
      return 0;
    }
    if (c == kFormFeed) return 75;
    if (c == kEsc) {
      if (peek != 0) return -1;
      const int32_t r = hpgl_escape();
      if (r != 0) return r;
      if (S.end_of_input != 0) return 0;
    }
  }
}

// The next mnemonic into mnemonic: 0, or a code from an escape (75 the page
// advance), or a wrapper event.
int32_t next_mnemonic(int32_t peek) {
  const char previous[2] = {S.mnemonic[0], S.mnemonic[1]};
  const int32_t r = skip_to_command(peek);
  if ((r == -1 || r == -2 || r == -3 || r == -7 || r == -8 || r == 75 || (r == 0 && S.end_of_input != 0)) &&
      fill_is_pending() != 0)
    fill_polygons(0, 1);
  if (r == 75) {
    S.mnemonic[0] = 'P';
    S.mnemonic[1] = 'G';
  }
  if (r != 0 || S.end_of_input != 0) return r;
  if (is_number_char(S.cur_char)) {
    // Parameters without a mnemonic: the command repeats.
    S.mnemonic[0] = previous[0];
    S.mnemonic[1] = previous[1];
    return 0;
  }
  S.mnemonic[0] = char(S.cur_char);
  command_offset = plot_input_offset() - 1;
  const int32_t second = next_command_char();
  S.mnemonic[1] = second == -1 ? '\0' : char(second);
  if (second == -1) note_command_cut();  // one letter of a mnemonic
  return 0;
}

void hpgl_step() {
  int32_t code = next_mnemonic(0);
  if (S.end_of_input != 0 && code == 0) return;
  if (code == 0) {
    code = hpgl_lookup_mnemonic(S.mnemonic);
    S.cmd_code = code;
  }
  S.coords_pending = 0;
  hpgl_dispatch(code);
  ++S.cmd_count;
}

}  // namespace

// ---- Detection ----

void reset_plot_input() {
  sniff = SniffBuffer{};
  reset_pjl_line();
  command_offset = 0;
  cut_offset = -1;
}

int64_t plot_input_offset() { return plot_stream_tell() - (sniff.len - std::min(sniff.pos, sniff.len)); }

void note_input_cut(int64_t at) {
  if (cut_offset < 0) cut_offset = std::max<int64_t>(at, 0);
}

void note_command_cut() { note_input_cut(command_offset); }

int64_t plot_input_cut_at() { return cut_offset; }

std::string plot_sniff_rest() {
  return std::string(reinterpret_cast<const char*>(sniff.buf) + sniff.pos, size_t(sniff.len - sniff.pos));
}

int32_t plot_sniff() {
  sniff.pos = 0;
  sniff.len = int32_t(std::min<int64_t>(9 * plot_file_size() / 10, kSniffMax));
  std::memset(sniff.buf + sniff.len, 0, kSniffPad);
  if (sniff.len == 0) return 1;
  // Leading NUL bytes are dropped; the end of the file ends that too.
  int32_t c = plot_stream_byte();
  while (c == 0) c = plot_stream_byte();
  if (c == -1) {
    sniff.len = 0;
    std::memset(sniff.buf, 0, kSniffPad);
    return 1;
  }
  sniff.buf[0] = (unsigned char)c;
  int32_t n = 1;
  while (n < sniff.len) {
    c = plot_stream_byte();
    if (c == -1) break;
    sniff.buf[n++] = (unsigned char)c;
  }
  sniff.len = n;
  if (sniff.buf[n - 1] == 'L') {
    c = plot_stream_byte();
    if (c != -1) sniff.buf[sniff.len++] = (unsigned char)c;
  }
  std::memset(sniff.buf + sniff.len, 0, kSniffPad);
  unsigned char* b = sniff.buf;
  const int32_t len = sniff.len;

  if (starts_with(b, len, " ;:")) return -2;
  if (starts_with(b, len, "%!PS-Adobe")) return -4;
  if (find_in(0, std::min(len, 40), "CALCOMP DEVICE CONTROL") >= 0) return -1;
  if (starts_with(b, len, "\x1b%-12345X")) {
    S.lang_mode = 3;
    return 1;
  }
  int32_t start = 0;
  if (len >= 3 && b[0] == 'A' && is_digit(b[1]) && b[2] == ' ') {
    for (int32_t i = 3; i < len - 3; ++i)
      if (b[i] == kEsc && b[i + 1] == '.' && b[i + 2] == '(') start = i + 3;
  }
  remove_device_controls(start);
  start = 0;
  if (starts_with(b, sniff.len, "BEGMF")) {
    const int32_t end = find_in(5, sniff.len, "ENDMF");
    if (end >= 0) start = end + 5;
  }
  if (starts_with(b + start, sniff.len - start, "\x1b\x07Q")) {
    start += 3;
    if (start < sniff.len && is_digit(b[start])) ++start;
  }
  if (start + 1 < sniff.len && b[start] == kEsc && (b[start + 1] == 'z' || b[start + 1] == 'Z')) {
    int32_t i = start;
    while (i < sniff.len && b[i] == kEsc) {
      while (i < sniff.len && b[i] != ';') ++i;
      if (i >= sniff.len) break;
      ++i;
    }
    start = i >= sniff.len ? 0 : i;
  }
  if (starts_with(b + start, sniff.len - start, "\\e-1B")) start += 5;
  // PJL job headers in the buffer.
  for (int32_t i = start; i + 13 <= sniff.len; ++i) {
    if (b[i] != kEsc || std::memcmp(b + i + 1, "%-12345X@PJL", 12) != 0) continue;
    if (pjl_enters_foreign_job(i) == 0) continue;
    int32_t at = find_in(0, sniff.len, "\x1b%1B");
    if (at < 0) at = find_in(0, sniff.len, "\x1b%0B");
    if (at < 0) at = find_in(0, sniff.len, "\x1b%-1B");
    if (at < 0) return 0;
    drop_before(at + 1);
    return 1;
  }
  int32_t escapes = 0;
  while (escapes < sniff.len && b[escapes] == kEsc) ++escapes;
  drop_before(std::max(start, escapes));
  return 1;
}

// ---- Bytes ----

namespace {

// The echo of the input to the C trace ("Parser"): ESC on a new line as
// "ESC", printable bytes, LF and CR as they are, other control bytes in hex.
void echo_byte(int32_t c) {
  if (c == kEsc) {
    if (ctrace_on() != 0) ctrace_printf("\nESC");
  } else if (c > 26 || c == '\n' || c == '\r') {
    if (S.trace_quiet == 0) ctrace_printf("%c", c);
  } else if (c >= 0) {
    if (ctrace_on() != 0) ctrace_printf(" %02X", unsigned(c));
  }
}

// The first echo of a run starts with the bytes that detection consumed.
void echo_consumed_once() {
  static bool started = false;
  if (started) return;
  started = true;
  for (int32_t i = 0; i < sniff.pos; ++i) ctrace_printf("%c", sniff.buf[i]);
}

}  // namespace

namespace {

// The next byte: the look-ahead buffer's, then the file's (echoed to the
// trace when it is on); -1 at the end of the input.
inline int32_t take_byte() {
  const bool echo = plot_settings.trace_on != 0;
  if (echo) echo_consumed_once();
  int32_t c;
  if (sniff.pos < sniff.len)
    c = sniff.buf[sniff.pos++];
  else if (plot_stream_bytes.next != plot_stream_bytes.end)
    c = *plot_stream_bytes.next++;
  else
    c = plot_stream_byte();
  if (echo) echo_byte(c);
  if (c != -1) S.prev_char = c;
  return c;
}

}  // namespace

int32_t read_byte() { return take_byte(); }

bool plot_sniff_pending() { return sniff.pos < sniff.len; }

namespace {

// A significant byte: blanks and control bytes other than ESC and form feed
// are skipped; a blank after a digit (or, with minus_too, a "-") becomes ",".
int32_t next_significant(bool upper, bool minus_too) {
  if (S.char_pushed_back != 0) {
    S.char_pushed_back = 0;
    return S.cur_char;
  }
  for (;;) {
    const int32_t before = S.prev_char;
    int32_t c = take_byte();
    if (c == -1) {
      S.cur_char = -1;
      S.end_of_input = 1;
      return -1;
    }
    if (c == ' ' && (is_digit(before) || (minus_too && before == '-'))) c = ',';
    if (c <= 32 && c != kEsc && c != kFormFeed) continue;
    if (upper) c = ascii_upper(c);
    S.cur_char = c;
    return c;
  }
}

}  // namespace

int32_t next_char() { return next_significant(false, true); }
int32_t next_command_char() { return next_significant(true, false); }

bool is_number_char(int32_t c) { return is_digit(c) || c == '+' || c == '-' || c == '.'; }

bool at_command_letter() { return is_letter(S.cur_char) || S.cur_char == kEsc; }

// ---- Positions ----

PlotInputPosition save_input_position() { return {sniff.pos, plot_stream_tell()}; }

void restore_input_position(const PlotInputPosition& position) {
  sniff.pos = position.sniff_pos;
  plot_stream_seek(position.stream_pos);
}

int64_t plot_bytes_left() {
  const int64_t consumed = plot_stream_tell() - (sniff.len - sniff.pos);
  return std::max<int64_t>(plot_file_size() - consumed, 0);
}

int32_t peek_next_command() {
  const int32_t pushed = S.char_pushed_back, cur = S.cur_char, prev = S.prev_char;
  const char mnemonic[2] = {S.mnemonic[0], S.mnemonic[1]};
  const int32_t end = S.end_of_input;
  const PlotInputPosition at = save_input_position();
  const int32_t r = next_mnemonic(1);
  const int32_t code = r == 0 && S.end_of_input == 0 ? hpgl_lookup_mnemonic(S.mnemonic) : r;
  restore_input_position(at);
  S.char_pushed_back = pushed;
  S.cur_char = cur;
  S.prev_char = prev;
  S.mnemonic[0] = mnemonic[0];
  S.mnemonic[1] = mnemonic[1];
  S.end_of_input = end;
  return code;
}

int32_t next_is_label() {
  const int32_t pushed = S.char_pushed_back, cur = S.cur_char, prev = S.prev_char;
  const char mnemonic[2] = {S.mnemonic[0], S.mnemonic[1]};
  const int32_t end = S.end_of_input;
  const PlotInputPosition at = save_input_position();
  const int32_t r = next_mnemonic(1);
  if (r == 0 && S.end_of_input == 0 && hpgl_lookup_mnemonic(S.mnemonic) == 19) return 1;
  restore_input_position(at);
  S.char_pushed_back = pushed;
  S.cur_char = cur;
  S.prev_char = prev;
  S.mnemonic[0] = mnemonic[0];
  S.mnemonic[1] = mnemonic[1];
  S.end_of_input = end;
  return 0;
}

// ---- Languages and the main loop ----

void note_language() {
  if (S.lang_mode != 1 && S.lang_mode != 3) last_foreign_lang = S.lang_mode;
}

void skip_to_hpgl() {
  for (;;) {
    int32_t c = next_command_char();
    if (c == -1) return;
    if (c != kEsc) continue;
    if (read_byte() != '%') continue;
    std::string body;
    for (int32_t b = read_byte(); b != -1 && body.size() < 8; b = read_byte()) {
      body += char(b);
      if (body == "-12345X" || body == "0B" || body == "1B") break;
      if (std::isalpha(b)) break;
    }
    if (body == "-12345X" || body == "0B" || body == "1B") {
      note_language();
      S.lang_mode = 1;
      return;
    }
  }
}

void plot_run_sheet() {
  if (S.initialised != 0) hpgl_dispatch(16);
  while (S.end_of_input == 0 && S.page_done == 0) {
    switch (S.lang_mode) {
      case 2: rtl_step(); break;
      case 3: pjl_step(); break;
      case 4:
      case 5: skip_to_hpgl(); break;
      default: hpgl_step(); break;
    }
    reader_progress.bytes_read = plot_stream_tell();
    step_import_progress();
  }
  flush_path();
}
