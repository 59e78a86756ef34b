// The kit writer of solid-fill HATCH entities, whose boundary the engine
// hands over path by path and edge by edge, and the QA symbol blocks.
#include <cmath>
#include <optional>

#include "dwgkit/writer.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/upcalls.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/symbol_writers.h"
#include "geometry/shared_constants.h"
#include "markup/qa_blocks.h"
#include "runtime/trace.h"

using dwgkit::Kind;
using dwgkit::Record;

namespace {

constexpr int32_t kHatchSite = 3998, kBalloonLineSite1 = 4844, kBalloonLineSite2 = 4854, kRingSite = 4976;
// The slot of a block definition being written.
constexpr int32_t kSymbolBlockSlot = 2;

// The HATCH between wdxf_begin_hatch and wdxf_end_hatch.
struct OpenHatch {
  Record hatch;
  dwgkit::HatchPathBuilder paths;
  int32_t slot = 0;
};
// Empty outside a begin/end pair and when there is no output drawing; the edge and end calls then
// do nothing, so callers need not check.
std::optional<OpenHatch> open_hatch;

double hatch_degrees(double radians) { return radians * 180.0 / kPi; }

// The QA blocks' LINE: pen 0, the block layer, CONTINUOUS, line weight 0.
void symbol_block_line(double x1, double y1, double x2, double y2, int32_t site) {
  Record r = wdxf_begin_entity(Kind::Line, output.block_layer_index, 0, 0, kSymbolBlockSlot);
  dwgkit::set_point(r, 10, x1, y1, 0);
  dwgkit::set_point(r, 11, x2, y2, 0);
  r.entity.lineweight = 0;
  wdxf_add_entity(kSymbolBlockSlot, std::move(r), site);
}

}  // namespace

void wdxf_begin_hatch(int16_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps) {
  // A HATCH begun but never ended is discarded here, so its paths cannot run into the new one.
  open_hatch.reset();
  if (!output.drawing) return;
  open_hatch.emplace();
  open_hatch->slot = slot;
  // No line type: a HATCH is filled.
  Record& h = open_hatch->hatch = wdxf_begin_entity(Kind::Hatch, layer, pen, -1, slot);
  // A negative pen stands for no pen of its own: the entity takes colour 256, by layer.
  if (pen < 0) h.entity.colour = 256;
  h.entity.lineweight = lw;
  h.entity.paper_space = ps != 0;
}

// The edge count the engine announces is not used; the path holds whatever edges are added to it
// afterwards.
void wdxf_hatch_begin_path(int32_t&) {
  if (open_hatch) open_hatch->paths.begin_path(0);
}

void wdxf_hatch_line_edge(double* start, double* end) {
  if (open_hatch) open_hatch->paths.line(start[0], start[1], end[0], end[1]);
}

// The radius is taken from the start point alone, and the end point gives only its angle. With
// centre (0,0), start (2,0) and end (0,2) the arc has radius 2 and runs from 0 to 90 degrees. The
// angles come in radians and the path builder is given degrees.
void wdxf_hatch_arc_edge(double* start, double* end, double* centre, int16_t& counter_clockwise) {
  if (!open_hatch) return;
  const double radius = distance_2d(start[0], start[1], centre[0], centre[1]);
  double sx = start[0] - centre[0], sy = start[1] - centre[1], ex = end[0] - centre[0], ey = end[1] - centre[1];
  double from = 0, to = 0;
  GET_ANGLE_WITH_X_AXIS(sx, sy, from);
  GET_ANGLE_WITH_X_AXIS(ex, ey, to);
  open_hatch->paths.arc(centre[0], centre[1], radius, hatch_degrees(from), hatch_degrees(to), counter_clockwise != 0);
}

// Nothing to close: a path ends where the next one begins or where the HATCH is written.
void wdxf_hatch_end_path() {}

void wdxf_end_hatch(int32_t& paths, int32_t& slot) {
  if (!open_hatch) return;
  // The HATCH is moved out and the slot emptied before the entity is added, so no later edge call
  // can reach a finished HATCH.
  OpenHatch h = std::move(*open_hatch);
  open_hatch.reset();
  // A difference in the count is only traced; the paths really built are what is written.
  if (paths != int32_t(h.paths.path_count()))
    ctrace_printf("wdxf_end_hatch: %d paths named, %zu written\n", paths, h.paths.path_count());
  h.paths.seed(0, 0);
  h.paths.write(h.hatch);
  wdxf_add_entity(slot, std::move(h.hatch), kHatchSite);
}

// Writes the balloon symbol as a filled HATCH of two paths, then two outline lines, and ends the
// block they belong to.
void wdxf_hatch_symbol_block() {
  if (!output.drawing) return;
  // Pens give colour 0 while this is set, so the symbol takes the colour of its INSERT. It must be
  // cleared at the end, or later entities would be written by block too.
  symbol_block_mode = true;
  int32_t pen = 0, layer = output.block_layer_index, slot = kSymbolBlockSlot, ps = 0;
  int16_t by_layer = -1;
  wdxf_begin_hatch(by_layer, pen, layer, slot, ps);
  if (open_hatch) {
    dwgkit::HatchPathBuilder& b = open_hatch->paths;
    using namespace qa_block;
    // The first path is the full inner circle, 0 to 360 degrees. The second is the outer arc with
    // the pointer, its lines running from the lower base over the tip to the upper base.
    b.begin_path(0);
    b.arc(0, 0, kHoleRadius, 0, hatch_degrees(2 * kPi));
    b.begin_path(0);
    b.arc(0, 0, kOuterRadius, hatch_degrees(kArcStart), hatch_degrees(kArcEnd));
    b.line(kPointerBaseX, -kPointerBaseY, kTipX, kTipY);
    b.line(kTipX, kTipY, kPointerBaseX, kPointerBaseY);
  }
  int32_t paths = 2;
  wdxf_end_hatch(paths, slot);
  // The pointer's edges as lines, their ends to nine decimals.
  symbol_block_line(0.227993639, 0.444993147, 1.096521822, 0, kBalloonLineSite1);
  symbol_block_line(0.227993639, -0.444993147, 1.096521822, 0, kBalloonLineSite2);
  wdxf_end_block(slot);
  symbol_block_mode = false;
}

void wdxf_ring_symbol_block() {
  if (!output.drawing) return;
  symbol_block_mode = true;
  int32_t slot = kSymbolBlockSlot;
  Record r = wdxf_begin_entity(Kind::LwPolyline, output.block_layer_index, 0, 0, slot);
  // The ring is a closed polyline of two opposite vertices. A bulge of 1.0 is the tangent of a
  // quarter of 180 degrees, so each segment is a half circle; without the closed flag only one
  // half would be drawn.
  dwgkit::set_integer(r, 70, 1);
  dwgkit::set_real(r, 43, qa_block::kRingWidth);
  dwgkit::add_lwpolyline_vertex(r, qa_block::kRingRadius, 0, 1.0);
  dwgkit::add_lwpolyline_vertex(r, -qa_block::kRingRadius, 0, 1.0);
  wdxf_add_entity(slot, std::move(r), kRingSite);
  wdxf_end_block(slot);
  symbol_block_mode = false;
}
