// The current line state as the layer table reads and sets it.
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
