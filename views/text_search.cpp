// Find Text, the engine's side: the scan of the drawing's texts inside the
// search window, the range of matches with its cursor, stepping through them,
// and showing the current match (zoomed to when Auto-zoom is on) ringed in
// red on the view. The frame's dialog compares each text with the search
// string (match_search_text) and keeps the options and the counter.
#include "views/text_search.h"

#include <algorithm>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/selection_range.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/point_transforms.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/rubber_boxes.h"
#include "graphics/view_output.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "runtime/view_helpers.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "views/upcalls.h"

TextSearchState text_search;

namespace {

constexpr int32_t kAnySymbol = 75;  // the window test's kind for symbols of every sort
constexpr int32_t kHighlightPen = -2, kSearchWhite = 0xFFFFFF;

int32_t highest_symbol() { return XJTEXT.highest; }

// The comparison's result for symbol n: the match's position in its text, or
// -1 when it is outside the window, no text, empty or no match.
int32_t compare_symbol(int32_t n) {
  int32_t kind = kAnySymbol;
  if (KENTOT(kind, n) != 0) return -1;
  GSTSTR(n);
  if (IS_TEXT() != 1) return -1;
  XJTMPC.stx.ref().fill_blank();
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  FixedText<256> text;
  const std::string_view chars = XJTMPC.stx.ref().prefix(length);
  for (size_t i = 0; i < chars.size() && i < 256; ++i) text.c[i] = chars[i] == '\x7f' ? ' ' : chars[i];
  if (text.ref().trimmed().empty()) return -1;
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, text.ref());
  int32_t position = -1;
  match_search_text(position);
  return position;
}

void beep_at_end() {
  int32_t sound = 0;
  beep(sound);
}

// The view as the search window: its four corners in the world (a turned
// view gives a turned rectangle), tested as a polygon while the view is
// turned.
void screen_window() {
  const int32_t w = XJMCDP.IVWID, h = XJMCDP.IVHGT;
  const int32_t pixels[5][2] = {{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}};
  for (int32_t k = 0; k < 5; ++k) {
    int32_t ix = pixels[k][0], iy = pixels[k][1];
    ZCNIXY(ix, iy, XJRANG.corner[k][0], XJRANG.corner[k][1]);
    XJRANG.corner[k][2] = 0.0;
  }
  RANGOP();
  XJRANG.selection_count = -1;
}

// Width, height, insertion point and justification code of text n, as the
// text drawer lays it out.
struct TextBox {
  double w = 0, h = 0, x = 0, y = 0, z = 0;
  int32_t j = 0;
};
TextBox text_box(int32_t n) {
  TextBox b;
  XJSYWD(n, b.w, b.h, b.x, b.y, b.z);
  b.j = XJCMS.justification;
  return b;
}

}  // namespace

void INIT_TEXT_SEARCH(int32_t& screen_only, int32_t& from_end, int32_t& was_active) {
  TextSearchState& s = text_search;
  was_active = s.active;
  if (s.active != 0) return;
  s.active = 1;
  s.count = 0;
  if (screen_only == 1) screen_window();
  else RANGE_1();
  s.cursor = from_end == 1 ? highest_symbol() + 1 : 0;
}

void DO_SEARCH_DRAWING(int32_t& count) {
  TextSearchState& s = text_search;
  s.count = s.first = s.last = 0;
  for (int32_t n = 1; n <= highest_symbol(); ++n) {
    if (compare_symbol(n) < 0) continue;
    if (s.first == 0) s.first = n;
    s.last = n;
    ++s.count;
  }
  s.cursor = s.first;
  s.active = 0;
  count = s.count;
}

void GET_NEXT_TEXT_STRING(int32_t& position, int32_t& backward) {
  TextSearchState& s = text_search;
  position = 0;
  const int32_t step = backward == 1 ? -1 : 1;
  const int32_t start = s.cursor + step;
  if (backward == 1 ? start < s.first : start > s.last) {
    beep_at_end();
    s.cursor = backward == 1 ? s.first : s.last;
    DISPLAY_SYM();
    return;
  }
  for (int32_t n = start; n >= 1 && n <= highest_symbol(); n += step) {
    const int32_t at = compare_symbol(n);
    if (at < 0) continue;
    s.cursor = n;
    position = at;
    DISPLAY_SYM();
    return;
  }
}

void SET_CUR_SYM(int32_t& which) {
  int32_t position = 0, backward = which == 1 ? 1 : 0;
  text_search.cursor = which == 1 ? text_search.last + 1 : text_search.first - 1;
  GET_NEXT_TEXT_STRING(position, backward);
}

void DISPLAY_SYM() {
  int32_t n = text_search.cursor;
  ctrace_printf("DISPLAY_SYM: %d\n", n);
  if (n < 1 || n > highest_symbol()) return;  // no match to show
  int32_t autozoom = 0;
  get_find_autozoom(autozoom);
  if (autozoom != 0) {
    int32_t hide = 0, show = 1, none = 0, exists = 0;
    show_find_dialog(hide);
    ZOOM_SYM(n);
    save_background(none, exists);
    show_find_dialog(show);
  } else {
    int32_t shown = 0;
    restore_background(shown);  // takes away the previous ring
  }
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  BOXSYM(n, x1, y1, x2, y2);
  draw_highlight_ring(x1, y1, x2, y2);
}

void ZOOM_SYM(int32_t& n) {
  TextBox b = text_box(n);
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  // The middle of the text: the insertion point lies at its left end, its
  // right end, or (centred) its middle, as the justification says.
  double offset = 0.0;
  switch (IRJ_CONV(b.j, offset)) {
    case 0: b.x += b.w / 2.0; break;
    case 1: b.x -= b.w / 2.0; break;
    default: break;
  }
  const double f = length <= 70 ? 75.0 : length + 10.0;
  double x1 = b.x - b.h * f / 2.0, x2 = b.x + b.h * f / 2.0;
  double y1 = b.y - 8.0 * b.h, y2 = b.y + 8.0 * b.h;
  int32_t mode = 1;
  OPWIN(x1, y1, x2, y2, mode);
  reset_cursor_f();
}

void BOXSYM(int32_t& n, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  int32_t view = 1;
  SELVP(view);
  int32_t highlight = kHighlightPen;
  COLOUR(highlight);
  if (white_background_on() == 0) {
    int32_t pen = kHighlightPen, white = kSearchWhite;
    set_palette_pen(pen, white);
  }
  int32_t mode = 0, stop = 0;
  XJWS1(n, mode, stop);
  SELVP(view);
  int32_t normal = 0;
  COLOUR(normal);

  TextBox b = text_box(n);
  double offset = 0.0;
  const int32_t across = IRJ_CONV(b.j, offset);
  if (across == 1) b.x -= b.w;
  else if (across == 2) b.x -= b.w / 2.0;
  if (b.j >= 3 && b.j <= 5) b.y -= b.h / 2.0;
  else if (b.j >= 6 && b.j <= 8) b.y -= b.h;
  double lower[2] = {}, upper[2] = {};
  double ux = b.x + b.w, uy = b.y + b.h;
  SCRPTY(b.x, b.y, b.z, lower[0], lower[1]);
  SCRPTY(ux, uy, b.z, upper[0], upper[1]);
  ZCONXY(lower[0], lower[1], x1, y1);
  ZCONXY(upper[0], upper[1], x2, y2);
}
