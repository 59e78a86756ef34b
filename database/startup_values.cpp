// The drawing database's part of the engine start-up: head-cell bases,
// limits, file version, draw-order flag, date stamp and the default layer.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/layer_table.h"
#include "runtime/upcalls.h"

void set_explicit_draw_order() { DRWORDER.explicit_order = 1; }

void set_database_bases() {
  NSHIFT.curve_base = 20000000;
  NSHIFT.plane_base = 40000000;
  for (int32_t& l : XJLIMT.limit) l = kMaxPerKind;
  XJCONT.version = 748;
}

void set_drawing_date_stamp(int32_t& date) { XJCONT.date_stamp = date; }

// The default layer: the current layer name and the name last handled are
// "0"; the unpacked layer state word 0 (the clear then sets up the table).
void RDDEFT() {
  XJLAY0.current_name.assign("0");
  XJLAY0.handled_name.assign("0");
  XJLAY0.state = 0;
}
