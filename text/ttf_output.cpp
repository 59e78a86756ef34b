// TrueType text output: a line widened and fitted to the width the engine's
// layout gives it, justified, and drawn piece by piece (underlined runs and
// stacked fractions) with per-character advances from the width cache; a
// mirrored line is drawn from its glyph outlines instead.
#include "graphics/painter_device_context.h"
#include "text/ttf_output.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "platform/qt_text.h"
#include "runtime/pixel_size.h"
#include "runtime/string_slots.h"
#include "text/glyph_cache.h"
#include "text/over_under_codes.h"
#include "text/text_layout.h"
#include "text/ttf_device.h"

namespace {

constexpr size_t kMaxLineLength = 255;
constexpr char16_t kEscape = 27;

using device_shorthand::G;

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The character of one Windows-1252 byte: ASCII as it is, the rest from
// the code page's table.
char16_t widen_byte(char byte) {
  if (static_cast<unsigned char>(byte) < 0x80) return static_cast<unsigned char>(byte);
  return from_cp1252(std::string_view(&byte, 1))[0].unicode();
}

// ---- Stacked fractions ----------------------------------------------------------------

// One stacked fraction: ESC "\S", an optional style digit 0..2 with ":", the
// upper part, the divider ("/" with a bar, "^" without), the lower part and
// ";" (or the end of the text). "\/" is a "/" that does not divide.
struct Stack {
  std::u16string upper, lower, lower_measured;  // the measured lower part skips a blank after "^"
  int32_t style = 0;
  bool barred = false;
  size_t end = 0;  // just after the stack
};

// The stack whose "\S" starts at text[at].
Stack parse_stack(const std::u16string& text, size_t at) {
  Stack s;
  size_t i = at + 2;
  if (i + 1 < text.size() && text[i] >= u'0' && text[i] <= u'2' && text[i + 1] == u':') {
    s.style = text[i] - u'0';
    i += 2;
  }
  bool divided = false, after_caret = false;
  for (; i < text.size() && text[i] != u';'; ++i) {
    char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'/') {
      c = u'/';
      ++i;
    } else if (!divided && (c == u'/' || c == u'^')) {
      divided = true;
      s.barred = c == u'/';
      after_caret = c == u'^';
      continue;
    }
    if (!divided) {
      s.upper += c;
      continue;
    }
    s.lower += c;
    if (!(after_caret && c == u' ' && s.lower.size() == 1)) s.lower_measured += c;
  }
  s.end = std::min(i + 1, text.size());
  return s;
}

bool stack_at(const std::u16string& text, size_t i) {
  return i + 1 < text.size() && text[i] == u'\\' && text[i + 1] == u'S';
}

// ---- Pieces of a run ------------------------------------------------------------------------

// Piece kinds: 0 the rest of the run; 5 (6) the text before a stack with
// (without) a bar; 7 a stack's upper part; 8 its lower part.
struct StackState {
  std::u16string run;
  size_t read = 0;
  Stack stack;
  double upper_width = 0, lower_width = 0;
  double start_x = 0, start_y = 0;
  bool barred = false;
};
StackState stack_state;

int32_t next_stack_piece(int32_t previous, std::u16string& piece) {
  StackState& st = stack_state;
  piece.clear();
  if (previous == 5 || previous == 6) {
    piece = st.stack.upper;
    return 7;
  }
  if (previous == 7) {
    piece = st.stack.lower;
    st.read = st.stack.end;
    return 8;
  }
  while (st.read < st.run.size()) {
    const char16_t c = st.run[st.read];
    if (c == kEscape && stack_at(st.run, st.read + 1)) {
      st.stack = parse_stack(st.run, st.read + 1);
      return st.stack.barred ? 5 : 6;
    }
    piece += c;
    ++st.read;
  }
  return 0;
}

// ---- Fonts and colours ------------------------------------------------------------------

// The entry's style for a text: italic when obliqued, bold by the flag,
// otherwise the style's own; natural width, unit height.
TtfLogFont setup_ttf_logfont(int32_t font_index, double angle, double obliquing, int32_t bold) {
  TtfLogFont font = ttf_font_table.styles[font_index];
  font.out_precision = 7;
  font.escapement = font.orientation = static_cast<int32_t>(std::trunc(angle * 180.0 / std::numbers::pi * 10.0));
  if (obliquing > 0) font.italic = 1;
  if (bold > 0) font.weight = 700;
  font.width = 0;
  font.height = 1;
  return font;
}

