// The engine's planes in the edit file. A plane with a solid fill or none
// and at most four straight edges a loop becomes SOLIDs (wipe-outs carry
// "WIPEOUT=1" or "WIPEOUT=2", a QA leader its symbol) or, without fill, a
// 3DFACE of invisible edges; a larger one, or one with arc, curve or missing
// edges, a solid-fill HATCH (a wipe-out marked as the SOLIDs are); a plane with a hatch pattern or a symbol fill the
// lines the plane drawer draws of it. No WIPEOUT entity is written.
#include <cmath>
#include <cstdint>
#include <string>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/kind_writers.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/plane_writers.h"
#include "geometry/half_words.h"
#include "graphics/kernel.h"
#include "runtime/fixed_text.h"
#include "runtime/number_text.h"
#include "runtime/string_slots.h"
#include "text/line_state.h"
#include "text/packed_words.h"

PlaneExportState plane_export;

namespace {

constexpr int32_t kPlaneKindNumber = 6;
// Fill codes: polygon fills 1 to 49, among them a wipe-out (12, or 1 in pen
// 256) and a blot-out (15); fills with a text from 1000 on. Hatch code 2 is
// the pattern whose scale is kept.
constexpr int32_t kWipeoutFill = 12, kPenWipeoutFill = 1, kWipeoutPen = 256, kBlotoutFill = 15,
                  kSymbolFills = 1000, kScaledHatch = 2, kLastPolygonFill = 49;
// Corners of one SOLID or 3DFACE: four and the closing one.
constexpr int32_t kMostCorners = 5;
// Edge flags of a 3DFACE whose four edges are invisible.
constexpr int32_t kInvisibleEdges = 15;

int32_t plane_head_cell(int32_t plane) { return NSHIFT.plane_base + plane; }

// The next word of a list from the cell; 0 at its end and after it.
int32_t next_plane_word(int32_t& cell) {
  if (cell == 0) return 0;
  int32_t word = 0, next = 0;
  LPTBRK(cell, word, next);
  cell = word == 0 ? 0 : next;
  return word;
}

// The corners of the loop from the cell: its distinct points in order, a
// point repeating the previous one (or within 1e-8 of it) passed over; the
// walk ends where the first corner's number comes back or the list ends.
int32_t plane_corners(int32_t& cell, double (&corners)[kMostCorners][3]) {
  int32_t count = 0, first = 0, previous = 0;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    int32_t word = next_plane_word(cell);
    const bool at_end = word == 0;
    if (at_end) word = first;
    if (word == 0) break;
    int32_t v = word < 0 ? -word : word;
    if (first != 0 && v == first) break;
    if (previous != 0 && (v == previous || IS_DOUBLE_POINT(v, previous) == 1)) {
      if (at_end) break;
      continue;
    }
    if (count < kMostCorners) {
      GETXYZ(v, corners[count]);
      ++count;
    }
    if (first == 0) first = v;
    previous = v;
  }
  return count;
}

// The layer of the plane record in the buffer.
int32_t buffer_plane_layer() { return IGETLAY(XJPLAN.rec.word(plane_word::kLayer)); }

// True when the list holds a marked vertex (a negative word, which also
// every curve, gap and skip descriptor is): such a loop is written by the
// boundary walks, never corner by corner.
bool list_has_marked_vertex(int32_t plane) {
  int32_t cell = plane_head_cell(plane);
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    const int32_t word = next_plane_word(cell);
    if (word == 0) return false;
    if (word < 0) return true;
  }
  return false;
}

}  // namespace

int16_t plane_lineweight() {
  int32_t code = 0, weight = 0;
  double width = 0;
  GET_ACAD_LINSTYLE(code, width, weight);
  return int16_t(weight);
}

void DXFOUT_PLANES() {
  int32_t kind = kPlaneKindNumber, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  for (int32_t p = first; p <= last; ++p) {
    int32_t n = p;
    if (NEW_PL(n) <= 0) continue;
    GSTPLA(n);
    const PlaneRecord& r = XJPLAN.rec;
    // A removed plane, or one deleted (its pen made negative).
    int32_t pen_word = r.word(plane_word::kPen), layer_word = r.word(plane_word::kLayer);
    if (pen_word < 0) continue;
    UN_PACK(pen_word, layer_word, XJCML.pen, XJCML.thick, XJCML.ltype);
    int32_t layer = IGETLAY(layer_word);
    if (G_SKIP_OUTPUT(layer) != 0) continue;
    // A list that begins with a marked vertex is walked too (that vertex's
    // edge left out), not dropped.
    int32_t cell = plane_head_cell(n);
    if (next_plane_word(cell) == 0) continue;
    int32_t fill_word = r.word(plane_word::kFill), fill = 0, hatch = 0;
    BREAKF(fill_word, fill, hatch);
    // A plane of a polygon fill shows that fill whatever its hatch code: it is
    // written as the solid fill the drawer would draw without a line.
    const bool polygon_fill = fill >= 1 && fill <= kLastPolygonFill;
    if ((hatch == 0 && fill < kSymbolFills) || polygon_fill) {
      if (fill == kWipeoutFill || (fill == kPenWipeoutFill && XJCML.pen == kWipeoutPen))
        plane_export.wipeout = 1;
      else if (fill == kBlotoutFill)
        plane_export.wipeout = 2;
      else if (polygon_fill && fill != kPenWipeoutFill)
        plane_export.kept_fill = fill;
      DXFOUT_SOLID_HATCH(n);
      plane_export.wipeout = 0;
      plane_export.kept_fill = 0;
    } else if (fill == 0 && hatch == kScaledHatch) {
      plane_export.hatch_scale = 1;
      DXFOUT_SOLID_HATCH(n);
      plane_export.hatch_scale = 0;
    } else {
      DXFOUT_PLANE_WITH_HATCHING(n);
    }
  }
}

