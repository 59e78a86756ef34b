// The current line state: an entity's pen word and attribute word become the
// line type, pen width and colour of the lines that follow, with by-layer and
// by-block values resolved; each change is also recorded into a block display
// list being recorded, so that a cached block replays with the same pens.
#include "text/line_state.h"

#include "database/layer_table.h"
#include "database/line_widths.h"
#include "database/pen_words.h"
#include "database/upcalls.h"
#include "graphics/block_display_list.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/packed_words.h"

XjCmlBlock XJCML;
XjNpenBlock XJNPEN;

namespace {

constexpr int32_t kByLayerPen = 4022;
constexpr int32_t kByBlockPen = 4023;
constexpr int32_t kByLayerThick = 30;
constexpr int32_t kByBlockThick = 31;

// Thickness codes in list order.
constexpr int32_t kThicknessList[12] = {10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 9, 8};

void record(int32_t opcode, double x, double y = 0.0) {
  if (block_list_recording() == 0) return;
  double z = 0.0;
  PXFIL2(opcode, x, y, z);
}

// Sets the thickness code and selects its width and device line style.
void select_thickness(int32_t thick) {
  XJCML.thick = thick;
  line_state_pen_width_index() = thick;
  SETLWD();
}

}  // namespace

int32_t& line_state_pen_width_index() { return XJCML.pen_width_index; }
int32_t line_state_ref_switch() { return XJCML.line_ref; }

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

int32_t IHARD_PEN(int32_t& pen, int32_t& attr_word) {
  int32_t resolved = pen;
  if (pen == kByLayerPen) {
    int32_t layer = IGETLAY(attr_word);
    resolved = IGET_LAYPEN(layer);
  } else if (pen == kByBlockPen) {
    resolved = XJCML.block_pen;
  }
  return resolved > 3996 ? 7 : resolved;
}

int32_t IHARD_LINETH(int32_t& thick, int32_t& attr_word) {
  if (thick == kByLayerThick) {
    int32_t layer = IGETLAY(attr_word);
    return IGET_LAYTHK(layer);
  }
  if (thick == kByBlockThick) return XJCML.block_thick;
  return thick;
}

// The thickness selects its line style and width as SETLWD does; on the
// plain view set_view_pen() sets them and the colour up in one step, as
// LINSTY, GLINWD and STLNCL would.
void LINSN2(int32_t& pen_word, int32_t& attr_word) {
  record(list_op::kPenAttributes, pen_word, attr_word);
  int32_t pen = 0, thick = 0;
  PENTH_UPK(pen_word, pen, thick);
  XJCML.ltype = IGET_LTYPE(attr_word);
  XJCML.thick = XJCML.pen_width_index = IHARD_LINETH(thick, attr_word);
  int32_t style = 0, width = 1;
  line_style_and_width(style, width);
  int32_t resolved = IHARD_PEN(pen, attr_word);
  XJCML.pen = resolved >= 0 && resolved < kPenTableSize ? XJNPEN.pens[resolved] : resolved;
  if (XJCML.highlight == 0 && set_view_pen(style, width, XJCML.pen)) return;
  LINSTY(style);
  GLINWD(width);
  STLNCL(XJCML.pen);
  if (XJCML.highlight != 0) {
    int32_t highlight = -2;
    STLNCL(highlight);
  }
}

void LINSNT2(int32_t& pen_word, int32_t& attr_word) {
  int32_t copy = pen_word;
  LINSN2(copy, attr_word);
}

void LINSN3(int32_t& ltype) {
  record(list_op::kLineType, ltype);
  XJCML.ltype = ltype;
}

void LINENQ(int32_t& mode, int32_t& ltype) {
  mode = XJCML.thick;
  ltype = XJCML.ltype;
}

void SOLIDL(int32_t& code) {
  record(list_op::kSolid, code);
  int32_t thick = XJCML.thick;
  if (code == 25) {
    if (thick != 10 && thick != 11) thick = 0;
  } else {
    thick = 10;
  }
  select_thickness(thick);
}

void LNTHIN() {
  record(list_op::kThin, 0.0);
  const int32_t thick = XJCML.thick;
  if (thick != 0 && thick != 10 && thick != 11 && thick != kConstructionLine) select_thickness(0);
}

void LINREF(int32_t& flag) {
  if (IN_REFSYM() != 0) return;
  XJCML.line_ref = print_running() != 0 && print_output_settings().draw_construction == 0 ? flag : 0;
}

void LINCU0() { XJCML.pattern_ltype = 0; }

void LINUNI(double& scale) {
  XJCML.lt_scale = scale;
  XJCML.pattern_ltype = 0;
}

void LINCON(int32_t& mode) {
  record(list_op::kContinuation, mode);
  XJCML1.continuation = mode;
}

int32_t LINCOQ() { return XJCML1.continuation; }

int32_t LINETH_TO_IDX0(int32_t& code) {
  for (int32_t i = 0; i < 12; ++i)
    if (kThicknessList[i] == code) return i;
  return 0;
}

int32_t IDX0_TO_LINETH(int32_t& pos) { return pos >= 0 && pos < 12 ? kThicknessList[pos] : 0; }

void reset_line_state() {
  const double unit = XJCML.lt_scale;
  XJCML = XjCmlBlock{};
  XJCML.lt_scale = unit;
}

void reset_pen_map() {
  for (int32_t p = 0; p < kPenTableSize; ++p) XJNPEN.pens[p] = p;
}

