// Plots wrapped in PCL or HP-RTL: the escape parser that runs while the
// input is HP-RTL, the code of every sequence it knows, what those codes do
// (binary blocks skipped by their byte counts, the cursor followed, page
// ends honoured), the switches between PCL and HP-GL/2 and the conversion
// of the PCL cursor to plot coordinates and back.
#include "plotimport/plot_pcl.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "plotimport/hpgl_interpreter.h"

PclState pcl_state;

namespace {

constexpr int32_t kPclEscape = 27, kPclFormFeed = 12;
constexpr int32_t kValueLimit = 1073741823;
PclState& P = pcl_state;

// A byte read back once: the character after a parameterised character that
// turns out to start the value.
int32_t pushed_byte = -2;

int32_t sequence_byte() {
  int32_t c;
  if (pushed_byte != -2) {
    c = pushed_byte;
    pushed_byte = -2;
  } else {
    c = read_byte();
  }
  if (c == -1) S.end_of_input = 1;
  return c;
}

bool is_pcl_digit(int32_t c) { return c >= '0' && c <= '9'; }
bool is_lower(int32_t c) { return c >= 'a' && c <= 'z'; }
char upper(int32_t c) { return char(is_lower(c) ? c - 'a' + 'A' : c); }

bool is_group_char(int32_t c) {
  return c == '%' || c == '&' || c == '(' || c == ')' || c == '*' || c == 'E';
}

// Text up to an ESC, a form feed, the end of the input or a declared
// character: that character.
int32_t skip_text() {
  for (;;) {
    const int32_t c = next_char();
    if (c == -1 || c == kPclEscape || c == kPclFormFeed) return c;
    if (c >= 0 && c < 512 && P.defined_chars[c]) return c;
  }
}

// The group character after an ESC; another ESC starts the search again.
// 0 at the end of the input.
int32_t find_group() {
  for (;;) {
    const int32_t c = sequence_byte();
    if (c == -1) return 0;
    if (is_group_char(c)) return c;
  }
}

void read_param_group() {
  if (P.param_group == 0) {
    const int32_t c = sequence_byte();
    P.param_group = c == -1 ? 0 : char(c);
  }
}

// The value and terminator of one parameter. The digits before a point make
// the value (limited to the HP-GL/2 parameter range); up to 20 characters
// follow the first.
void read_value() {
  P.value = 0;
  P.value_sign = 0;
  P.term = 0;
  P.term_upper = 0;
  int32_t c = sequence_byte();
  if (c == -1) return;
  if (c == '-' || c == '+' || c == '.' || is_pcl_digit(c)) {
    int64_t magnitude = 0;
    bool fraction = c == '.';
    if (c == '-') P.value_sign = -1;
    if (c == '+') P.value_sign = 1;
    if (is_pcl_digit(c)) magnitude = c - '0';
    for (int32_t n = 0; n <= 20; ++n) {
      c = sequence_byte();
      if (c == -1) break;
      if (n == 20 || !(is_pcl_digit(c) || c == '.')) break;
      if (c == '.') fraction = true;
      if (!fraction) magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), kValueLimit);
    }
    P.value = int32_t(P.value_sign < 0 ? -magnitude : magnitude);
  }
  if (c == -1) return;
  P.term = char(c);
  P.term_upper = upper(c);
}

// The sequence closes at an upper-case terminator (or whatever the case,
// when always); a lower-case one leaves it open for the next parameter.
void close_unless_lower(bool always = false) {
  if (always || !is_lower(P.term)) P.group = 0;
}

// The start of a value again when the character after the parameterised
// character is not the one that takes no value.
bool no_value_char(char wanted1, char wanted2) {
  const int32_t c = sequence_byte();
  if (c == -1) return false;
  if (upper(c) == wanted1 || (wanted2 != 0 && upper(c) == wanted2)) {
    P.term = char(c);
    P.term_upper = upper(c);
    return true;
  }
  pushed_byte = c;
  return false;
}

int32_t parse_percent() {
  read_value();
  P.group = 0;
  if (P.term == 'A') return P.value <= 0 || P.value % 2 == 0 ? -2 : -3;
  if (P.term == 'B') {
    if (P.value < 0) return -4;
    return P.value % 2 == 0 ? -5 : -6;
  }
  return 0;
}

