// The HP-GL/2 command table: mnemonics to command codes, the dispatcher,
// the commands that initialise (IN, DF), the not-ready command NR with its
// IN guard, the commands whose text is read and dropped (BP, WD, CO, MG),
// those read and ignored, and the pen moves PD and PR.
#include <array>
#include <cstring>

#include "documents/upcalls.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_pcl.h"

namespace {

// The mnemonic of each command code (index = code; code 20 has none).
constexpr const char* kMnemonics[96] = {
    "",   "PA", "PD", "PR", "PU", "CI", "SP", "XT", "YT", "SC", "AA", "AR", "PE", "PM", "PW", "BP",
    "IN", "RO", "DT", "LB", "",   "AD", "SA", "SD", "SS", "WD", "IP", "AT", "RT", "TL", "PC", "MC",
    "TR", "NP", "CR", "AC", "SV", "LA", "FP", "EA", "ER", "EW", "RA", "RR", "WG", "FT", "LT", "CF",
    "CP", "CT", "DC", "DF", "DI", "DL", "DP", "DR", "DV", "EC", "EP", "ES", "FI", "FN", "FR", "IR",
    "IW", "LO", "MG", "MT", "NR", "OD", "OE", "OH", "OI", "OP", "OS", "PG", "PS", "QL", "RF", "RP",
    "SB", "SI", "SL", "SM", "SR", "ST", "TD", "UL", "VS", "WU", "UF", "CO", "PP", "BR", "BZ", "LM"};

// Codes by first and second letter, built once from the mnemonics.
const std::array<std::array<int8_t, 26>, 26>& code_grid() {
  static const auto grid = [] {
    std::array<std::array<int8_t, 26>, 26> g{};
    for (int32_t code = 1; code <= 95; ++code) {
      const char* m = kMnemonics[code];
      if (m[0] != '\0') g[size_t(m[0] - 'A')][size_t(m[1] - 'A')] = int8_t(code);
    }
    return g;
  }();
  return grid;
}

// Numbers a command reads and ignores: -1 for as many as follow.
int32_t ignored_count(int32_t code) {
  switch (code) {
    case 31: case 37: case 57: return 21;                      // MC, LA, EC
    case 35: case 47: case 59: case 88: return 2;              // AC, CF, ES, VS
    case 36: return 3;                                         // SV
    case 49: case 60: case 61: case 67: case 77: case 80:      // CT, FI, FN, MT, QL, SB
    case 82: case 85: case 86: case 89: case 92: return 1;     // SL, ST, TD, WU, PP
    case 53: return -1;                                        // DL
    case 50: case 54: case 69: case 70: case 71: case 72:      // DC, DP, OD, OE, OH, OI
    case 73: case 74: case 90: case 95: return 0;              // OP, OS, UF, LM
    default: return -2;                                        // not an ignored command
  }
}

void read_ignored(int32_t n) {
  if (n > 0) {
    read_params(n);
    return;
  }
  double value = 0;
  if (n < 0)
    while (read_real_param(value) != 0) {
    }
}

// Bytes dropped up to the stop byte (read and dropped too) or the end of the
// input, at most limit bytes.
void drop_until(int32_t stop, int32_t limit) {
  for (int32_t n = 0; n < limit; ++n) {
    const int32_t c = read_byte();
    if (c == -1 || c == stop) return;
  }
}

// A quoted text dropped: separators up to the opening quote are passed over.
void drop_quoted_text() {
  int32_t c = next_char();
  while (c == ',') c = next_char();
  if (c == '"') {
    drop_until('"', 1 << 30);
  } else if (c != -1) {
    S.char_pushed_back = 1;
  }
}

void cmd_bp() {
  int32_t kind = 0;
  double value = 0;
  while (read_int_param(kind) != 0) {
    if (kind == 1) {
      drop_quoted_text();
    } else if (read_real_param(value) == 0) {
      break;
    }
  }
}

void cmd_co() {
  const int32_t c = next_char();
  if (c == '"') drop_until('"', 255);
  S.cmd_code = 0;
}

void cmd_wd() {
  drop_until(S.label_terminator, 255);
  S.cmd_code = 0;
}

// The message ends at its ";" (an empty message at its own).
void cmd_mg() {
  drop_until(';', 1 << 30);
  S.cmd_code = 0;
}

void cmd_df() {
  reset_fonts_to_defaults();
  reset_window_to_page();
}

// The IN guard ends the sheet: only when something was drawn does a sheet
// follow; in every case the next sheet starts with an IN.
void end_page_by_guard() {
  if (S.entity_count > 0) {
    S.page_done = 1;
    ++S.page_number;
    S.continuing_page = 1;
  }
  S.in_guard = 0;
  S.cmd_count = 0;
  S.initialised = 1;
}

void cmd_nr() {
  if (plot_import_settings().ignore_nr != 0) {
    S.in_guard = 1;
    S.cmd_count = 0;
  } else {
    cmd_pg();
  }
}

}  // namespace

int32_t hpgl_lookup_mnemonic(const char mnemonic[2]) {
  const int32_t a = mnemonic[0] - 'A', b = mnemonic[1] - 'A';
  if (a < 0 || a > 'Y' - 'A' || b < 0 || b > 25) return 0;
  return code_grid()[size_t(a)][size_t(b)];
}

