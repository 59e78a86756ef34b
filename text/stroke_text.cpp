#include "text/stroke_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/add_points_lines.h"
#include "database/entity_records.h"
#include "database/line_widths.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "text/font_store.h"
#include "text/inline_codes.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/over_under_codes.h"
#include "text/text_layout.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/ttf_output.h"
#include "text/upcalls.h"

TextDrawSwitches text_switches;
TextDrawObserver text_draw_observer = nullptr;

namespace {

// Below these fractions of a pixel a text is not drawn, or drawn as its box.
constexpr double kInvisiblePixels = 0.3;
constexpr double kBoxPixels = 0.396;
constexpr double kNoObliquing = 1e-20;
constexpr int32_t kThickDotted = 24;  // thickness index drawn in device line style 2
constexpr int32_t kDottedStyle = 2;
constexpr int32_t kSolidStyle = 25;   // SOLIDL code of the text box
constexpr int32_t kEscapeIndex = kCodeCharacter - 31;
constexpr int32_t kDeleteIndex = 127 - 31;  // never drawn
constexpr int32_t kLastIndexedIndex = 65503;

// Raised and lowered runs are drawn at two thirds of the height, half a
// height up or down; stacked fractions by their kind (the factors are the
// decimal values, not thirds and sixths).
constexpr double kScriptSize = 0.6667;
constexpr double kScriptShift = 0.5;
constexpr double kLoweredSlashRise = 0.1667;
constexpr double kUnderlineDrop = 0.25;

struct StackOffsets {
  double raise, bar, denominator;  // times the height
};
StackOffsets stack_offsets(int32_t kind) {
  if (kind == 3) return {0.0, -0.1667, -1.3333};
  if (kind == 2) return {0.6667, 0.5, -0.6667};
  return {1.3333, 1.1667, 0.0};
}

bool drag_preview_captured() { return drag_capture().count >= 0; }

// (x, y) plus the local offset (dx, dy) taken through the text transform.
void offset_point(double x, double y, double dx, double dy, double& ox, double& oy) {
  double tx = 0.0, ty = 0.0;
  SYMTRA(dx, dy, tx, ty);
  ox = x + tx;
  oy = y + ty;
}

bool font_has(int32_t k) {
  if (indexed_font()) return k >= 1 && k <= kMaxFontChars && XJCMS1.pointer(k) != -1;
  return k >= 1 && k <= 127 && !(k >= 97 && XJCMS1.table_length != 512);
}

// A character the font lacks becomes its substitute: an indexed font takes
// the Unicode character of the Windows-1252 byte; a kind-0 font the
// underscore for codes above its table.
int32_t substitute(int32_t k) {
  if (k <= 0) return k;
  if (indexed_font()) {
    int32_t code = k + 31;
    if ((k > kMaxFontChars || !font_has(k)) && code >= 128 && code <= 255) {
      const int32_t u = ansi_char_unicode_index(code);
      if (u > 0) k = u;
    }
    return k;
  }
  if (k > 128) return kUnderscoreIndex;
  if (k >= 97 && XJCMS1.table_length != 512) return kUnderscoreIndex;
  return k;
}

bool drawable(int32_t k) {
  if (k <= 0 || k == kDeleteIndex) return false;
  if (!indexed_font()) return k <= 127;
  return k <= kLastIndexedIndex && font_has(k);
}

void apply_pen_width() {
  int32_t zero = 0, width = XJCML.thick;
  LINSN3(zero);
  LINWDS(width);
}

// One straight over- or underline from local (x1, y) to (x2, y) of the
// string starting at (x0, y0, z).
void draw_string_line(double x0, double y0, double z, double x1, double x2, double y) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  offset_point(x0, y0, x1, y, ax, ay);
  offset_point(x0, y0, x2, y, bx, by);
  if (explode_running() != 0) {
    double az = z, bz = z;
    SYMGLO(ax, ay, az);
    SYMGLO(bx, by, bz);
    int32_t line = 0, zero = 0;
    GADDL1(ax, ay, az, bx, by, bz, line, zero);
    return;
  }
  int32_t one = 1;
  DRWLNS(ax, ay, bx, by, one);
}

