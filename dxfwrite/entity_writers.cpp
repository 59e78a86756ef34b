#include "dxfwrite/entity_writers.h"

#include "dwgkit/writer.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/output_drawing.h"
#include "runtime/trace.h"

using dwgkit::Handle;
using dwgkit::Kind;
using dwgkit::Record;

namespace {

// The pen above 256 of the entity begun last, for its BRANNIX group; 0 none.
int32_t pen_xdata = 0;

constexpr int32_t kPointSite = 200, kSeqEndSite = 111;

}  // namespace

void reset_entity_writers() { pen_xdata = 0; }

Record wdxf_begin_entity(Kind kind, int32_t layer, int32_t pen, int32_t ltype, int32_t slot) {
  if (!output.drawing) return Record{};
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
  if (layer >= 0 && layer <= output.layer_count && output.layer_handles[layer] != 0)
    r.entity.layer = output.layer_handles[layer];
  r.entity.colour = int16_t(wdxf_pen_colour(pen));
  if (ltype >= 0) {
    const Handle h = wdxf_ltype_handle(ltype < kLtypeHandles ? ltype : 0);
    if (h != 0) r.entity.linetype = h;
  }
  return r;
}

Handle wdxf_add_entity(int32_t slot, Record&& entity, int32_t site) {
  wdxf_attach_xdata(entity);
  if (pen_xdata > 0) wdxf_attach_pen_xdata(entity, pen_xdata);
  // The pen group belongs to the entity begun with that pen only.
  pen_xdata = 0;
  const Handle list = slot >= 0 && slot < kEntitySlots && output.drawing ? output.slots[size_t(slot)] : 0;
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
  Record r = dwgkit::default_record(*output.drawing, Kind::SeqEnd);
  r.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(r), kSeqEndSite);
}

void wdxf_point(double* point, int32_t& slot, int32_t& ps) {
  if (!output.drawing) return;
  Record r = dwgkit::default_record(*output.drawing, Kind::Point);
  dwgkit::set_point(r, 10, point[0], point[1], point[2]);
  r.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(r), kPointSite);
}
