// The engine's points and lines as POINT and LINE entities of the output
// drawing, the segments of the drawing pipeline as LINEs, and the line style
// every writer takes from the current line state.
#include <cstdint>

#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "text/line_state.h"
#include "text/line_weights.h"

namespace {

constexpr int32_t kConstruction = 24, kByLayer = 30, kByBlock = 31;
constexpr int32_t kOutputtingPoints = 2466, kOutputtingLines = 2467;
// Line-type codes: 0 continuous, 1..8 the engine's line types, 9 construction.
constexpr int32_t kLastLineType = 8, kConstructionCode = 9;

void show(int32_t id) { C_PRNTZ(id); }

// A line from p1 to p2 with the current line state, on the layer.
void write_line(double* from, double* to, int32_t layer, int32_t slot) {
  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  int32_t pen = IGET_LPEN_OUT();
  int16_t lw = int16_t(weight);
  wdxf_line(from, to, width, lw, pen, code, layer, slot, DXFOUT.in_pspace);
}

}  // namespace

int32_t IGET_LPEN_OUT() {
  // Inside a definition the reference's own pen is written by block.
  if (DXFOUT.block_mode == 1 && XJCML.pen == DXFOUT.reference_pen) return 0;
  return XJCML.pen;
}

void GET_ACAD_LINSTYLE(int32_t& code, double& width, int32_t& weight) {
  int32_t t = XJCML.thick;
  if (t < 0 || t >= kThicknessIndexes) {
    ctrace_printf("GET_ACAD_LINSTYLE: thickness index %d taken as 0\n", t);
    t = 0;
  }
  code = XJCML.ltype >= 0 && XJCML.ltype <= kLastLineType ? XJCML.ltype : 0;
  const double table = XJLWID.weight(t);
  width = table;
  if (t == kConstruction) {
    code = kConstructionCode;
    width = 0;
  }
  weight = t == kByLayer ? -1 : t == kByBlock ? -2 : int32_t(table * 100 + 0.01);
}

void DXFOUT_POINTS() {
  int32_t kind = 1, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  if (first <= last) show(kOutputtingPoints);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n;
    if (NEW_PT(number) == 0 || DXFOUT.output_points != 1) continue;
    // Points are written whatever their layer: no skip filter.
    int32_t position = 0, owner = 0;
    DXFOUT_NGAS(kind, number, position, owner);
    double xyz[3];
    GETXYZ(number, xyz);
    wdxf_point(xyz, DXFOUT.output_list, DXFOUT.in_pspace);
  }
}

void DXFOUT_LINES() {
  int32_t kind = 2, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  if (first <= last) show(kOutputtingLines);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n;
    if (NEW_LN(number) == 0) continue;
    int32_t p1 = 0, p2 = 0;
    GETLNP(number, p1, p2);
    int32_t pen_word = NSTLIN(number);
    DXFOUT_LINE(number, p1, p2, pen_word);
  }
}

void DXFOUT_LINE(int32_t& line, int32_t& p1, int32_t& p2, int32_t& pen_word) {
  int32_t layer_word = XJLLAY.layer_word;
  UN_PACK(pen_word, layer_word, XJCML.pen, XJCML.thick, XJCML.ltype);
  int32_t layer = IGETLAY(layer_word);
  if (G_SKIP_OUTPUT(layer) != 0) return;
  double from[3], to[3];
  int32_t a = p1 < 0 ? -p1 : p1, b = p2 < 0 ? -p2 : p2;
  GETXYZ(a, from);
  GETXYZ(b, to);
  int32_t kind = 2, position = 0, owner = 0;
  DXFOUT_NGAS(kind, line, position, owner);
  write_line(from, to, layer, DXFOUT.output_list);
}

void WDXFLIN(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  // Only a plane's hatching is written as lines. Any other segment the line
  // pipeline hands over while the write runs (a view drawn meanwhile) is no
  // entity of the edit file: it is dropped, not written to a list that does
  // not exist, which failed the whole save.
  if (DXFOUT.plane_hatching == 0) return;
  double from[3] = {x1, y1, z1}, to[3] = {x2, y2, z2};
  const int32_t slot = DXFOUT.output_list;
  // A plane's lines take its own pen, not the display pen the drawer maps it to.
  const int32_t display_pen = XJCML.pen;
  if (DXFOUT.plane_hatching != 0) XJCML.pen = DXFOUT.hatching_pen;
  write_line(from, to, IGETLAY(XJLLAY.layer_word), slot);
  XJCML.pen = display_pen;
}
