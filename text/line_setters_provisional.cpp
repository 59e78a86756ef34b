// PROVISIONAL: text/ stand-in: the folder's own routines replace it.
// The least the line adders and the symbol deleter need of the
// line state, until the line state is built (it replaces this file): the
// current pen, line type and thickness read and set as they stand, with no
// by-layer values and no hand-over to the DXF writer.
#include "database/pen_words.h"
#include "database/upcalls.h"
#include "text/line_state.h"

void current_line_state(int32_t& pen, int32_t& ltype, int32_t& thick) {
  pen = XJCML.pen;
  ltype = XJCML.ltype;
  thick = XJCML.thick;
}

void set_current_line_state(int32_t& pen, int32_t& ltype, int32_t& thick) {
  XJCML.pen_requested = XJCML.pen = pen;
  XJCML.ltype_requested = XJCML.ltype = ltype;
  XJCML.thick_requested = XJCML.thick = thick;
}

void LINSN2(int32_t& pen_word, int32_t& layer_word) {
  int32_t pen = NNNPEN(pen_word), thick = NNNLTH(pen_word);
  int32_t ltype = static_cast<int32_t>((static_cast<uint32_t>(layer_word) >> 20) & 1023u);
  set_current_line_state(pen, ltype, thick);
}

void LINSN3(int32_t& ltype) { XJCML.ltype_requested = XJCML.ltype = ltype; }
