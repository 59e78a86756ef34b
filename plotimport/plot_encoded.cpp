// Polyline-encoded data (PE): pen moves packed into printable bytes, as
// most CAD plot drivers write them. One PE command is decoded up to its
// ";" into the moves that PU, PA, PD and SP make, and filled rectangles;
// with "Parser" on, what was decoded is echoed to the trace as plain
// commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "runtime/trace.h"

namespace {

// The local state of one PE command.
struct PeCommand {
  int32_t abs_next = 0;     // the next pair is absolute
  int32_t up_sequence = 0;  // a pen-up flag is being applied
  int32_t up_pending = 0;   // a pen-up flag was followed directly by another flag
  int32_t rect_mode = 0;    // the rectangle flag was seen
  int32_t pd_echoed = 0;    // the echo wrote PD since the last pen-up move
  int32_t first_rect = 1;   // no rectangle flag yet
};

bool echo_on() { return plot_settings.trace_on != 0; }

void echo(const char* token) {
  if (echo_on()) ctrace_printf("\n%s", token);
}

// A number as the echo writes it: no trailing zeros, no bare point.
void echo_number(char* text, size_t size, double v) {
  std::snprintf(text, size, "%lf", v);
  char* end = text + std::strlen(text);
  if (std::strchr(text, '.') != nullptr) {
    while (end > text && end[-1] == '0') *--end = '\0';
    if (end > text && end[-1] == '.') *--end = '\0';
  }
  if (std::strcmp(text, "-0") == 0) std::strcpy(text, "0");
}

void echo_pair(double x, double y) {
  if (!echo_on()) return;
  char a[64], b[64];
  echo_number(a, sizeof a, x);
  echo_number(b, sizeof b, y);
  ctrace_printf("\n%s,%s", a, b);
}

bool is_pe_flag(int32_t c) {
  return c == ':' || c == '<' || c == '>' || c == '=' || c == '7' || c == ';';
}

// The next significant byte of the encoded data.
int32_t next() { return next_char(); }

}  // namespace

// A number of the encoded data from the current byte (have_first) or the
// next one: base-32 or base-64 digits, lowest first, the last one told by
// its range; its value halved, the lowest bit the sign, divided by the
// fraction divisor and limited to the parameter range. A byte that is no
// digit sets pe_number_bad and gives 0.
double pe_read_number(int32_t have_first, int32_t& ivalue) {
  ivalue = 0;
  int32_t c = have_first != 0 ? S.cur_char : next_char();
  const bool base64 = S.pe_base != 32;
  double sum = 0, weight = 1;
  int32_t first_value = 0;
  for (int32_t k = 0;; ++k) {
    int32_t digit = -1;
    bool final_digit = false;
    if (base64) {
      if (c >= 63 && c <= 126) digit = c - 63;
      else if (c >= 191 && c <= 254) digit = c - 191, final_digit = true;
    } else {
      if (c >= 63 && c <= 94) digit = c - 63;
      else if (c >= 95 && c <= 126) digit = c - 95, final_digit = true;
    }
    if (digit < 0) {
      S.pe_number_bad = 1;
      return 0.0;
    }
    if (k == 0) first_value = digit;
    sum += digit * weight;
    if (final_digit || k == 19) break;
    weight *= S.pe_base;
    c = next_char();
  }
  const double magnitude = std::floor(sum / 2) / (S.pe_divisor != 0 ? S.pe_divisor : 1);
  const double limited = std::min(magnitude, kParamLimit);
  const bool negative = (first_value & 1) != 0;
  const int32_t rounded = int32_t(limited + 0.5);
  ivalue = negative ? -rounded : rounded;
  return negative ? -limited : limited;
}

namespace {

// A pair decoded from the current byte on (its first digit): false when a
// byte that is no digit voided it.
bool decode_pair(double& x, double& y) {
  int32_t ix = 0, iy = 0;
  S.pe_number_bad = 0;
  x = pe_read_number(1, ix);
  if (S.pe_number_bad != 0) return false;
  y = pe_read_number(0, iy);
  return S.pe_number_bad == 0;
}

// The pair in par_real, transformed as absolute or relative coordinates.
void stage_pair(double x, double y, int32_t absolute) {
  S.par_real[0] = x;
  S.par_real[1] = y;
  S.par_int[0] = int32_t(x);
  S.par_int[1] = int32_t(y);
  transform_params(absolute);
  S.par_count = 2;
}

// Rectangle step: a pen-up move to the first corner, then, unless a flag
// follows, a filled rectangle from there to the second (relative) corner.
// Returns true when it ended at a flag, which is then acted on.
bool rectangle_step(PeCommand& pe) {
  double x = 0, y = 0;
  if (!decode_pair(x, y)) return false;
  const int32_t absolute = pe.abs_next;
  S.relative_mode = absolute != 0 ? 0 : 1;
  echo("PU");
  if (absolute != 0) echo("PA");
  echo_pair(x, y);
  stage_pair(x, y, absolute);
  cmd_pu(0);
  extend_extents(S.pen_x, S.pen_y);
  S.relative_mode = 1;
  pe.abs_next = 0;
  const int32_t c = next();
  if (is_pe_flag(c) || c == -1) return true;
  if (!decode_pair(x, y)) return false;
  echo("ER");
  echo_pair(x, y);
  stage_pair(x, y, 0);
  const double cx = S.pen_x + S.par_real[0], cy = S.pen_y + S.par_real[1];
  extend_extents(cx, cy);
  fill_rectangle_to(cx, cy);
  return false;
}

}  // namespace