struct SavedTextColour {
  QRgb colour;
};

SavedTextColour begin_text_colour(DeviceContext& dc) {
  SavedTextColour saved{dc.text_colour()};
  dc.set_opaque_background(false);
  dc.set_text_colour(resolve_colour(get_current_colour()));
  return saved;
}

void end_text_colour(DeviceContext& dc, const SavedTextColour& saved) {
  dc.set_text_colour(saved.colour);
  dc.set_opaque_background(true);
}

// Device pixel of a view position of the current target (truncated).
QPointF device_point(double x, double y) {
  return QPointF(to_device_x(static_cast<int32_t>(std::trunc(x))), to_device_y(static_cast<int32_t>(std::trunc(y))));
}

// ---- Drawing runs ----------------------------------------------------------------------------

struct LineDrawing {
  DeviceContext* dc = nullptr;
  TtfLogFont work;
  int32_t font_index = 0;
  double font_height = 0;   // pixels
  double text_height = 0;   // pixels: the font height without the face's height scale
  double width_factor = 1;  // after the fit
  double cos_a = 1, sin_a = 0;
  double x = 0, y = 0;       // view position where the next piece starts
  QPointF current;           // the device's current position
  bool move_pending = true;  // the next piece starts with a move to (x, y)
  bool underline_next = false;
  bool overline = false, strike = false;  // of the run being drawn
};

// The lines in force at a position of the code-free text.
constexpr int32_t kUnderlined = 1, kOverlined = 2, kStruck = 4;
int32_t line_kinds_at(int32_t position) {
  int32_t index = 0;
  return (IUND_STATE(position, index) != 0 ? kUnderlined : 0) | (IOVER_STATE(position, index) != 0 ? kOverlined : 0) |
         (ISTRIKE_STATE(position, index) != 0 ? kStruck : 0);
}

// Whether a piece drawn from the current position may put a pixel on the
// target image: its glyphs, their lines and their overhangs all lie within
// its advance plus a few font heights of where it starts. A piece far
// outside (a hidden run's one-pixel view, a text beyond the window's edge)
// is not handed to the painter, which would lay out and clip its glyphs.
bool piece_may_reach_image(const LineDrawing& d, const TtfLogFont& font, int32_t advance, double stretch) {
  const QImage& image = *d.dc->image();
  const double em = std::max({std::fabs(double(font.height)), std::fabs(d.font_height), std::fabs(d.text_height)});
  const double reach = std::fabs(double(advance)) + 8.0 * em * std::max(1.0, std::fabs(stretch)) + 16.0;
  const QPointF at = d.current;
  if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(reach)) return true;
  return at.x() >= -reach && at.y() >= -reach && at.x() <= image.width() + reach && at.y() <= image.height() + reach;
}

