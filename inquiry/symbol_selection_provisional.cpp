// PROVISIONAL: inquiry/ stand-in: the pick aids and presence checks replace it.
// The least the explode of block references needs of the pick aids: whether
// the drawing holds a block reference, and the insertion-point markers.
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"
#include "text/text_entities.h"

namespace {

constexpr int32_t kNoBlocksMessage = 3346;  // "Drawing does not have any Blocks"
constexpr int32_t kTexts = 1, kReferences = 2, kOtherSymbols = 4;

// Loads symbol n; true when it is active and its layer is on.
bool shown_symbol(int32_t n) {
  int32_t number = n;
  GSTSTR(number);
  if (XJTEXT.rec.word(symbol_word::kCode) <= 0) return false;
  int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  return INQ_LAYER_ON(layer) == 1;
}

bool shown_reference(int32_t n) { return shown_symbol(n) && IS_REFSYM() == 1; }

}  // namespace

int32_t IHAS_REFSYMS(int32_t& message) {
  for (int32_t n = 1; n <= XJTEXT.highest; ++n)
    if (shown_reference(n)) return 1;
  if (message == 1 && IQ_FLAG_READING_DXF() == 0) {
    int32_t count = 1, id = kNoBlocksMessage, bell = 1;
    C_MSG(count, id, bell);
  }
  return 0;
}

void DWSYRF(int32_t& kinds, int32_t&, int32_t& count) {
  count = 0;
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    if (!shown_symbol(n)) continue;
    const int32_t kind = IS_TEXT() == 1 ? kTexts : IS_REFSYM() == 1 ? kReferences : kOtherSymbols;
    if ((kinds & kind) == 0) continue;
    int32_t number = n, size = 2;
    double x = 0.0, y = 0.0, z = 0.0;
    SYMREF(number, x, y, z);
    DRAWPT_XBOX(x, y, z, size);
    ++count;
  }
}
