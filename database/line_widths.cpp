/*
 * Decides whether an entity is drawn and which style and width its lines get, recording layer and
 * pen-width changes while a block display list is being recorded.
 */
#include "database/line_widths.h"

#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "geometry/half_words.h"

namespace {

void record(int32_t opcode, int32_t value) {
  if (block_list_recording() == 0) return;
  double x = value, zero = 0.0;
  PXFIL2(opcode, x, zero, zero);
}

}  // namespace

bool PENCHK(int32_t& word, int32_t& layer) {
  // list_layer remembers the last layer recorded, so a run of entities on one layer records it
  // once.
  if (block_list_recording() != 0 && layer != XJLLAY.list_layer) {
    record(360, layer);
    XJLLAY.list_layer = layer;
  }
  if (INQ_LAYER_ON(layer) != 1) return true;
  if (line_state_ref_switch() != 0) {
    int32_t thick = 0;
    JGET_HIGH(word, thick);
    if (thick == 8) return true;
  }
  return false;
}

void LINWDS(int32_t& w) {
  record(330, w);
  line_state_pen_width_index() = w;
  SETLWD();
}

void line_style_and_width(int32_t& style, int32_t& width) {
  // Held by reference, so correcting an index such as 40 to 0 also changes the shared line state.
  int32_t& index = line_state_pen_width_index();
  style = 0;
  width = 1;
  if (index == 24 && line_state_ref_switch() == 0) {
    style = 2;
  } else {
    if (index < 0 || index > 31) index = 0;
    width = line_width_of_index(index);
  }
}

void SETLWD() {
  int32_t style = 0, width = 1;
  line_style_and_width(style, width);
  LINSTY(style);
  GLINWD(width);
}