// Draws a piece at the current position with its advances in the selected
// font and moves the current position along the baseline past it.
void draw_piece(LineDrawing& d, const std::u16string& piece) {
  if (piece.empty()) return;
  const auto n = static_cast<int32_t>(piece.size());
  std::vector<int32_t> advances(piece.size());
  text_advances(d.font_height, piece.data(), n, advances.data());
  std::vector<quint32> glyphs(piece.size());
  text_glyphs(piece.data(), n, glyphs.data());
  const TtfLogFont& font = ttf_selected_font();
  const double scale = width_scale();
  double stretch = 1.0;
  if (font.width != 0 && scale > 0) {
    const double natural = text_metrics(font.height).average_char_width / scale;
    if (natural > 0) stretch = font.width / natural;
  }
  const double esc = font.escapement / 10.0;
  int32_t total = 0;
  QList<QPointF> positions;
  positions.reserve(n);
  for (int32_t a : advances) {
    positions.append(QPointF(total / stretch, 0));
    total += a;
  }
  const bool on_page = d.dc->page_painter() != nullptr;
  if ((on_page || d.dc->image()) && d.dc == &G.screen) {
    draw_crosshair(1);
    view_changed();
  }
  if (on_page || (d.dc->image() && piece_may_reach_image(d, font, total, stretch))) {
    QRawFont raw = selected_raw_font(font.height);
    ContextPainter p(*d.dc);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->translate(d.current);
    p->rotate(-esc);
    p->scale(stretch, 1.0);
    const QColor colour = QColor::fromRgb(d.dc->text_colour());
    // One glyph run per face: characters the font's face lacks come from
    // the installed faces that hold them.
    std::vector<quint32> faces;  // a glyph of each face met
    for (quint32 g : glyphs)
      if (std::none_of(faces.begin(), faces.end(), [&](quint32 f) { return glyph_face(f) == glyph_face(g); }))
        faces.push_back(g);
    p->setPen(colour);
    for (quint32 face : faces) {
      const QRawFont face_raw = glyph_face(face) == 0 ? raw : selected_face_raw_font(face, font.height);
      if (!face_raw.isValid()) continue;
      QList<quint32> indexes;
      QList<QPointF> at;
      for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyph_face(glyphs[i]) == glyph_face(face)) {
          indexes.append(glyph_index(glyphs[i]));
          at.append(positions[static_cast<qsizetype>(i)]);
        }
      QGlyphRun run;
      run.setRawFont(face_raw);
      run.setGlyphIndexes(indexes);
      run.setPositions(at);
      p->drawGlyphRun(QPointF(0, 0), run);
    }
    if (font.underline) {
      const double thickness = std::max(1.0, raw.isValid() ? raw.lineThickness() : 1.0);
      // Half the descent below the baseline, where the faces' own underlines lie.
      const double below = raw.isValid() ? std::max(1.0, std::round(raw.descent() * 0.5)) : 1.0;
      p->setRenderHint(QPainter::Antialiasing, false);
      p->fillRect(QRectF(0, below, total / stretch, std::round(thickness)), colour);
    }
    if (d.overline || d.strike) {
      const double thickness = std::round(std::max(1.0, raw.isValid() ? raw.lineThickness() : 1.0));
      p->setRenderHint(QPainter::Antialiasing, false);
      if (d.overline)
        p->fillRect(QRectF(0, -std::round(kOverlineRise * d.text_height), total / stretch, thickness), colour);
      if (d.strike)
        p->fillRect(QRectF(0, -std::round(kStrikeRise * d.text_height), total / stretch, thickness), colour);
    }
  }
  const double radians = esc * std::numbers::pi / 180.0;
  d.current += QPointF(total * std::cos(radians), -total * std::sin(radians));
}

double piece_width(const LineDrawing& d, const std::u16string& text) {
  double width = 0, cell = 0;
  text_extent(d.font_height, text.c_str(), static_cast<int32_t>(text.size()), width, cell);
  return width;
}

void move_along(LineDrawing& d, double along, double up) {
  d.x += along * d.cos_a - up * d.sin_a;
  d.y += along * d.sin_a + up * d.cos_a;
}

// Where the piece after this one starts.
void advance_after_piece(LineDrawing& d, int32_t kind, const std::u16string& piece) {
  StackState& st = stack_state;
  const double h = d.text_height;
  const int32_t style = st.stack.style;
  switch (kind) {
    case 0:
      move_along(d, piece_width(d, piece), 0);
      return;
    case 5:
    case 6: {
      move_along(d, piece_width(d, piece), 0);
      st.start_x = d.x;
      st.start_y = d.y;
      st.upper_width = piece_width(d, st.stack.upper);
      st.lower_width = piece_width(d, st.stack.lower_measured);
      move_along(d, 0, style == 0 ? 1.333 * h : style == 1 ? 0.667 * h : 0.0);
      st.barred = kind == 5;
      d.underline_next = kind == 5;
      if (kind == 5 && st.upper_width < st.lower_width) move_along(d, (st.lower_width - st.upper_width) / 2, 0);
      break;
    }
    case 7:
      d.x = st.start_x;
      d.y = st.start_y;
      move_along(d, 0, style == 0 ? 0.0 : style == 1 ? -0.667 * h : -1.333 * h);
      if (st.barred && st.upper_width > st.lower_width) move_along(d, (st.upper_width - st.lower_width) / 2, 0);
      break;
    case 8:
      d.x = st.start_x;
      d.y = st.start_y;
      move_along(d, std::max(st.upper_width, st.lower_width), 0);
      break;
    default:
      return;
  }
  d.move_pending = true;
}

