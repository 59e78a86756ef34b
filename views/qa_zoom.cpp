// The start-up zoom to a QA symbol ("/zq=" on the command line): the first
// view shows the QA symbol whose number text is the switch's text and, when
// the symbol records the point it refers to, that point as well.
#include "views/qa_zoom.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/plane_geometry.h"
#include "geometry/upcalls.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/upcalls.h"
#include "views/zoom_switches.h"

int32_t qa_symbol_not_found = 0;

namespace {

constexpr int32_t kSymbolKind = 5, kPointPosition = 1;
// How far past its insertion point, in symbol sizes, the middle of a QA
// symbol lies along its direction.
constexpr double kCentreOffset = double(1.106f);

// "x,y": two numbers separated by a comma, blanks allowed before each number.
bool read_two_reals(std::string_view s, double& x, double& y) {
  auto skip = [&s] {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  };
  auto number = [&s](double& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return false;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return true;
  };
  skip();
  if (!number(x) || s.empty() || s.front() != ',') return false;
  s.remove_prefix(1);
  skip();
  return number(y);
}

}  // namespace

int32_t IGET_QA_SYM(TextRef number) {
  if (INQ_HAS_QA_SYMS() == 0) return 0;
  MARKUP_LAYER_ACTIVE_ONLY();
  int32_t found = 0;
  for (int32_t n = 1; n <= XJTEXT.highest && found == 0; ++n) {
    int32_t symbol = n;
    GSTSTR(symbol);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
    int32_t layer_word = XJTEXT.rec.word(symbol_word::kLayer);
    if (G_LAYER_OFF(layer_word) || IS_QASYM(symbol) == 0) continue;
    int32_t text = INQ_QA_NUM(symbol);
    if (text == 0) continue;
    FixedText<256> shown;
    IGET_TEXTVAL(text, shown.ref());
    FixedText<256> wanted;
    wanted.ref().assign(number.view());
    if (shown.view() == wanted.view()) found = n;
  }
  RESTORE_ACTIVE_LAYERS();
  return found;
}

void GET_ZOOM_TO_QS_PARAMS(double& x, double& y, double& size) {
  size = 0.0;
  FixedText<256> number;
  int32_t slot = 1, room = 256, len = 0;
  RETRIEVE_C_STRING_LEN(slot, number.ref(), room, len);
  int32_t n = IGET_QA_SYM(number.ref());
  if (n == 0) return;
  GSTSTR(n);
  const double symbol_size = XJTEXT.rec.dbl(symbol_word::kSize2);
  double angle = XJTEXT.rec.dbl(symbol_word::kAngles);
  double sx = XJTEXT.rec.dbl(symbol_word::kInsertion), sy = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
  double factor = 10.0;
  get_qa_zoom_params(factor);
  x = sx;
  y = sy;
  size = symbol_size * factor;
  if (INQ_HAS_QA_PT1(n) == 1) {
    int32_t kind = kSymbolKind, key = qa_position_key(kPointPosition), unused = 0, not_found = 1;
    FixedText<256> value;
    GET_NGA_SVAL(kind, n, key, value.ref(), unused, not_found);
    double px = 0.0, py = 0.0;
    if (not_found == 0 && read_two_reals(value.ref().trimmed(), px, py)) {
      x = px;
      y = py;
      const double d = PTDIS(px, py, sx, sy) + symbol_size / 2.0;
      if (size / 2.0 < d) size = 2.0 * d;
      return;
    }
  }
  double radians = RADIAN(angle), s = 0.0, c = 0.0;
  int32_t unturned = 0;
  Q_SINCOS(radians, s, c, unturned);
  x = sx + symbol_size * kCentreOffset * c;
  y = sy + symbol_size * kCentreOffset * s;
}

void ZOOM_TO_QS_SYM() {
  double x = 0.0, y = 0.0, size = 0.0;
  GET_ZOOM_TO_QS_PARAMS(x, y, size);
  if (size != 0.0) {
    // The start-up view's centre is taken in the file's coordinates; the
    // symbol's are the drawing's, so the drawing offset is taken off here.
    set_startup_view(x - XJOFF.x, y - XJOFF.y, size);
    ZOOM_STARTUP_VIEW0();
    qa_symbol_not_found = 0;
    return;
  }
  ctrace_printf("ZOOM_TO_QS_SYM: no QA symbol of that number\n");
  qa_symbol_not_found = 1;
  int32_t fit = -1;
  XJZOOM(fit);
}
