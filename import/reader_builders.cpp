#include "import/reader_builders.h"

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "import/dxf_state.h"
#include "import/line_weights.h"
#include "text/line_state.h"

namespace {
constexpr int32_t kKeep = -1, kKeepWeight = -5;
}  // namespace

void SYMBOL_SET_PROPS(int32_t& layer, int32_t& pen, int32_t& ltype, int32_t& weight) {
  int32_t n = 0, ierr = 0;
  SYMINC(ierr, n);
  if (ierr != 0) return;
  GSTSTR(n);
  CLEAR_SYM_VARS();
  if (layer != kKeep) SLINLA(layer);
  int32_t cur_pen = 0, cur_ltype = 0, cur_thick = 0;
  current_line_state(cur_pen, cur_ltype, cur_thick);
  if (pen != kKeep) cur_pen = pen;
  if (ltype != kKeep) cur_ltype = ltype;
  if (weight != kKeepWeight) cur_thick = ISET_LINETH(weight);
  set_current_line_state(cur_pen, cur_ltype, cur_thick);
  SymbolRecord& r = XJTEXT.rec;
  r.word(symbol_word::kLayer) = IPACK_LAYER_LINTYP();
  r.word(symbol_word::kPen) = IPACK_PEN_LINETH();
  PSTSTR(n);
  XJTEXT.current = n;
}

void DXFIN_LINE2(int32_t& p1, int32_t& p2, int32_t& line) {
  line = 0;
  if (p1 == p2) return;
  double xyz[6] = {};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_line(xyz, layer, pen, ltype, weight, flags);
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  int32_t pts[2] = {p1, p2}, msg = 0, draw = 0, made = 0, ierr = 0;
  ADDLN1(pts, pen, ltype, thick, msg, draw, made, ierr);
  if (ierr != 0 || made <= 0) return;
  DXF.last_kind = kLine;
  DXF.last_entity = made;
  line = made;
}
