// What the plot's labels are drawn with: the label terminator (DT), the
// standard and alternate fonts (SD, AD) and which one is in use (SS, SA),
// the character size (SI, SR), the label direction (DI, DR, DV), the label
// origin (LO), character moves (CP), symbol mode (SM) and transparency (TR).
// HP-GL/2 typefaces become text styles of the program's stroke fonts through
// hpgl.ini. Font definitions keep millimetres; the character size in force
// is in drawing units (40 plotter units to the millimetre, plu_scale drawing
// units to the plotter unit).
#include <numbers>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dwgread/shx_metrics.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "runtime/ini.h"
#include "runtime/plane_angles.h"

namespace {

constexpr double kLabelMmPerInch = 25.4;
constexpr int32_t kEtx = 3, kLabelEscape = 27;
constexpr double kDefaultHeight = 2.84, kDefaultWidth = 2.03, kDefaultAdvance = 2.82;
// The stroke fonts whose metrics measure labels.
constexpr int32_t kMetricsSimplex = 0, kMetricsTxt = 1;

// Drawing units per millimetre.
double mm_scale() { return 40.0 * S.plu_scale; }

bool is_digit_or_letter(int32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text width factor of a definition: its width scale, narrowed or
// widened as its height / width departs from the ratio at its last reset.
double width_factor_of(const PlotFontDef& f) { return f.width_scale * f.ratio / (f.height / f.width); }

// The font file of a text style as hpgl.ini names it for the spacing, the
// file in force when the key is missing.
void read_style_font(int32_t entry, int32_t spacing, const char* proportional_key, const char* fixed_key) {
  PlotTextStyle& style = S.text_styles[entry];
  ini_set_file(hpgl_ini_path().c_str());
  ini_set_section("Settings");
  char text[260] = {};
  ini_get_string(spacing != 0 ? proportional_key : fixed_key, style.font_file.c_str(), text, sizeof text);
  style.font_file = text;
}

// The font file of the standard (0) or alternate (1) text style read again
// for its spacing; a fixed spacing applies the pitch again.
void respace_font(int32_t font) {
  PlotFontDef& f = S.font_defs[font];
  if (font == 0) {
    read_style_font(0, f.spacing, "StdTextFont", "StdTextFontFixedWidth");
  } else if (S.alt_symbol_set5 == 0) {
    read_style_font(1, f.spacing, "AltTextFont", "AltTextFontFixedWidth");
  }
  if (f.spacing == 0) set_font_pitch(font, f.pitch);
}

// SD (font 0) and AD (font 1).
void define_font(int32_t font) {
  const int32_t n = read_params(kMaxParams);
  if (n < 2) {
    S.font_defs[font] = S.font_defs[font + 2];
  } else {
    // The pairs are read first: the lookups below read hpgl.ini and the
    // parameters must not change under them.
    double pairs[kMaxParams];
    std::copy(S.par_real, S.par_real + n, pairs);
    for (int32_t i = 0; i + 1 < n; i += 2) {
      const int32_t kind = int32_t(pairs[i]);
      const double value = pairs[i + 1];
      switch (kind) {
        case 1:
          if (font == 1 && int32_t(value) == 5) {
            S.text_styles[1].name = "romanx";
            S.text_styles[1].font_file = "romanx.shx";
            S.alt_symbol_set5 = 1;
          }
          break;
        case 2:
          S.font_defs[font].spacing = int32_t(value) != 0 ? 1 : 0;
          respace_font(font);
          break;
        case 3: set_font_pitch(font, value); break;
        case 4: set_font_height(font, value); break;
        case 7: lookup_text_style(font, int32_t(value)); break;
        default: break;
      }
    }
  }
  // A definition of the font in use shows on the next label, unless SI
  // fixed the size.
  if (font == S.cur_font && S.size_set == 0) apply_font_def(font);
}

void select_font(int32_t font) {
  S.cur_font = int16_t(font);
  if (S.size_set == 0) apply_font_def(font);
}

// The size of the current font from the percentages of SR and P1-P2.
bool apply_relative_size() {
  PlotFontDef& f = S.font_defs[S.cur_font];
  const double width = S.sr_width_pct / 100.0 * (S.p2_x - S.p1_x) / 40.0;
  const double height = S.sr_height_pct / 100.0 * (S.p2_y - S.p1_y) / 40.0;
  if (width == 0 || height == 0 || !std::isfinite(width) || !std::isfinite(height)) return false;
  f.advance = f.advance / f.width * width;
  f.width = width;
  f.height = height;
  apply_font_def(S.cur_font);
  return true;
}

void carriage_return_at_pen() {
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
}

}  // namespace

// ---- Font definitions ----

void reset_font_def(int32_t i) {
  PlotFontDef& f = S.font_defs[i];
  f.height = kDefaultHeight;
  f.width = kDefaultWidth;
  f.advance = kDefaultAdvance;
  f.ratio = f.height / f.width;
  if (S.size_set == 0) apply_font_def(S.cur_font);
}

void apply_font_def(int32_t i) {
  const PlotFontDef& f = S.font_defs[i];
  S.char_height = f.height * mm_scale();
  S.char_width = f.width * mm_scale();
  S.char_advance = f.advance * mm_scale();
  S.reader_text_width = width_factor_of(f);
}

void set_font_pitch(int32_t font, double pitch) {
  // HP-GL/2 takes no negative pitch; 0 is the default pitch.
  if (!std::isfinite(pitch) || pitch < 0) return;
  PlotFontDef& f = S.font_defs[font];
  if (std::fabs(pitch) < 1e-10) pitch = 9.0;
  f.spacing = 0;
  f.pitch = pitch;
  f.advance = kLabelMmPerInch / pitch;
  f.height = f.width = 0.67 * f.advance;
  S.reader_text_width = width_factor_of(f);
}

void set_font_height(int32_t font, double points) {
  if (!std::isfinite(points) || points <= 0) return;
  PlotFontDef& f = S.font_defs[font];
  f.height = points * 0.7 / 72 * kLabelMmPerInch;
  f.width = points * 0.5 / 72 * kLabelMmPerInch;
  f.advance = points / 72 * kLabelMmPerInch;
  S.reader_text_width = width_factor_of(f);
}

int32_t lookup_text_style(int32_t font, int32_t typeface) {
  const std::string key = std::to_string(typeface);
  ini_set_file(hpgl_ini_path().c_str());
  ini_set_section("Stylename");
  char name[256] = {};
  ini_get_string(key.c_str(), ("HP_STYLE_" + key).c_str(), name, sizeof name);
  for (int32_t i = 0; i < S.text_style_count; ++i)
    if (strcasecmp(S.text_styles[i].name.c_str(), name) == 0) {
      S.font_defs[font].typeface = i;
      return i;
    }
  // The table holds ten styles: a further typeface leaves the font as it was.
  if (S.text_style_count >= kPlotTextStyles) return S.font_defs[font].typeface;
  ini_set_section("MapTypefaceToFont");
  char file[260] = {};
  ini_get_string(key.c_str(), "txt", file, sizeof file);
  const int32_t i = S.text_style_count++;
  S.text_styles[i].name = name;
  S.text_styles[i].font_file = file;
  S.font_defs[font].typeface = i;
  return i;
}

double label_text_width(const std::string& text) {
  if (text.empty()) return 0;
  std::string file = S.text_styles[S.cur_font].font_file;
  if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".shx") == 0) file.resize(file.size() - 4);
  const int32_t font = strcasecmp(file.c_str(), "txt") == 0 ? kMetricsTxt : kMetricsSimplex;
  double sum = 0.3333;
  for (size_t i = 0; i < text.size(); ++i) {
    const ShxMetrics* m = shx_metrics(font, static_cast<unsigned char>(text[i]));
    if (m == nullptr) m = shx_metrics(font, ' ');
    sum += i + 1 < text.size() ? m->advance : m->glyph_width;
  }
  return S.char_height * S.reader_text_width * sum;
}

