/*
 * Gives entities begun through wdxf_begin_entity their layer, colour and line type, and appends
 * finished records to the drawing's entity lists. A writer begins a record, sets its coordinates
 * and hands it to wdxf_add_entity, which attaches the queued extended data and moves the record
 * into the slot's list. The two calls share one kept pen, so a record must be added before the
 * next one is begun. The plane helpers work out an entity's extrusion and rotation and turn its
 * points to match. A failed append marks the output as failed, while a coordinate that is not
 * finite only drops the entity.
 */
#include "dxfwrite/entity_writers.h"

#include <cmath>

#include "dwgkit/writer.h"
#include "dwgread/entity_coordinates.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/output_drawing.h"
#include "geometry/shared_constants.h"
#include "runtime/trace.h"

using dwgkit::Handle;
using dwgkit::Kind;
using dwgkit::Record;

namespace {

// The pen above 256 of the entity begun last, for its BRANNIX group; 0 none.
int32_t pen_xdata = 0;

constexpr int32_t kPointSite = 200, kSeqEndSite = 111;
constexpr int32_t kWidePolylineSite = 201, kFirstVertexSite = 202, kLastVertexSite = 203, kLineSite = 204;

bool point_is_finite(const double* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// An entity that cannot be written for its coordinates is left out, and the
// values queued for it go with it.
bool refuse_unless_finite(const char* what, const double* a, const double* b) {
  if (point_is_finite(a) && point_is_finite(b)) return false;
  ctrace_printf("%s: a coordinate is not a finite number; left out\n", what);
  clear_xdata_queue();
  return true;
}

// A wide polyline's VERTEX of that width.
void wide_vertex(const double* p, double width, int32_t layer, int32_t pen, int32_t ltype, int32_t slot, int32_t ps,
                 int32_t site) {
  Record v = wdxf_begin_entity(Kind::Vertex, layer, pen, ltype, slot);
  dwgkit::set_point(v, 10, p[0], p[1], p[2]);
  v.add_real(40, width);
  v.add_real(41, width);
  v.entity.lineweight = 0;
  v.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(v), site);
}

}  // namespace

void reset_entity_writers() { pen_xdata = 0; }

Record wdxf_begin_entity(Kind kind, int32_t layer, int32_t pen, int32_t ltype, int32_t slot) {
  if (!output.drawing) return Record{};
  // Done before the range test, so an entity in a block ends up on the block layer whatever index
  // came in.
  if (slot != kModelSlot && slot != kPaperSlot) layer = output.block_layer_index;
  pen_xdata = 0;
  if (pen > 256) {
    pen_xdata = pen;
    pen = 0;
  }
  if (layer < output.layer_index_min || layer > output.layer_index_max) {
    ctrace_printf("OUT OF RANGE (should not happen) layer_index==%d, itype==%d\n", layer, int32_t(kind));
    layer = output.block_layer_index;
  }
  Record r = dwgkit::default_record(*output.drawing, kind);
  // The index is tested again because the block layer put in above has not been through the range
  // test; without a handle the record keeps its default layer.
  if (layer >= 0 && layer <= output.layer_count && output.layer_handles[layer] != 0)
    r.entity.layer = output.layer_handles[layer];
  r.entity.colour = int16_t(wdxf_pen_colour(pen));
  if (ltype >= 0) {
    // An index past the table falls back to entry 0, and a zero handle leaves the record's default
    // line type.
    const Handle h = wdxf_ltype_handle(ltype < kLtypeHandles ? ltype : 0);
    if (h != 0) r.entity.linetype = h;
  }
  return r;
}