// The over-, under- or strike-through sections of the layout record, drawn
// at local y.
enum class LineKind { under, over, strike };
void draw_sections(LineKind kind, int32_t n, double x0, double y0, double z, double dx, double y) {
  const LineSections& list = kind == LineKind::over ? XJPRTW.over : kind == LineKind::strike ? XJPRTW.strike
                                                                                             : XJPRTW.under;
  if (list.count <= 0) return;
  int32_t position = std::max(1, XJPRTW.first_char), length = n;
  while (position <= n) {
    int32_t s = 0, e = 0;
    const int32_t found = kind == LineKind::over     ? LOCATE_OVER_SECTION(position, s, e, length)
                          : kind == LineKind::strike ? LOCATE_STRIKE_SECTION(position, s, e, length)
                                                     : LOCATE_UND_SECTION(position, s, e, length);
    if (found != 1 || s <= 0) return;
    const double from = s > 1 ? XJPRTW.char_end(std::min(s - 1, kLayoutEntries)) : 0.0;
    const double to = e > 1 ? XJPRTW.char_end(std::min(e - 1, kLayoutEntries)) : 0.0;
    draw_string_line(x0, y0, z, from + dx, to + dx, y);
    if (e <= position) return;  // no progress: the list is spent
    position = e;
  }
}

void draw_characters(TextRef text, int32_t& n, int32_t& transform, double& x, double& y, bool width_set);

}  // namespace

void SYMDRW(TextRef text, int32_t& n, double& x, double& y, double& z, double& width, double& height,
            int32_t& stop) {
  if (text_draw_observer != nullptr) text_draw_observer(text, n, x, y, width, height);
  if (n <= 0) return;
  FixedText<kMaxTextLength> code_free;
  int32_t length = 0, count = std::min(n, kMaxTextLength);
  if ((XJTEXT.rec.word(symbol_word::kTextCodes) & 1) == 0) {
    // What HANDLE_OVER_UNDER_ESCS makes of a text without line codes: no
    // sections, and its usable characters copied into the blank buffer (in
    // one copy, not character by character).
    XJPRTW.under.count = 0;
    XJPRTW.over.count = 0;
    XJPRTW.strike.count = 0;
    length = std::clamp(count, 0, std::min(text.size(), kMaxTextLength));
    if (length > 0) std::memcpy(code_free.c, text.data(), static_cast<size_t>(length));
  } else {
    HANDLE_OVER_UNDER_ESCS(text, count, code_free, length);
  }
  if (length <= 0) return;
  const bool capture = drag_preview_captured();
  const bool exploding = explode_running() != 0;
  const bool printing = print_running() != 0;
  double size = height * reference_scale();
  int32_t zero = 0;
  if (!capture && !exploding && dxf_writer_on() == 0 && MTRANQ(zero) <= 0 &&
      INQ_TTF_THIS_TEXT(XJCMS.font_number, size) >= 0) {
    if (IUSE_TTF(XJCMS.font_number, size) == 1) {
      SYMDRW_TTF(code_free, length, x, y, z, width);
      SAMXXX(stop);
      return;
    }
  }
  const double pixel = current_scale_unit();
  const bool in_reference = IN_REFSYM() != 0;
  const double larger = std::max(std::fabs(width), std::fabs(height));
  if (!capture && !exploding && !in_reference && !printing && larger < kInvisiblePixels * pixel) {
    SAMXXX(stop);
    return;
  }
  double dx = 0.0, dy = 0.0, dv = 0.0;
  SYMSTA(code_free, length, dx, dy);
  const int32_t h = IRJ_CONV(XJCMS.justification, dv);
  const double w = XJPRTW.end_x;
  const double along = h == 0 ? 0.0 : (h == 1 ? -(2.0 * dx + w) : -(2.0 * dx + w) * 0.5);
  double x0 = 0.0, y0 = 0.0;
  offset_point(x, y, along, -dv, x0, y0);
  const double smaller = std::min(std::fabs(width), std::fabs(height));
  if (!exploding && !in_reference && smaller < kBoxPixels * pixel && !capture && length > 1 && !printing &&
      is_image_output() == 0 && text_switches.linetype_text == 0) {
    int32_t solid = kSolidStyle, none = 0;
    SOLIDL(solid);
    const double rise = XJCMS.height - height;
    double bx = x0 + dx + rise * XJCMS.obliquing, by = y0 + dy + rise;
    double bw = width, bh = height;
    DRWBO3(bx, by, bw, bh, XJCMS.sine, XJCMS.cosine, XJCMS.obliquing, none);
  } else {
    SYMDRW_CORE(code_free, length, x0, y0, z);
  }
  SAMXXX(stop);
}