void compute_label_origin() {
  const int32_t k = S.label_origin / 10;
  const double dx = 0.25 * k * S.char_width, dy = 0.25 * k * S.char_height;
  struct Row {
    int32_t halign, valign, sx, sy;  // sx, sy: the signs of the offsets
  };
  static constexpr Row kRows[10] = {{0, 0, 1, 1},  {0, 0, 1, 1},  {0, 2, 1, 0},  {0, 3, 1, -1}, {1, 0, 0, 1},
                                    {1, 2, 0, 0},  {1, 3, 0, -1}, {2, 0, -1, 1}, {2, 2, -1, 0}, {2, 3, -1, -1}};
  const Row& r = kRows[S.label_origin % 10];
  S.label_halign = r.halign;
  S.label_valign = r.valign;
  S.label_offset_x = r.sx * dx;
  S.label_offset_y = r.sy * dy;
}

void reset_label_state(int32_t first_sheet) {
  S.text_style_count = 0;
  S.symbol_mode = 0;
  S.label_terminator = kEtx;
  S.label_origin = 1;
  S.label_halign = S.label_valign = 0;
  S.transparency = 1;
  if (first_sheet == 0) return;
  S.size_relative = 0;
  S.reader_text_width = plot_settings.std_width_scale;
  S.label_angle = 0;
  S.label_offset_x = S.label_offset_y = 0;
  S.cur_font = 0;
  for (PlotFontDef& f : S.font_defs) f = PlotFontDef{};
  reset_font_def(0);
  reset_font_def(1);
  S.label_vertical = 0;
  S.label_line_reverse = 0;
}

void reset_fonts_to_defaults() {
  S.size_relative = 0;
  S.size_set = 0;
  reset_font_def(0);
  reset_font_def(1);
}