void cmd_pe() {
  PeCommand pe;
  if (echo_on()) ctrace_printf("-START\nPD");
  pe.pd_echoed = 1;
  const int32_t saved_relative = S.relative_mode;
  S.trace_quiet = 1;
  S.pe_base = 64;
  S.pe_fraction_bits = 0;
  S.pe_divisor = 1;
  int32_t c = next();
  // Where the last whole step ended: a cut inside the next one is told there.
  int64_t whole_until = plot_input_offset() - 1;
  while (c != ';' && c != -1 && S.end_of_input == 0) {
    S.pe_number_bad = 0;
    bool at_flag = false;  // the case ended on a flag byte, acted on next
    double x = 0, y = 0;
    switch (c) {
      case '7':
        S.pe_base = 32;
        echo("PB7");
        break;
      case '>': {
        int32_t bits = 0;
        pe_read_number(0, bits);
        // 2 to more than 30 does not fit the integer divisor: the divisor
        // in force stays.
        if (S.pe_number_bad == 0 && bits >= 0 && bits <= 30) {
          S.pe_fraction_bits = bits;
          S.pe_divisor = int32_t(std::pow(2.0, bits) + 0.001);
          if (echo_on()) ctrace_printf("\nFB%ld", long(bits));
        }
        break;
      }
      case ':': {
        c = next();
        if (is_pe_flag(c)) {
          at_flag = true;
          break;
        }
        int32_t pen = 0;
        pe_read_number(1, pen);
        if (S.pe_number_bad != 0) break;
        if (echo_on()) ctrace_printf("\nSP%ld", long(pen));
        S.par_int[0] = pen;
        S.par_real[0] = pen;
        S.par_count = 1;
        cmd_sp(0);
        break;
      }
      case '<':
        pe.up_sequence = 1;
        c = next();
        if (is_pe_flag(c)) {
          flush_path();
          echo("PU");
          pe.pd_echoed = 0;
          pe.up_pending = 1;
          at_flag = true;
          break;
        }
        if (!decode_pair(x, y)) break;
        S.relative_mode = pe.abs_next != 0 ? 0 : 1;
        echo("PU");
        if (pe.abs_next != 0) echo("PA");
        echo_pair(x, y);
        pe.pd_echoed = 0;
        stage_pair(x, y, pe.abs_next);
        cmd_pu(0);
        S.relative_mode = 1;
        pe.abs_next = pe.up_pending = pe.rect_mode = pe.up_sequence = 0;
        break;
      case '=':
        pe.abs_next = 1;
        S.relative_mode = 0;
        c = next();
        if (is_pe_flag(c)) {
          at_flag = true;
          break;
        }
        if (pe.rect_mode != 0 && pe.up_sequence == 0) {
          at_flag = rectangle_step(pe);
          if (at_flag) c = S.cur_char;
          break;
        }
        if (!decode_pair(x, y)) break;
        if (pe.up_pending == 0) {
          S.par_count = 0;
          cmd_pd(0);
          echo("PDPA");
          pe.pd_echoed = 0;
        } else {
          echo("PA");
        }
        echo_pair(x, y);
        stage_pair(x, y, 1);
        cmd_pa(0);
        pe.up_pending = 0;
        S.relative_mode = 1;
        pe.abs_next = 0;
        if (pe.up_sequence != 0) pe.rect_mode = pe.up_sequence = 0;
        break;
      case '9':
        // The first rectangle of a PE in polygon mode starts the polygons anew.
        if (pe.first_rect != 0 && S.poly_mode != 0) {
          S.poly_fill_pending = 0;
          cmd_pm(0);
          echo("PM0");
        }
        pe.first_rect = 0;
        pe.rect_mode = 1;
        echo("RM");
        flush_path();
        c = next();
        if (c == '=') {
          S.relative_mode = 0;
          pe.abs_next = 1;
          c = next();
        }
        if (is_pe_flag(c) || c == -1) {
          at_flag = true;
          break;
        }
        at_flag = rectangle_step(pe);
        if (at_flag) c = S.cur_char;
        break;
      default:
        if (pe.rect_mode != 0 && pe.up_sequence == 0) {
          at_flag = rectangle_step(pe);
          if (at_flag) c = S.cur_char;
          break;
        }
        if (!decode_pair(x, y)) break;
        S.relative_mode = pe.abs_next != 0 ? 0 : 1;
        if (pe.pd_echoed == 0) echo("PD");
        pe.pd_echoed = 1;
        echo_pair(x, y);
        stage_pair(x, y, pe.abs_next);
        cmd_pd(0);
        pe.up_pending = 0;
        S.relative_mode = 1;
        pe.abs_next = 0;
        break;
    }
    if (at_flag) continue;
    if (S.end_of_input == 0) whole_until = plot_input_offset();
    c = S.cur_char == ';' ? ';' : next();
  }
  if (c != ';') note_input_cut(whole_until);
  if (echo_on()) ctrace_printf(";\n");
  if (pe.rect_mode != 0) flush_path();
  S.relative_mode = saved_relative;
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  S.trace_quiet = 0;
}