void cmd_in() {
  S.cur_char = -1;
  S.par_count = 0;
  // The commands after NR count the NR itself.
  if (S.in_guard != 0 && S.cmd_count - 1 < 5) {
    end_page_by_guard();
    return;
  }
  S.initialised = 0;
  int32_t unused = 0;
  read_int_param(unused);
  cmd_df();
  reset_pen_colours(-1);
  reset_pen_widths(-1);
  flush_path();
  S.par_count = 2;
  S.par_real[0] = S.par_real[1] = 0;
  cmd_pa(0);
  flush_path();
  S.par_count = 0;
  cmd_ro(0);
  cmd_pw(0);
  reset_window_to_page();
}

void cmd_pd(int32_t read) {
  if (read != 0) read_coord_pair();
  if (S.pen_down == 0 && S.poly_mode == 0) {
    S.path_count = 1;
    S.path_start_x = S.pen_x;
    S.path_start_y = S.pen_y;
  }
  S.pen_down = 1;
  if (S.par_count >= 1) {
    extend_extents(S.pen_x, S.pen_y);
    if (S.relative_mode != 0) {
      S.pen_x += S.par_real[0];
      S.pen_y += S.par_real[1];
    } else {
      S.pen_x = S.par_real[0];
      S.pen_y = S.par_real[1];
    }
    add_path_point(S.pen_x, S.pen_y, 0, 0);
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  draw_label(1);
}

void cmd_pr(int32_t read) {
  S.relative_mode = 1;
  if (read != 0) read_coord_pair();
  if (S.par_count >= 1) {
    S.pen_x += S.par_real[0];
    S.pen_y += S.par_real[1];
    if (S.pen_down != 0 || S.poly_mode != 0) add_path_point(S.pen_x, S.pen_y, 0, 0);
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  draw_label(1);
}

void hpgl_dispatch(int32_t code) {
  if (code < -8 || code > 95 || code == -1 || code == 0 || code == 20) return;
  if (code == -2 || code == -3) {
    enter_rtl(code);
    return;
  }
  if (code >= -6 && code <= -4) {
    enter_hpgl(code);
    return;
  }
  if (code == -7 || code == -8) {
    skip_to_hpgl();
    return;
  }
  const int32_t ignored = ignored_count(code);
  if (ignored != -2) {
    read_ignored(ignored);
    return;
  }
  switch (code) {
    case 1: cmd_pa(1); break;
    case 2: cmd_pd(1); break;
    case 3: cmd_pr(1); break;
    case 4: cmd_pu(1); break;
    case 5: cmd_ci(); break;
    case 6: cmd_sp(1); break;
    case 7: cmd_xt(); break;
    case 8: cmd_yt(); break;
    case 9: cmd_sc(); break;
    case 10: cmd_arc(10); break;
    case 11: cmd_arc(11); break;
    case 12: cmd_pe(); break;
    case 13: cmd_pm(1); break;
    case 14: cmd_pw(1); break;
    case 15: cmd_bp(); break;
    case 16: cmd_in(); break;
    case 17: cmd_ro(1); break;
    case 18: cmd_dt(); break;
    case 19: draw_label(0); break;
    case 21: cmd_ad(); break;
    case 22: cmd_sa(); break;
    case 23: cmd_sd(); break;
    case 24: cmd_ss(); break;
    case 25: cmd_wd(); break;
    case 26: cmd_ip(); break;
    case 27: cmd_arc3(27); break;
    case 28: cmd_arc3(28); break;
    case 29: cmd_tl(); break;
    case 30: cmd_pc(); break;
    case 32: cmd_tr(); break;
    case 33: cmd_np(); break;
    case 34: cmd_cr(); break;
    case 38: fill_polygons(1, 0); break;
    case 39: cmd_edge_rect(39); break;
    case 40: cmd_edge_rect(40); break;
    case 41: cmd_ew(); break;
    case 42: cmd_fill_rect(42); break;
    case 43: cmd_fill_rect(43); break;
    case 44: cmd_wg(); break;
    case 45: cmd_ft(); break;
    case 46: cmd_lt(); break;
    case 48: cmd_cp(); break;
    case 51: cmd_df(); break;
    case 52: cmd_di(); break;
    case 55: cmd_dr(); break;
    case 56: cmd_dv(); break;
    case 58: cmd_ep(0); break;
    case 62: cmd_fr(); break;
    case 63: cmd_ir(); break;
    case 64: cmd_iw(); break;
    case 65: cmd_lo(); break;
    case 66: cmd_mg(); break;
    case 68: cmd_nr(); break;
    case 75: cmd_pg(); break;
    case 76: cmd_ps(); break;
    case 78: cmd_rf(); break;
    case 79: cmd_rp(); break;
    case 81: cmd_si(); break;
    case 83: cmd_sm(); break;
    case 84: cmd_sr(); break;
    case 87: cmd_ul(); break;
    case 91: cmd_co(); break;
    case 93: cmd_br(); break;
    case 94: cmd_bz(); break;
    default: break;
  }
}