void read_label_settings() {
  PlotFontDef* f = S.font_defs;
  f[0].spacing = ini_get_int("StdFontSpacing", f[0].spacing);
  f[1].spacing = ini_get_int("AltFontSpacing", f[1].spacing);
  PlotTextStyle* t = S.text_styles;
  char name[256] = {};
  ini_get_string("StdTextStyle", "STANDARD", name, sizeof name);
  t[0].name = name;
  ini_get_string("AltTextStyle", "STD_1", name, sizeof name);
  t[1].name = name;
  t[0].font_file = "txt.shx";
  t[1].font_file = "simplex.shx";
  S.alt_symbol_set5 = 0;
  read_style_font(0, f[0].spacing, "StdTextFont", "StdTextFontFixedWidth");
  read_style_font(1, f[1].spacing, "AltTextFont", "AltTextFontFixedWidth");
  ini_set_section("Settings");
}

// ---- Commands ----

void cmd_dt() {
  S.cmd_code = 0;
  int32_t c = read_byte();
  if (c == -1 || c == 0 || c == 5) return;
  if (c == kLabelEscape) {
    // The escape sequence is read again by the command reader.
    S.cur_char = c;
    S.char_pushed_back = 1;
    return;
  }
  if (c == ';') {
    S.label_terminator = kEtx;
    return;
  }
  if (c == ' ') {
    const int32_t next = read_byte();
    if (next == kEtx) {
      S.label_terminator = kEtx;
      return;
    }
    if (is_digit_or_letter(next)) {
      S.cur_char = next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next;
      S.char_pushed_back = 1;
    }
  }
  double mode = 0;  // the mode parameter changes nothing else
  read_real_param(mode);
  S.label_terminator = c;
}

void cmd_sd() { define_font(0); }
void cmd_ad() { define_font(1); }
void cmd_ss() { select_font(0); }
void cmd_sa() { select_font(1); }

void cmd_si() {
  read_params(2);
  S.size_relative = 0;
  if (S.par_count == 0) {
    S.size_set = 0;
    reset_font_def(S.cur_font);
  } else if (S.par_count >= 2 && S.par_real[0] != 0 && S.par_real[1] != 0) {
    PlotFontDef& f = S.font_defs[S.cur_font];
    const double width = S.par_real[0] * 10, height = S.par_real[1] * 10;
    f.advance = f.advance / f.width * width;
    f.width = width;
    f.height = height;
    apply_font_def(S.cur_font);
    S.size_set = 1;
  }
  compute_label_origin();
}

void cmd_sr() {
  read_params(2);
  double width = 0.75, height = 1.5;
  if (S.par_count == 2) {
    width = S.par_real[0];
    height = S.par_real[1];
  }
  if (width == 0 || height == 0) return;
  const double old_width = S.sr_width_pct, old_height = S.sr_height_pct;
  S.sr_width_pct = width;
  S.sr_height_pct = height;
  if (!apply_relative_size()) {
    S.sr_width_pct = old_width;
    S.sr_height_pct = old_height;
    return;
  }
  S.size_relative = 1;
}

void follow_relative_size() {
  if (S.size_relative != 0) apply_relative_size();
}

void cmd_di() {
  read_params(2);
  double angle = 0;
  if (S.par_count == 2) angle = vec_angle(0, 0, S.par_real[0], S.par_real[1]) * 180.0 / std::numbers::pi;
  angle += S.rotation;
  norm_angle_360(angle, 0);
  S.label_angle = angle;
  carriage_return_at_pen();
}

void cmd_dr() {
  read_params(2);
  carriage_return_at_pen();
}

void cmd_dv() {
  read_params(2);
  S.label_vertical = S.par_count > 0 ? S.par_int[0] : 0;
  S.label_line_reverse = S.par_count > 1 && S.par_int[1] == 1 ? 1 : 0;
  carriage_return_at_pen();
}

void cmd_lo() {
  read_params(2);
  const int32_t origin = S.par_count == 1 ? S.par_int[0] : 1;
  // HP-GL/2 knows the origins 1 to 9, 11 to 19 and 21.
  if (origin >= 0 && origin <= 21) {
    S.label_origin = origin;
    compute_label_origin();
  }
  carriage_return_at_pen();
}

void cmd_cp() {
  read_params(2);
  double spaces = 0, lines = -1;
  if (S.par_count > 0) {
    spaces = S.par_real[0];
    lines = S.par_real[1];
  }
  const double a = S.label_angle * std::numbers::pi / 180.0;
  const double m = spaces * S.char_advance, n = lines * 2 * S.char_height;
  const bool was_down = S.pen_down != 0;
  flush_path();
  S.pen_x = S.cr_x + std::cos(a) * m - std::sin(a) * n;
  S.pen_y = S.cr_y + std::cos(a) * n + std::sin(a) * m;
  carriage_return_at_pen();
  if (was_down) restart_stroke_at_pen();
}

void cmd_sm() {
  const int32_t c = read_byte();
  if (c == ';' || c == -1) {
    S.symbol_mode = 0;
    return;
  }
  S.symbol_mode = 1;
  S.symbol_char = c;
}

void cmd_tr() {
  S.transparency = 1;
  int32_t value = 0;
  if (read_int_param(value) != 0) S.transparency = int16_t(std::clamp(value, 0, 1));
}