int32_t parse_amp() {
  read_param_group();
  const char pg = P.param_group;
  if (pg == 'd' && no_value_char('@', 0)) {
    P.group = 0;
    return 1149;
  }
  if (S.end_of_input != 0) return 0;
  read_value();
  const char t = P.term_upper;
  int32_t code = 0;
  switch (pg) {
    case 'a':
      code = t == 'C' ? 1131 : t == 'H' ? 1003 : t == 'L' ? 1122 : t == 'M' ? 1123 : t == 'N' ? 1004
           : t == 'P' ? 1119 : t == 'R' ? 1128 : t == 'V' ? 1130 : 0;
      break;
    case 'b':
      if (t == 'W') {
        close_unless_lower(true);
        return 1002;
      }
      break;
    case 'd':
      if (t == 'D') {
        close_unless_lower();
        return 1148;
      }
      close_unless_lower(true);
      return 0;
    case 'f':
      code = t == 'S' ? (P.value == 0 ? 1136 : 1137) : t == 'X' ? 1184 : t == 'Y' ? 1183 : 0;
      break;
    case 'k': code = t == 'G' ? 1135 : t == 'H' ? 1126 : t == 'S' ? 1141 : 0; break;
    case 'l':
      code = t == 'A' ? 1116 : t == 'E' ? 1120 : t == 'F' ? 1121 : t == 'H' ? (P.value == 0 ? 1114 : 1115)
           : t == 'L' ? 1125 : t == 'O' ? 1118 : t == 'P' ? 1117 : t == 'U' ? 1111 : t == 'X' ? 1110
           : t == 'Z' ? 1112 : 0;
      break;
    case 'p': code = t == 'X' ? 1150 : 0; break;
    case 'u': code = t == 'D' ? 1113 : 0; break;
    default: close_unless_lower(true); return 0;
  }
  close_unless_lower();
  return code;
}

int32_t parse_star() {
  read_param_group();
  const char pg = P.param_group;
  if (pg == 'r' && no_value_char('B', 'C')) {
    close_unless_lower();
    return 1005;
  }
  if (S.end_of_input != 0) return 0;
  read_value();
  const char t = P.term_upper;
  int32_t code = -1;  // -1: the terminator is not listed for this character
  bool ends = false;
  switch (pg) {
    case 'b':
      code = t == 'L' ? 1006 : t == 'M' ? 1007 : t == 'V' ? 1008 : t == 'W' ? 1009 : t == 'Y' ? 1010 : -1;
      ends = t == 'V' || t == 'W';
      break;
    case 'c':
      code = t == 'A' ? 1174 : t == 'B' ? 1176 : t == 'D' ? 1151 : t == 'E' ? 1160 : t == 'F' ? 1152
           : t == 'G' ? 1011 : t == 'H' ? 1175 : t == 'P' ? 1178 : t == 'Q' ? 1012 : t == 'R' ? 1153
           : t == 'S' ? 1155 : t == 'V' ? 1177 : t == 'W' ? 1013 : -1;
      ends = t == 'W';
      break;
    case 'g': close_unless_lower(true); return 1014;
    case 'l': code = t == 'O' ? 1015 : -1; break;
    case 'p': code = t == 'P' ? 1016 : t == 'R' ? 1017 : t == 'X' ? 1018 : t == 'Y' ? 1019 : -1; break;
    case 'r':
      code = t == 'A' ? 1020 : t == 'F' ? 1162 : t == 'S' ? 1021 : t == 'T' ? 1022 : t == 'U' ? 1023 : -1;
      break;
    case 's': code = t == 'F' ? 1188 : t == 'I' ? 1187 : t == 'T' ? 1185 : t == 'U' ? 1186 : -1; break;
    case 't': code = t == 'H' ? 1024 : t == 'J' ? 1026 : t == 'R' ? 1027 : t == 'V' ? 1025 : -1; break;
    case 'v':
      code = t == 'A' ? 1028 : t == 'B' ? 1029 : t == 'C' ? 1030 : t == 'I' ? 1031 : t == 'N' ? 1032
           : t == 'O' ? 1033 : t == 'S' ? 1034 : t == 'T' ? 1035 : t == 'W' ? 1036 : -1;
      ends = t == 'W';
      break;
    default:
      // A parameterised character that is not listed.
      close_unless_lower();
      return 0;
  }
  if (code == -1) {
    close_unless_lower(true);
    return 0;
  }
  close_unless_lower(ends);
  return code;
}

// ESC( and ESC): "s" is the parameterised character; any other character
// starts the value (the symbol-set forms) and is not kept.
int32_t parse_paren(bool left) {
  read_param_group();
  if (P.param_group != 's' && P.param_group != 0) {
    pushed_byte = P.param_group;
    P.param_group = 0;
  }
  if (S.end_of_input != 0) return 0;
  const bool s = P.param_group == 's';
  read_value();
  const char t = P.term_upper;
  int32_t code = 0;
  if (left && s) {
    code = t == 'B' ? 1144 : t == 'H' ? 1140 : t == 'P' ? 1139 : t == 'S' ? 1143 : t == 'T' ? 1145
         : t == 'V' ? 1142 : t == 'W' ? 1159 : 0;
  } else if (left) {
    code = t == '@' ? 1146 : t == 'W' ? 1154 : t == 'X' ? 1156 : 0;
    if (code == 0 && t != 0 && std::string_view("DEFGIJLMNSTU").find(t) != std::string_view::npos) code = 1138;
  } else if (s) {
    code = t == 'W' ? 1158 : 0;
  } else {
    code = t == '@' ? 1157 : t == 'X' ? 1147 : 0;
  }
  close_unless_lower();
  return code;
}

void skip_bytes(int64_t count) {
  for (int64_t i = 0; i < count; ++i)
    if (sequence_byte() == -1) return;
}

}  // namespace

