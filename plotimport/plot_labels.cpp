// Plot labels as texts of the drawing: LB's text up to the label terminator
// (texts of LB commands that follow directly joined), split into lines at
// CR and LF, each line placed by the label origin and direction, left out
// when most of it lies outside the input window, and built through the
// import's text builder in the current font; the pen moves past a label as
// a plotter's does. Symbol mode draws its character (or a small disc for
// ".") centred on every vertex of the pen moves.
#include <numbers>
#include <cmath>
#include <string>

#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "import/builders.h"
#include "plotimport/hpgl_interpreter.h"

namespace {

constexpr int32_t kLabelLimit = 5100;
constexpr int32_t kCr = 13, kLf = 10;

// The label's text: bytes up to the terminator, at most 5100 kept.
void append_label_text(std::string& text) {
  int32_t c = read_byte();
  for (; c != -1 && c != S.label_terminator; c = read_byte())
    if (int32_t(text.size()) < kLabelLimit) text.push_back(char(c));
  if (c == -1) note_command_cut();
}

// One text of the line at (x, y) with the label's alignment.
void build_text(double x, double y, const std::string& line, int32_t halign, int32_t valign) {
  clear_staged_text();
  set_staged_text_size(S.char_height, S.reader_text_width);
  const PlotTextStyle& style = S.text_styles[S.cur_font];
  std::string font_file = style.font_file, face_spec;
  int32_t truetype = 0;
  map_text_font(style.name, font_file, 0, 0, truetype, face_spec);
  staged_entity.ocs_angles[0] = S.label_angle;
  select_pen_layer();
  set_staged_text_points(x, y, 0, x, y, 0);
  set_staged_text_justify(halign, valign);
  set_staged_text_string(line.c_str());
  int32_t symbol = 0, status = 0;
  DXFIN_SYMBOL(symbol, status);
  staged_entity.ocs_angles[0] = 0;
  ++S.entity_count;
}

}  // namespace

void restart_stroke_at_pen() {
  S.par_count = 0;
  cmd_pd(0);
  S.pen_down_resume = 1;
}

void label_box(const std::string& text, double x, double y, double height, double corners[8]) {
  const double a = S.label_angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  const double w = label_text_width(text);
  if (S.label_halign == 1) {
    x -= 0.5 * w * c;
    y -= 0.5 * w * s;
  } else if (S.label_halign == 2) {
    x -= w * c;
    y -= w * s;
  }
  if (S.label_valign == 2) {
    x += 0.5 * height * s;
    y -= 0.5 * height * c;
  } else if (S.label_valign == 3) {
    x += height * s;
    y -= height * c;
  }
  const double box[8] = {x, y, x - height * s, y + height * c, x + w * c, y + w * s,
                         x + w * c - height * s, y + w * s + height * c};
  for (int32_t i = 0; i < 8; ++i) corners[i] = box[i];
}

int32_t label_visible(const std::string& line, double x, double y) {
  if (S.window_off != 0) return 1;
  double corners[8];
  label_box(line, x, y, S.char_height, corners);
  int32_t inside = 0;
  for (int32_t i = 0; i < 4; ++i) inside += point_in_window(corners[2 * i], corners[2 * i + 1]);
  return inside > 2 ? 1 : 0;
}

void emit_text_line(double x, double y, const std::string& line) {
  if (S.label_vertical != 1) {
    build_text(x, y, line, S.label_halign, S.label_valign);
    return;
  }
  // Vertical labels: one text per character, 1.5 heights apart down the
  // reading direction.
  const double a = S.label_angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  const double h = S.char_height;
  const double total = (double(line.size()) - 1) * 1.5 * h + h;
  double shift = 0;
  if (S.label_halign == 1) shift = 0.5 * total - h;
  else if (S.label_halign == 2) shift = total - h;
  x -= s * shift;
  y += c * shift;
  for (char ch : line) {
    build_text(x, y, std::string(1, ch), S.label_halign, S.label_valign);
    x += 1.5 * h * s;
    y -= 1.5 * h * c;
  }
}

