// The numbers and parameters of HP-GL/2 commands: a number's text read from
// the input (straight from the file's buffer where it lies there whole) and
// its value, limited to the parameter range, and a command's parameters
// read into the interpreter's state.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_input_bytes.h"
#include "plotimport/plot_settings.h"

namespace {

using plot_input::ascii_upper;
using plot_input::is_digit;
using plot_input::is_letter;
using plot_input::kEsc;

constexpr int32_t kNumberText = 527;

double limit_param(double v) {
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, -kParamLimit, kParamLimit);
}

// The value of a number's text: a sign, digits with at most one point (what
// a second point starts is not part of it), read as C reads a number but
// with "." the point whatever the locale says. A run too large for a double
// is infinite, one too small zero; a text without digits is 0.
double number_value(const char* text, int32_t n) {
  const char* p = text;
  const char* const end = text + n;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Most numbers of a plot are short: up to 15 digits, and the powers of ten
  // up to 1e15, are exact in a double, and one division of the two rounds as
  // the full conversion does.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  uint64_t digits = 0;
  int32_t count = 0, after_point = -1;
  const char* q = p;
  for (; q < end && count <= 15; ++q) {
    if (*q == '.') {
      if (after_point >= 0) break;
      after_point = 0;
      continue;
    }
    digits = digits * 10 + uint64_t(*q - '0');
    ++count;
    if (after_point >= 0) ++after_point;
  }
  if (count <= 15 && (q == end || *q == '.')) {
    if (count == 0) return 0;
    const double v = double(digits) / kPowersOfTen[std::max(after_point, 0)];
    return negative ? -v : v;
  }
  double v = 0;
  const std::from_chars_result r = std::from_chars(p, end, v, std::chars_format::fixed);
  if (r.ec == std::errc::invalid_argument) return 0;
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range with a digit other than 0 before the point: too large.
    const char* point = std::find(p, end, '.');
    v = std::any_of(p, point, [](char d) { return d != '0'; }) ? HUGE_VAL : 0.0;
  }
  return negative ? -v : v;
}

// The usual number of a plot read straight from the file's buffer: after
// the comma the last number gave back, or after the first character of the
// number given back (where the command fetch found the next pair of a
// command's parameters), or with nothing given back: a sign or point, digits
// and points, ended by a comma, a semicolon or a letter inside the buffer.
// The state afterwards is what the byte-by-byte read leaves (the end given
// back as the next character). False, with nothing read, for anything else:
// blanks, an escape, a number cut by the buffer's end, the trace's echo.
bool parse_plain_number(double& value, int32_t& ivalue) {
  if (plot_settings.trace_on != 0 || plot_sniff_pending()) return false;
  // The sign, point or digit the number begins with; given: the character
  // given back.
  int32_t lead = -1;
  int64_t given = 0;
  if (S.char_pushed_back != 0 && S.cur_char != ',') {
    if (!is_number_char(S.cur_char)) return false;
    lead = S.cur_char;
    given = 1;
  }
  const unsigned char* const start = plot_stream_bytes.next;
  const unsigned char* const end = plot_stream_bytes.end;
  const unsigned char* p = start;
  if (lead == -1 && p != end && (*p == '+' || *p == '-' || *p == '.')) lead = *p++;
  const unsigned char* const digits = p;
  // A whole number of up to 15 digits is exact in a double: its value is
  // taken on the way.
  const bool lead_digit = is_digit(lead);
  uint64_t whole = lead_digit ? uint64_t(lead - '0') : 0;
  while (p != end && is_digit(*p)) whole = whole * 10 + uint64_t(*p++ - '0');
  const int64_t whole_digits = (p - digits) + (lead_digit ? 1 : 0);
  const bool plain_whole = whole_digits > 0 && whole_digits <= 15 && (p == end || *p != '.') && lead != '.';
  while (p != end && (is_digit(*p) || *p == '.')) ++p;
  if ((p == digits && !lead_digit) || p == end || given + (p - start) > 32) return false;
  const int32_t after = *p;
  if (after != ',' && after != ';' && !is_letter(ascii_upper(after))) return false;
  plot_stream_bytes.next = p + 1;
  S.prev_char = after;
  S.cur_char = ascii_upper(after);
  S.char_pushed_back = 1;
  if (plain_whole) {
    value = limit_param(lead == '-' ? -double(whole) : double(whole));
  } else {
    // The number's text: the character given back, then the buffer's bytes.
    char text[40];
    text[0] = char(lead);
    std::copy(start, p, text + given);
    value = limit_param(number_value(text, int32_t(given + (p - start))));
  }
  ivalue = int32_t(value);
  return true;
}

}  // namespace

int32_t parse_number(double& value, int32_t& ivalue) {
  if (parse_plain_number(value, ivalue)) return 1;
  value = 0;
  ivalue = 0;
  int32_t c = next_command_char();
  if (c == ';') return 0;
  bool separated = false;
  while (c != -1 && !is_number_char(c) && !is_letter(c) && c != kEsc) {
    separated = separated || (c == ',' && S.prev_char == ',');
    c = next_command_char();
  }
  if (c == -1 || is_letter(c) || c == kEsc) {
    // A separator with the end of the file after it: the number is missing.
    if (c == -1 && separated) note_command_cut();
    S.char_pushed_back = c == -1 ? 0 : 1;
    return 0;
  }
  char text[kNumberText + 1];
  int32_t n = 0;
  while (c != -1 && (n == 0 ? is_number_char(c) : (is_digit(c) || c == '.'))) {
    if (n < kNumberText) text[n] = char(c);
    ++n;
    // The digits and points that follow straight on in the file's buffer are
    // taken at once, as the byte reader would hand them over one by one.
    if (S.char_pushed_back == 0 && !plot_sniff_pending() && plot_settings.trace_on == 0) {
      const unsigned char* p = plot_stream_bytes.next;
      for (; p != plot_stream_bytes.end && (is_digit(*p) || *p == '.'); ++p) {
        if (n < kNumberText) text[n] = char(*p);
        ++n;
      }
      if (p != plot_stream_bytes.next) {
        S.prev_char = S.cur_char = p[-1];
        plot_stream_bytes.next = p;
      }
    }
    c = next_command_char();
  }
  if (c != -1) S.char_pushed_back = 1;
  value = limit_param(number_value(text, std::min(n, kNumberText)));
  ivalue = int32_t(value);
  return 1;
}

int32_t read_real_param(double& value) {
  int32_t ivalue = 0;
  return parse_number(value, ivalue);
}

int32_t read_int_param(int32_t& value) {
  double real = 0;
  return parse_number(real, value);
}

void clear_params(int32_t n) {
  for (int32_t i = 0; i < std::min(n, kMaxParams); ++i) {
    S.par_real[i] = 0;
    S.par_int[i] = 0;
  }
}

int32_t read_params(int32_t n) {
  n = std::clamp(n, 0, kMaxParams);
  clear_params(n);
  int32_t i = 0;
  double v = 0;
  while (i < n && read_real_param(v) != 0) {
    S.par_real[i] = v;
    S.par_int[i] = int32_t(v);
    ++i;
    if (at_command_letter()) break;
  }
  S.par_count = i;
  return i;
}