// Draws one run of the line, split at its stacked fractions.
void draw_run(LineDrawing& d, const std::u16string& run, int32_t kinds) {
  const bool underlined = (kinds & kUnderlined) != 0;
  d.overline = (kinds & kOverlined) != 0;
  d.strike = (kinds & kStruck) != 0;
  stack_state.run = run;
  stack_state.read = 0;
  int32_t kind = 0;
  std::u16string piece;
  do {
    kind = next_stack_piece(kind == 8 ? 0 : kind, piece);
    const bool underline = underlined || (kind == 7 && d.underline_next);
    if (kind == 7) d.underline_next = false;
    const TtfLogFont previous = select_ttf_font(d.work, d.font_height, d.width_factor, underline, d.font_index);
    if (d.move_pending) {
      d.current = device_point(d.x, d.y);
      d.move_pending = false;
    }
    draw_piece(d, piece);
    advance_after_piece(d, kind, piece);
    ttf_select_font(previous);
  } while (kind != 0);
}

// Splits the line where its under-, over- and strike-through lines begin or
// end and draws each run.
void draw_text_runs(LineDrawing& d, const std::u16string& line, int32_t start_index) {
  const auto n = static_cast<int32_t>(line.size());
  // Positions of a text are small; a start that leaves no room for the line
  // counts from 1 rather than running past the integer range.
  if (start_index > INT32_MAX - n) start_index = 1;
  const int32_t last = start_index + n - 1;
  int32_t current = start_index;
  stack_state = StackState{};
  d.underline_next = false;
  const bool sections = XJPRTW.under.count > 0 || XJPRTW.over.count > 0 || XJPRTW.strike.count > 0;
  while (current <= last) {
    const int32_t kinds = sections ? line_kinds_at(current) : 0;
    int32_t run_end = sections ? current + 1 : last + 1;
    while (run_end <= last && line_kinds_at(run_end) == kinds) ++run_end;
    draw_run(d, line.substr(static_cast<size_t>(current - start_index), static_cast<size_t>(run_end - current)),
             kinds);
    current = run_end;
  }
}

}  // namespace

int32_t ttf_font_pixels(double font_height) {
  return static_cast<int32_t>(std::clamp(std::trunc(std::fabs(font_height) + 0.5), 1.0, 16384.0));
}

TtfLogFont select_ttf_font(const TtfLogFont& work, double font_height, double width_factor, bool underline,
                           int32_t font_index) {
  TtfLogFont font = work;
  font.height = ttf_font_pixels(font_height);
  font.underline = underline ? 1 : 0;
  double factor = width_factor;
  apply_face_width_factor(font_index, factor);
  fit_logfont_width(font, factor);
  set_width_scale(factor);
  return ttf_select_font(font);
}

// ---- Texts -------------------------------------------------------------------------------------

std::u16string text_to_wide(std::string_view text) {
  std::u16string out;
  out.reserve(std::min(text.size(), kMaxLineLength));
  for (size_t i = 0; i < text.size() && out.size() < kMaxLineLength; ++i) {
    if (text[i] == '\\' && i + 7 <= text.size() && text[i + 1] == 'U' && text[i + 2] == '+' && is_hex(text[i + 3]) &&
        is_hex(text[i + 4]) && is_hex(text[i + 5]) && is_hex(text[i + 6])) {
      const auto value = static_cast<char16_t>(std::stoul(std::string(text.substr(i + 3, 4)), nullptr, 16));
      if (value != 0) {
        out += value;
        i += 6;
        continue;
      }
    }
    out += widen_byte(text[i]);
  }
  return out;
}

void replace_percent_codes(std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%') {
      const char16_t c = text[i + 2];
      const char16_t sign = (c == u'd' || c == u'D')   ? u'\u00b0'
                            : (c == u'p' || c == u'P') ? u'\u00b1'
                            : (c == u'c' || c == u'C') ? u'\u00d8'
                                                       : 0;
      if (sign) {
        out += sign;
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  text = out;
}

void justification_fractions(int32_t code, double& horizontal, double& vertical) {
  horizontal = vertical = 0.0;
  if (code < 0 || code > 8) return;
  constexpr double kAcross[3] = {0.0, 1.0, 0.5};
  constexpr double kUp[3] = {0.0, 0.5, 1.0};
  horizontal = kAcross[code % 3];
  vertical = kUp[code / 3];
}

std::u16string flatten_stacks_for_width(const std::u16string& text) {
  // Most texts hold neither a stack opener nor a code: nothing to flatten.
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c == kEscape || c == u'['; })) return text;
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t after = 0;  // just after the stack opener
    if (text[i] == kEscape)
      after = i + 1;
    else if (text[i] == u'[' && i + 1 < text.size() && text[i + 1] == u'[' && text.size() - i - 1 >= 4)
      after = i + 2;
    if (after == 0) {
      out += text[i++];
      continue;
    }
    if (stack_at(text, after)) {
      const Stack s = parse_stack(text, after);
      out += s.upper.size() >= s.lower_measured.size() ? s.upper : s.lower_measured;
      i = s.end;
      continue;
    }
    i = after;
    if (i < text.size() && (text[i] == u'D' || text[i] == u'U')) ++i;
  }
  return out;
}