// The label origins after which the pen stands where the next character
// would go, so that a next label goes on from there: those at the start of
// the text path (left for text running right, top for text running down).
// After the others the pen goes back to where the label started.
bool label_concatenates() {
  const int32_t o = S.label_origin;
  if (S.label_vertical == 1) return o == 3 || o == 6 || o == 9 || o == 13 || o == 16 || o == 19;
  return o == 1 || o == 2 || o == 3 || o == 11 || o == 12 || o == 13 || o == 21;
}

void advance_after_label(const std::string& line) {
  if (line.empty()) return;
  const double a = S.label_angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  if (S.label_vertical == 1) {
    // Down the column, 1.5 heights a character.
    const double d = double(line.size()) * 1.5 * S.char_height;
    S.pen_x += d * s;
    S.pen_y -= d * c;
    return;
  }
  const double d = double(line.size()) * S.char_advance;
  S.pen_x += d * c;
  S.pen_y += d * s;
}

void draw_label(int32_t symbol) {
  if (symbol != 0) {
    // Symbols go with the points of a move; a polygon being defined draws
    // nothing yet.
    if (S.symbol_mode == 0 || S.par_count == 0 || S.poly_mode != 0) return;
    const bool was_down = S.pen_down != 0;
    flush_path();
    if (S.symbol_char == '.') {
      draw_filled_disc(S.char_height / 30);
    } else {
      const std::string one(1, char(S.symbol_char));
      if (point_in_window(S.pen_x, S.pen_y) != 0) build_text(S.pen_x, S.pen_y, one, 1, 2);
    }
    extend_extents(S.pen_x, S.pen_y);
    if (was_down) restart_stroke_at_pen();
    ++S.entity_count;
    return;
  }
  const double a = S.label_angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  std::string text;
  S.par_count = 0;
  append_label_text(text);
  while (next_is_label() != 0) append_label_text(text);
  const bool was_down = S.pen_down != 0;
  flush_path();
  const double before_x = S.pen_x, before_y = S.pen_y;
  // A line feed moves a quarter turn clockwise from the text path (counter-
  // clockwise when DV asks so): down for text running right, left for text
  // running down, so that columns of vertical text stand side by side.
  const double line_advance = 2 * S.char_height;
  double feed_x = S.label_vertical == 1 ? -c : s, feed_y = S.label_vertical == 1 ? -s : -c;
  if (S.label_line_reverse != 0) feed_x = -feed_x, feed_y = -feed_y;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = at;
    while (end < text.size() && text[end] != kCr && text[end] != kLf) ++end;
    const std::string line = text.substr(at, end - at);
    const double x = S.pen_x + c * S.label_offset_x - s * S.label_offset_y;
    const double y = S.pen_y + c * S.label_offset_y + s * S.label_offset_x;
    if (!line.empty() && label_visible(line, x, y) != 0) emit_text_line(x, y, line);
    advance_after_label(line);
    extend_extents(S.pen_x, S.pen_y);
    extend_extents(x, y);
    if (end >= text.size()) break;
    for (; end < text.size() && (text[end] == kCr || text[end] == kLf); ++end) {
      if (text[end] == kCr) {
        S.pen_x = S.cr_x;
        S.pen_y = S.cr_y;
      } else {
        S.cr_x += line_advance * feed_x;
        S.cr_y += line_advance * feed_y;
        S.pen_x += line_advance * feed_x;
        S.pen_y += line_advance * feed_y;
      }
    }
    extend_extents(S.pen_x, S.pen_y);
    at = end;
    if (at >= text.size()) break;
  }
  if (!label_concatenates()) {
    S.pen_x = before_x;
    S.pen_y = before_y;
  }
  if (was_down) restart_stroke_at_pen();
  ++S.entity_count;
}