void SYMDRW_CORE(TextRef text, int32_t& n, double& x, double& y, double& z) {
  if (n <= 0) return;
  double dx = 0.0, dy = 0.0;
  SYMSTA(text, n, dx, dy);
  int32_t transform = (XJCMS.not_rotated == 0 || std::fabs(XJCMS.obliquing) > kNoObliquing) ? 1 : 0;
  const double keep_cosine = XJCMS.cosine, keep_sine = XJCMS.sine;
  XJCMS.draw_option = 0;
  const bool dotted = XJCML.thick == kThickDotted;
  if (dotted) {
    int32_t style = kDottedStyle;
    LINSTY(style);
  } else {
    int32_t style = 0;
    LINSTY(style);
    if (XJCML.ltype <= 0) XJCMS.draw_option = 1;
  }
  MOVEAS(x, y, z);
  XJCMS.stack_open = 0;
  XJCMS.stack_mode = 0;
  XJCMS.escaped_slash = 0;
  XJCMS.in_denominator = 0;
  apply_pen_width();
  double pen_x = x, pen_y = y;
  int32_t count = std::abs(n);
  // The pen width was just set, and nothing drawn since.
  draw_characters(text, count, transform, pen_x, pen_y, true);
  const double H = XJCMS.height;
  if (std::fabs(XJPRTW.end_x) > 0.1 * std::fabs(H)) {
    draw_sections(LineKind::under, count, x, y, z, dx, dy - H * kUnderlineDrop);
    draw_sections(LineKind::over, count, x, y, z, dx, dy + kOverlineRise * H);
    draw_sections(LineKind::strike, count, x, y, z, dx, dy + kStrikeRise * H);
  }
  double c = keep_cosine, s = keep_sine;
  SYMAN1(s, c);
  if (dotted) {
    int32_t style = 0;
    LINSTY(style);
  }
}

void SYMDRW_CORE_LOOP(TextRef text, int32_t& n, int32_t& transform, double& x, double& y) {
  draw_characters(text, n, transform, x, y, false);
}

