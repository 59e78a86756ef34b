// PROVISIONAL: views/ stand-in: the views and shading replace it.
// The drawing state saved around a walk is the line state (pen, line type
// and thickness words); no image fit is under way, and the lock-off step has
// nothing to reset yet.
#include "display/upcalls.h"
#include "runtime/int_stacks.h"
#include "text/line_state.h"

namespace {
constexpr int32_t kSavedWords = 3;
}

void PUSH_B4_DRAW() {
  int32_t words[kSavedWords] = {XJCML.pen, XJCML.ltype, XJCML.thick}, n = kSavedWords;
  ipush_n(words, n);
}

void POP_AFT_DRAW() {
  int32_t words[kSavedWords] = {}, n = kSavedWords;
  ipop_n(words, n);
  XJCML.pen = words[0];
  XJCML.ltype = words[1];
  XJCML.thick = words[2];
}

void LOCKOF() {}

int32_t IMAGE_ZOOM_ON() { return 0; }