void DXFOUT_SOLID_HATCH(int32_t& plane) {
  int32_t walks = 0, most = 0;
  COUNT_BOUNDARY_PATHS(plane, walks, most);
  if (walks == 0) return;
  GSTPLA(plane);
  int32_t fill_word = XJPLAN.rec.word(plane_word::kFill), fill = 0, hatch = 0;
  BREAKF(fill_word, fill, hatch);
  // A loop with an arc, a curve or a missing edge is no polygon of corners.
  if (most > 4 || list_has_marked_vertex(plane))
    DXFOUT_SOLID_HATCH_PARTS(plane);
  else if (fill != 0)
    DXFOUT_SOLIDS(plane);
  else
    DXFOUT_3DFACES(plane);
}

void DXFOUT_SOLIDS(int32_t& plane) {
  int32_t owner = 0;
  if (INQ_IS_QA_LEADER(plane, owner) != 1) owner = 0;
  GSTPLA(plane);
  int32_t cell = plane_head_cell(plane);
  for (int32_t steps = max_list_steps(); steps > 0 && cell != 0; --steps) {
    int32_t curves = 0, arcs = 0;
    if (ICOUNT_EDGES_THIS_LOOP(cell, curves, arcs) < 1) break;
    int32_t count = 0;
    DXFOUT_SOLID(plane, owner, cell, count);
  }
}

void DXFOUT_SOLID(int32_t& plane, int32_t& owner, int32_t& cell, int32_t& count) {
  double corners[kMostCorners][3] = {};
  count = plane_corners(cell, corners);
  if (count < 3) return;
  // A SOLID holds four corners.
  int32_t corner_count = count > 4 ? 4 : count;
  int32_t position = 0;
  if (owner > 0) {
    put_cstring(1, ("ID_OWNER=" + std::to_string(owner)).c_str());
    int32_t binary = kXdataBinary;
    wdxf_add_xdata(position, binary);
    ++position;
  } else if (plane_export.wipeout == 1 || plane_export.wipeout == 2) {
    put_cstring(1, plane_export.wipeout == 1 ? "WIPEOUT=1" : "WIPEOUT=2");
    int32_t plain = kXdataString;
    wdxf_add_xdata(position, plain);
    ++position;
  } else if (plane_export.kept_fill != 0) {
    put_cstring(1, ("FILL=" + std::to_string(plane_export.kept_fill)).c_str());
    int32_t plain = kXdataString;
    wdxf_add_xdata(position, plain);
    ++position;
  }
  int32_t kind = kPlaneKindNumber;
  DXFOUT_PAGENUM_XDATA(kind, plane, position);
  GSTPLA(plane);
  int32_t pen = IGET_LPEN_OUT(), layer = buffer_plane_layer();
  int16_t lw = plane_lineweight();
  wdxf_solid(&corners[0][0], corner_count, lw, pen, XJCML.ltype, layer, DXFOUT.output_list, DXFOUT.in_pspace);
}

void DXFOUT_3DFACES(int32_t& plane) {
  double corners[kMostCorners][3] = {};
  int32_t cell = plane_head_cell(plane);
  int32_t count = plane_corners(cell, corners);
  if (count < 3) return;
  if (count > 4) count = 4;
  int32_t position = 0;
  if (plane_export.hatch_scale == 1) {
    DXFOUT_HATSCA_XDATA(position);
    position = 1;
  }
  int32_t kind = kPlaneKindNumber, none = 0;
  DXFOUT_NGAS(kind, plane, position, none);
  GSTPLA(plane);
  int32_t edges = kInvisibleEdges, pen = IGET_LPEN_OUT(), layer = buffer_plane_layer();
  int16_t lw = plane_lineweight();
  wdxf_3dface(&corners[0][0], count, edges, lw, pen, XJCML.ltype, layer, DXFOUT.output_list, DXFOUT.in_pspace);
}

void DXFOUT_PLANE_WITH_HATCHING(int32_t& plane) {
  int32_t solid_lines = 0;
  LINMOD(solid_lines);
  DXFOUT.plane_hatching = 1;
  DXFOUT.hatching_pen = XJCML.pen;
  // The segments the drawer hands to the line writer go on the plane's layer.
  GSTPLA(plane);
  const int32_t line_layer_word = XJLLAY.layer_word;
  XJLLAY.layer_word = XJPLAN.rec.word(plane_word::kLayer);
  int32_t raster = 2, colour = 0, error = 0, fill = 0;
  XJWP1(plane, raster, colour, error, fill);
  XJLLAY.layer_word = line_layer_word;
  DXFOUT.plane_hatching = 0;
  int32_t back = -99;
  LINMOD(back);
}

void DXFOUT_HATSCA_XDATA(int32_t& position) {
  if (DXFOUT.block_mode == 1) return;
  double scale = XJPLAN.rec.dbl(plane_word::kPatternScale);
  FixedText<256> text;
  int32_t length = 0;
  REASTR(scale, text, length);
  put_cstring(1, ("M_HATSCA=" + std::string(text.view().substr(0, size_t(length > 0 ? length : 0)))).c_str());
  int32_t plain = kXdataString;
  wdxf_add_xdata(position, plain);
}
