// PROVISIONAL: reading and setting the current line state, and LINSN2 taking
// the pen, line type and thickness straight from an entity's packed words
// (no by-layer values, no pen map), until the line-type machinery is built
// (it replaces this file).
#include "database/upcalls.h"
#include "text/line_state.h"

void get_current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness) {
  pen = XJCML.pen;
  line_type = XJCML.ltype;
  thickness = XJCML.thick;
}

void set_current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness) {
  XJCML.pen_requested = XJCML.pen = pen;
  XJCML.ltype_requested = XJCML.ltype = line_type;
  XJCML.thick_requested = XJCML.thick = thickness;
}

void LINSN2(int32_t& pen_word, int32_t& layer_word) {
  const uint32_t pen_bits = static_cast<uint32_t>(pen_word);
  const uint32_t layer_bits = static_cast<uint32_t>(layer_word);
  int32_t pen = static_cast<int32_t>(pen_bits >> 16);
  int32_t line_type = static_cast<int32_t>((layer_bits >> 20) & 1023u);
  int32_t thickness = static_cast<int32_t>(pen_bits & 0xFFFFu);
  set_current_line_state(pen, line_type, thickness);
}