Handle wdxf_add_entity(int32_t slot, Record&& entity, int32_t site) {
  // Must come before the append, which takes the record over.
  wdxf_attach_xdata(entity);
  if (pen_xdata > 0) wdxf_attach_pen_xdata(entity, pen_xdata);
  // The pen group belongs to the entity begun with that pen only.
  pen_xdata = 0;
  const Handle list = slot >= 0 && slot < kEntitySlots && output.drawing ? output.slots[size_t(slot)] : 0;
  // A slot outside the table, a slot without a list and a missing drawing all end here.
  if (list == 0) {
    ctrace_printf("wdxf_add_entity: slot %d has no entity list\n", slot);
    kit_failure(site, {dwgkit::WriteError::NoSuchRecord, "no entity list"});
    output.failed = true;
    return 0;
  }
  Handle h = 0;
  const dwgkit::WriteStatus s = dwgkit::append_entity(*output.drawing, list, std::move(entity), &h);
  if (!s.ok()) {
    kit_failure(site, s);
    output.failed = true;
    return 0;
  }
  return h;
}

void wdxf_seqend(int32_t& slot, int32_t& ps) {
  if (!output.drawing) return;
  // Built without wdxf_begin_entity, so it keeps the default record's layer, colour and line type.
  Record r = dwgkit::default_record(*output.drawing, Kind::SeqEnd);
  r.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(r), kSeqEndSite);
}

void wdxf_point(double* point, int32_t& slot, int32_t& ps) {
  if (!output.drawing || refuse_unless_finite("wdxf_point", point, point)) return;
  Record r = dwgkit::default_record(*output.drawing, Kind::Point);
  dwgkit::set_point(r, 10, point[0], point[1], point[2]);
  r.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(r), kPointSite);
}

void wdxf_line(double* start, double* end, double& width, int16_t& lw, int32_t& pen, int32_t& ltype, int32_t& layer,
               int32_t& slot, int32_t& ps) {
  if (!output.drawing || refuse_unless_finite("wdxf_line", start, end)) return;
  const int32_t l = layer < 2 ? 1 : layer;
  const bool wide = export_settings.thick_lines != 0 && width >= thick_line_threshold() &&
                    (slot == kModelSlot || slot == kPaperSlot);
  if (!wide) {
    Record r = wdxf_begin_entity(Kind::Line, l, pen, ltype, slot);
    dwgkit::set_point(r, 10, start[0], start[1], start[2]);
    dwgkit::set_point(r, 11, end[0], end[1], end[2]);
    r.entity.lineweight = lw;
    r.entity.paper_space = ps != 0;
    wdxf_add_entity(slot, std::move(r), kLineSite);
    return;
  }
  // The order matters: the POLYLINE, its vertices and then SEQEND, all in the same slot. The
  // POLYLINE is added first, so the queued extended data is attached to it.
  Record poly = wdxf_begin_entity(Kind::Polyline, l, pen, ltype, slot);
  poly.add_real(40, width);
  poly.add_real(41, width);
  poly.entity.lineweight = 0;
  poly.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(poly), kWidePolylineSite);
  wide_vertex(start, width, l, pen, ltype, slot, ps, kFirstVertexSite);
  wide_vertex(end, width, l, pen, ltype, slot, ps, kLastVertexSite);
  wdxf_seqend(slot, ps);
}

EntityPlane entity_plane(const double* angles) {
  EntityPlane p;
  if (std::fabs(angles[1]) >= 1e-10 || std::fabs(angles[2]) >= 1e-10) {
    p.tilted = true;
    angles_to_extrusion(angles[0], angles[1], angles[2], p.extrusion, p.rotation, p.z_angle, p.x_angle);
  } else {
    // Angles (30, 0, 0) give a flat plane with rotation kPi / 6, about 0.524, and the extrusion
    // left at (0, 0, 1).
    p.rotation = angles[0] * kPi / 180.0;
  }
  return p;
}

void into_entity_plane(const EntityPlane& p, double* v) {
  // A flat plane leaves v as it is, so callers need not test first; a tilted one changes v in
  // place.
  if (p.tilted) rotate_direction(v, p.z_angle, p.x_angle);
}

void set_plane_extrusion(Record& r, const EntityPlane& p) {
  if (!p.tilted) return;
  r.entity.edit_rare().has_extrusion = true;
  r.entity.edit_rare().extrusion = {p.extrusion[0], p.extrusion[1], p.extrusion[2]};
}