namespace {

// SYMDRW_CORE_LOOP; width_set: the pen width is set as apply_pen_width()
// sets it, and nothing has been drawn since.
void draw_characters(TextRef text, int32_t& n, int32_t& transform, double& x, double& y, bool width_set) {
  const int32_t m = std::min(n, text.size());
  const double H = XJCMS.height;
  int32_t consumed = 0;
  // The open raised or lowered run: its letter and the shifts it made.
  int32_t script = 0;
  char direction = ' ';
  double script_shift_y = 0.0;
  StackMeasure stack;
  StackOffsets offsets{};
  double start_x = 0.0, start_y = 0.0;
  // Characters drawn one right after another: the state that let one go
  // straight to the pixels holds for the next (see CharacterRun). The pen
  // width is set after each character; a character whose strokes went
  // straight to the pixels leaves it as the setting before it made it, as
  // SYMDRW_CORE's setting before the first, so setting it again would
  // change nothing. Any other step between two characters ends the run.
  CharacterRun chars;
  int32_t last_step = 0, last_character = 0;
  for (int32_t p = 1; p <= m; ++p) {
    if (p <= consumed) continue;
    if (last_character != last_step) {
      chars.holds = false;
      width_set = false;
    }
    last_step = p;
    int32_t rest = m - p + 1, taken = 1;
    int32_t k = IGET_UNICODE_ITH(text.sub(p, rest), rest, taken);
    consumed = p + std::max(taken, 1) - 1;
    k = substitute(k);
    const char c = text.at(p);
    if (XJCMS.stack_open == 1 && taken == 1) {
      if (c == ';') {
        offset_point(start_x, start_y, stack.width, 0.0, x, y);
        XJCMS.in_denominator = 0;
        XJCMS.stack_open = 0;
        XJCMS.stack_mode = 0;
        continue;
      }
      if (c == '\\' && p < m && text.at(p + 1) == '/') {
        XJCMS.escaped_slash = 1;
        continue;
      }
      if (XJCMS.in_denominator == 0 && ((c == '/' && XJCMS.escaped_slash == 0) || c == '^')) {
        x = start_x;
        y = start_y;
        if (c == '/') {
          double ax = 0, ay = 0, bx = 0, by = 0;
          offset_point(start_x, start_y, stack.bar_start, offsets.bar * H, ax, ay);
          offset_point(start_x, start_y, stack.bar_end, offsets.bar * H, bx, by);
          int32_t one = 1;
          DRWLNS(ax, ay, bx, by, one);
        }
        offset_point(start_x, start_y, stack.denominator_offset, offsets.denominator * H, x, y);
        XJCMS.in_denominator = 1;
        continue;
      }
      if (c == '/') XJCMS.escaped_slash = 0;
    }
    if (k > 0) {
      if (drawable(k)) {
        double zero = 0.0;
        draw_text_character(k, x, y, zero, transform, chars);
        if (!(chars.holds && width_set)) {
          apply_pen_width();
          chars.holds = false;
        }
        width_set = true;
        last_character = p;
      }
      continue;
    }
    if (k != kEscapeIndex) continue;
    int32_t next = p + 1;
    if (ISTART_INLINE_STACK(text, n, next, stack) == 1) {
      XJCMS.stack_open = 1;
      XJCMS.stack_mode = 1;
      XJCMS.in_denominator = 0;
      XJCMS.escaped_slash = 0;
      consumed = p + stack.code_length;
      offsets = stack_offsets(stacking_alignment_word());
      start_x = x;
      start_y = y;
      offset_point(start_x, start_y, stack.numerator_offset, offsets.raise * H, x, y);
      continue;
    }
    if (script == 0) {
      // Opening: the direction letter follows; an escape at the very end of
      // the text has none and opens nothing.
      if (p >= m) break;
      script = 1;
      double small = kScriptSize * H;
      SYMSIZ(small);
      consumed = p + 1;
      direction = text.at(p + 1);
      double sx = 0.0;
      script_shift_y = 0.0;
      if (direction == 'U') {
        script_shift_y = kScriptShift * H;
      } else if (direction == 'D') {
        const bool after_slash = p > 1 && text.at(p - 1) == '/';
        sx = after_slash ? -kScriptShift * H : 0.0;
        script_shift_y = after_slash ? -kLoweredSlashRise * H : -kScriptShift * H;
      }
      offset_point(x, y, sx, script_shift_y, x, y);
    } else {
      script = 0;
      double full = H;
      SYMSIZ(full);
      if (direction == 'U') {
        const double s = (p < m && text.at(p + 1) == '/') ? -kScriptShift * H : 0.0;
        offset_point(x, y, s, -kScriptShift * H, x, y);
      } else {
        offset_point(x, y, 0.0, -script_shift_y, x, y);
      }
    }
  }
  if (script != 0) {
    double full = H;
    SYMSIZ(full);
  }
}

}  // namespace
