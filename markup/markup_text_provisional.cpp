// PROVISIONAL: markup/ stand-in: the mark-up text block builder replaces it.
// Until mark-up text blocks are built, the runs of a mark-up text are taken
// and dropped with a trace line, and a measurement label is one plain text
// entity made from the staged line, with the properties staged for it.
#include <numbers>

#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "graphics/locate.h"
#include "import/builders.h"
#include "inquiry/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"

namespace {
constexpr int32_t kLocateLabelPoint = 1182;  // "Locate point. Right mouse button terminates."
constexpr int32_t kEnded = 4;
}  // namespace

void INSERT_MARKUP_TEXT(int32_t& markup, int32_t&) {
  int32_t more = 1, reserved = 0, length = 0, keep_font = 0;
  while (more != 0) dxfin_get_mtext_run(more, reserved, length, keep_font);
  ctrace_printf("INSERT_MARKUP_TEXT: no mark-up text block for %d\n", markup);
}

// Centred: at (x, y) turned by the angle; else at a point the user locates
// (the right button or Esc leaves nothing).
void ADD_MARKUP_TEXT_BLOCK(int32_t& status, int32_t& symbol, int32_t& kind, int32_t& centred, double& x, double& y,
                           double& angle, int32_t& key) {
  status = 0;
  symbol = 0;
  key = 0;
  double px = x, py = y, pz = 0;
  double turn = angle;
  if (centred == 0) {
    turn = 0;
    int32_t prompt = kLocateLabelPoint;
    C_PRNTZ(prompt);
    VGTPOI(px, py, pz, key);
    if (key >= kEnded) return;
  }
  set_staged_text_points(px, py, 0, px, py, 0);
  staged_entity.ocs_angles[0] = turn * 180.0 / std::numbers::pi;
  DXFIN_SYMBOL(symbol, status);
  staged_entity.ocs_angles[0] = 0;
  if (symbol > 0) {
    int32_t mode = 0, work = 0;
    XJWS1(symbol, mode, work);
  }
  ctrace_printf("ADD_MARKUP_TEXT_BLOCK: kind %d, text %d\n", kind, symbol);
}