void measure_ttf_text(const std::u16string& text, double& width, double& cell_height, double obliquing,
                      double height, double width_factor, int32_t bold, int32_t font_index) {
  width = cell_height = 0.0;
  if (!ttf_entry_valid(font_index)) return;
  const std::u16string flat = flatten_stacks_for_width(text);
  const TtfLogFont font = setup_ttf_logfont(font_index, 0.0, obliquing, bold);
  double factor = width_factor;
  apply_face_width_factor(font_index, factor);
  const double font_height = height * ttf_font_table.entries[font_index].height_scale;
  const TtfLogFont previous = ttf_select_font(font);
  set_width_scale(factor);
  text_extent(font_height, flat.c_str(), static_cast<int32_t>(flat.size()), width, cell_height);
  ttf_select_font(previous);
}

// ---- Engine entries ------------------------------------------------------------------------------

void ttf_text_width(double& width, double& cell_height, double& obliquing, double& height, double& width_factor,
                    int32_t& bold, int32_t& font_index, int32_t& status) {
  status = 0;
  measure_ttf_text(text_to_wide(get_cstring(1)), width, cell_height, obliquing, height, width_factor, bold,
                   font_index);
}

void ttf_draw_line(double& x, double& y, int32_t& start_index, double& target_width, double& height,
                   int32_t& justification, double& angle, double& width_factor, double& obliquing,
                   int32_t& bold, int32_t& font_index, int32_t& own_font, int32_t& status) {
  status = 0;
  if (G.no_draw && !is_printing()) return;
  if (!ttf_entry_valid(font_index)) return;
  std::u16string line = text_to_wide(get_cstring(1));
  replace_percent_codes(line);
  if (line.empty()) return;

  double measured = 0, cell = 0;
  measure_ttf_text(line, measured, cell, obliquing, height, width_factor, bold, font_index);
  if (measured == 0) return;  // nothing to fit
  double factor = width_factor * target_width / measured;
  measure_ttf_text(line, measured, cell, obliquing, height, factor, bold, font_index);

  double x_pixel = 0, y_pixel = 0;
  GET_PIXEL_SIZE(x_pixel, y_pixel);
  if (!(x_pixel > 0 && y_pixel > 0) || !std::isfinite(x_pixel) || !std::isfinite(y_pixel)) return;
  DeviceContext& dc = *G.output_dc;
  const SavedTextColour saved = begin_text_colour(dc);
  double across = 0, up = 0;
  justification_fractions(justification, across, up);
  const double scale = ttf_font_table.entries[font_index].height_scale;
  const double font_height = height / y_pixel * scale;
  const double v_shift = up * height / y_pixel;
  const double h_shift = across * measured / x_pixel;
  const bool mirrored = !(factor >= 0 && height >= 0);

  LineDrawing d;
  d.dc = &dc;
  d.work = setup_ttf_logfont(font_index, mirrored ? 0.0 : angle, obliquing, bold);
  d.font_index = font_index;
  d.font_height = font_height;
  d.text_height = font_height / scale;
  d.width_factor = factor;
  d.cos_a = std::cos(angle);
  d.sin_a = std::sin(angle);
  if (!mirrored) {
    d.x = x - h_shift * d.cos_a + v_shift * d.sin_a;
    d.y = y - h_shift * d.sin_a - v_shift * d.cos_a;
    draw_text_runs(d, line, start_index);
  } else {
    build_text_outlines(line, font_index, font_height, d.work);
    draw_text_outlines(x, y, line, font_height, factor, h_shift, v_shift, angle, font_index, d.work);
  }
  end_text_colour(dc, saved);
}

int32_t ansi_char_unicode_index(int32_t& code) {
  if (code < 128 || code > 255) return 0;
  const char byte = static_cast<char>(code);
  const char16_t value = from_cp1252(std::string_view(&byte, 1))[0].unicode();
  return value > 31 ? value - 31 : 0;
}