int32_t pcl_parse_escape() {
  if (P.group == 0) {
    P.param_group = 0;
    pushed_byte = -2;
    for (;;) {
      const int32_t c = skip_text();
      if (c == kPclFormFeed) return 75;
      if (c == -1) return 0;
      if (c != kPclEscape) return 1999;
      const int32_t g = find_group();
      if (g == 0) return 0;
      P.group = char(g);
      break;
    }
  }
  int32_t code = 0;
  switch (P.group) {
    case '%': code = parse_percent(); break;
    case '&': code = parse_amp(); break;
    case '*': code = parse_star(); break;
    case '(': code = parse_paren(true); break;
    case ')': code = parse_paren(false); break;
    case 'E': P.group = 0; return 1000;
    default: return 0;
  }
  if (S.end_of_input != 0) {
    P.group = 0;
    return 0;
  }
  return code;
}

void pcl_dispatch(int32_t code) {
  switch (code) {
    case 75: cmd_pg(); break;
    case 1002: case 1009: case 1013: case 1014: case 1036:
    case 1150: case 1154: case 1158: case 1159:
      skip_bytes(P.value);
      break;
    case 1008: skip_bytes(std::clamp(P.value, 0, 32767)); break;
    case 1018: P.cursor_x = P.value_sign != 0 ? P.cursor_x + P.value : P.value; break;
    case 1019: P.cursor_y = P.value_sign != 0 ? P.cursor_y + P.value : P.value; break;
    case 1160:
      if (P.value >= 0 && P.value < 512) P.defined_chars[P.value] = true;
      break;
    case -3: case -2: enter_rtl(code); break;
    case -6: case -5: case -4: enter_hpgl(code); break;
    default: break;
  }
}

void rtl_step() {
  int32_t code = pcl_parse_escape();
  if (S.end_of_input != 0) return;
  if (code == 0) {
    code = hpgl_lookup_mnemonic(S.mnemonic);
    S.cmd_code = code;
  }
  if (code == 75) {
    S.mnemonic[0] = 'P';
    S.mnemonic[1] = 'G';
  }
  pcl_dispatch(code);
}

void enter_rtl(int32_t code) {
  if (S.lang_mode == 2) return;
  S.lang_mode = 2;
  note_language();
  if (code == -3) {
    double dots[2];
    plot_to_pcl_cursor(P.entry_x, P.entry_y, dots);
    P.cursor_x = dots[0];
    P.cursor_y = dots[1];
  }
}

void enter_hpgl(int32_t code) {
  note_language();
  S.lang_mode = 1;
  if (code != -6) return;
  double at[2];
  pcl_cursor_to_plot(P.cursor_x, P.cursor_y, at);
  P.entry_x = at[0];
  P.entry_y = at[1];
  S.par_real[0] = at[0];
  S.par_real[1] = at[1];
  S.par_count = 0;
  cmd_pu(0);
  S.cr_x = S.pen_x = at[0];
  S.cr_y = S.pen_y = at[1];
  S.par_real[0] = at[0];
  S.par_real[1] = at[1];
  S.par_count = 2;
  cmd_pa(0);
}

double dots_to_plu(double v) { return v / S.pcl_resolution * 25.4 * 40; }
double plu_to_dots(double v) { return S.pcl_resolution * (v / 40 / 25.4); }

void pcl_cursor_to_plot(double x, double y, double out[2]) {
  double px = dots_to_plu(x), py = dots_to_plu(y);
  if (S.hardclip_x < S.hardclip_y) {
    px = S.hardclip_y - px;
  } else {
    const double g = S.plot_length < S.plot_width ? S.hardclip_y : S.hardclip_x;
    switch (S.rotation) {
      case 180: px = -px; py -= g; break;
      case 90: {
        const double t = px;
        px = py - g;
        py = t;
        break;
      }
      case 270: {
        const double t = px;
        px = py - g;
        py = -t;
        break;
      }
      default: py -= g; break;
    }
  }
  out[0] = px * S.plu_scale;
  out[1] = py * S.plu_scale;
}

// The inverse of pcl_cursor_to_plot: ESC%1A puts the cursor back where the
// last ESC%1B left PCL.
void plot_to_pcl_cursor(double x, double y, double out[2]) {
  const double scale = S.plu_scale != 0 ? S.plu_scale : 1.0;
  double px = x / scale, py = y / scale;
  if (S.hardclip_x < S.hardclip_y) {
    px = S.hardclip_y - px;
  } else {
    const double g = S.plot_length < S.plot_width ? S.hardclip_y : S.hardclip_x;
    switch (S.rotation) {
      case 180: px = -px; py += g; break;
      case 90: {
        const double t = px;
        px = py;
        py = t + g;
        break;
      }
      case 270: {
        const double t = px;
        px = -py;
        py = t + g;
        break;
      }
      default: py += g; break;
    }
  }
  out[0] = plu_to_dots(px);
  out[1] = plu_to_dots(py);
}

void reset_pcl_state(int32_t first_sheet) {
  const PclState kept = P;
  P = PclState{};
  P.entry_x = kept.entry_x;
  P.entry_y = kept.entry_y;
  if (first_sheet == 0) std::copy(std::begin(kept.defined_chars), std::end(kept.defined_chars), P.defined_chars);
  pushed_byte = -2;
}
