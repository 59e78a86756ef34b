// PJL job lines: while the input is PJL, each "@PJL" line is read (after
// the universal exit "ESC%-12345X" that may come before it) and its ENTER
// LANGUAGE, SET RESOLUTION and SET RET commands set the reader's language
// and the PCL resolution; input that is no PJL line returns to HP-GL/2.
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string_view>

#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_input_bytes.h"

namespace {

using plot_input::kEsc;

constexpr int32_t kPjlLineMax = 252;

char pjl_line[kPjlLineMax + 1] = {};

// Keyword at the start of the PJL line (case ignored, blanks and tabs before
// it skipped): the rest after blanks, tabs and "=", or nullptr.
const char* pjl_keyword(const char* line, const char* keyword) {
  while (*line == ' ' || *line == '\t') ++line;
  const size_t n = std::strlen(keyword);
  if (strncasecmp(line, keyword, n) != 0) return nullptr;
  line += n;
  while (*line == ' ' || *line == '\t' || *line == '=') ++line;
  return line;
}

void pjl_command() {
  if (const char* value = pjl_keyword(pjl_line, "ENTER LANGUAGE")) {
    if (S.pjl_ret_on != 0 && S.pcl_resolution == 1200) S.pcl_resolution = 2400;
    if (strncasecmp(value, "PCL", 3) == 0) {
      S.pjl_pcl_mode = 1;
      S.lang_mode = 4;
      note_language();
    } else if (strncasecmp(value, "POSTSCRIPT", 10) == 0) {
      S.pjl_pcl_mode = 0;
      S.lang_mode = 5;
      note_language();
    } else if (strncasecmp(value, "HPGL", 4) == 0) {
      S.pjl_pcl_mode = 0;
      S.lang_mode = 1;
    } else if (strncasecmp(value, "HPRTL", 5) == 0) {
      S.pjl_pcl_mode = 0;
      S.lang_mode = 2;
      note_language();
    }
  }
  if (const char* value = pjl_keyword(pjl_line, "SET RESOLUTION")) {
    const long dpi = std::strtol(value, nullptr, 10);
    if (dpi == 300 || dpi == 600 || dpi == 1200) S.pcl_resolution = int32_t(dpi);
  }
  if (const char* value = pjl_keyword(pjl_line, "SET RET")) {
    if (strncasecmp(value, "ON", 2) == 0) S.pjl_ret_on = 1;
  }
}

// The byte c showed that the input is no PJL line: it is given back to be
// read again (-2), or the input ended there (-1).
int32_t no_pjl_line(int32_t c) {
  if (c == -1) return -1;
  S.cur_char = c;
  S.char_pushed_back = 1;
  return -2;
}

// The next PJL line into pjl_line: its length, -2 when the input is no PJL
// line (the byte that showed it is read again), -1 at the end of the input.
int32_t pjl_read_line() {
  int32_t c = read_byte();
  while (c == '\n' || c == '\r') c = read_byte();
  if (c == -1) return -1;
  if (c == kEsc) {
    for (char want : std::string_view("%-12345X")) {
      c = read_byte();
      if (c != want) return no_pjl_line(c);
    }
    c = read_byte();
    while (c == '\n' || c == '\r') c = read_byte();
    if (c == -1) return -1;
  }
  for (char want : std::string_view("@PJL")) {
    if (c != want) return no_pjl_line(c);
    c = read_byte();
  }
  int32_t n = 0;
  while (c != -1 && c != '\n') {
    if (c != '\r' && n < kPjlLineMax) pjl_line[n++] = char(c);
    c = read_byte();
  }
  pjl_line[n] = '\0';
  if (c == -1 && n == 0) return -1;
  return n;
}

}  // namespace

void pjl_step() {
  const int32_t n = pjl_read_line();
  if (n == -1) {
    S.end_of_input = 1;
    return;
  }
  if (n == -2) {
    S.lang_mode = 1;
    S.cmd_code = -2;
    return;
  }
  pjl_command();
}

void reset_pjl_line() { pjl_line[0] = '\0'; }
