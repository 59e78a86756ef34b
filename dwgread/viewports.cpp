// Paper-space VIEWPORT entities staged for the import, with the sets of
// layers frozen in each viewport, and the walk's detour to a viewport's clip
// boundary.
#include <algorithm>
#include <cmath>
#include <new>
#include <strings.h>

#include "dwgkit/readers.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

// Each set holds zero-based indexes into the layer table, in ascending order. Callers know a set
// by its position plus one.
std::vector<std::vector<int16_t>> sets;
int32_t boundary_clipped = 0;     // the viewport is clipped by a boundary
int32_t boundary_being_read = 0;  // the walk went to the clip boundary
// Written by dxfin_viewport_seek on the way to the boundary and used on the way back; -1 means
// there is no layer to select again.
int32_t remembered_layer = -1;
// The entity to go on with after the boundary; 0 when none followed.
dwgkit::Handle remembered_next = 0;
// Set by dxfin_get_viewport once it accepts an entity; dxfin_viewport_seek depends on it to find
// the boundary.
dwgkit::Handle viewport_handle = 0;

constexpr int32_t kViewportOff = 1 << 17;   // status flags (90): the viewport is off
constexpr int32_t kBoundaryClip = 1 << 16;  // status flags (90): clipped by a boundary

// Removes rounding noise from a direction: 0.0000004 becomes exactly 0, while 0.00001 stays as it
// is.
double snapped(double v) { return std::fabs(v) < 0.000001 ? 0.0 : v; }

// Record indexes of the clip boundaries of the current list's viewports.
std::vector<uint32_t> clip_boundaries;

}  // namespace

// Covers the entities from "from" up to but not including "to", cut off at the end of the block.
// The earlier list is dropped first, so it is empty when there is no drawing or no block.
void collect_clip_boundaries(const dwgkit::Block* block, size_t from, size_t to) {
  clip_boundaries.clear();
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || block == nullptr) return;
  for (size_t i = from; i < to && i < block->entities.size(); ++i) {
    const dwgkit::Record& r = d->at(block->entities[i]);
    if (r.skip || r.kind != dwgkit::Kind::Viewport) continue;
    // Only a viewport that the import frames builds its boundary: one that
    // is on and is not the sheet's own. Any other keeps the boundary in its
    // place, so that nothing is lost.
    if ((int32_t(r.integer(90)) & kBoundaryClip) == 0 || r.integer(69) == 1 || r.integer(68) == 0) continue;
    const dwgkit::Handle h = r.handle_at(340);
    // A viewport whose boundary handle is 0 or matches no record adds nothing, so kNone never
    // enters the list.
    const uint32_t at = h != 0 ? d->index_of(h) : dwgkit::kNone;
    if (at != dwgkit::kNone) clip_boundaries.push_back(at);
  }
  // built_with_its_viewport uses a binary search, which needs this order.
  std::sort(clip_boundaries.begin(), clip_boundaries.end());
}

bool list_has_clip_boundaries() { return !clip_boundaries.empty(); }

// Gives false while boundary_being_read is set: the walk has then gone to the boundary on purpose,
// and the entity must not be held back.
bool built_with_its_viewport(const dwgkit::Record& entity) {
  if (clip_boundaries.empty() || boundary_being_read != 0) return false;
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return false;
  const uint32_t at = d->index_of(entity.handle);
  return std::binary_search(clip_boundaries.begin(), clip_boundaries.end(), at);
}

const std::vector<std::vector<int16_t>>& frozen_layer_sets() { return sets; }

// Swapping with an empty vector also gives up the storage, which clear() need not do.
void free_frozen_layer_sets() { std::vector<std::vector<int16_t>>().swap(sets); }

// Starts each viewport from the layers frozen in the whole drawing and drops the marks of the
// viewport before it.
int32_t reset_vport_frozen_marks() {
  int32_t n = 0;
  for (ReaderLayer& l : reader_layers()) {
    l.viewport_frozen = l.frozen != 0 ? 1 : 0;
    n += l.viewport_frozen;
  }
  return n;
}

// Returns 1 only when this call froze the layer; a layer already marked or not found gives 0. The
// caller's sum therefore counts new marks, even if a viewport names a layer twice.
int32_t mark_layer_frozen_in_vport(dwgkit::Handle handle, const std::string& name, int32_t by_name) {
  for (ReaderLayer& l : reader_layers()) {
    const bool match = by_name != 0 ? strcasecmp(l.name.c_str(), name.c_str()) == 0 : l.handle == handle;
    if (!match) continue;
    if (l.viewport_frozen != 0) return 0;
    l.viewport_frozen = 1;
    return 1;
  }
  return 0;
}

int32_t count_vport_frozen_layers() {
  int32_t n = 0;
  for (const ReaderLayer& l : reader_layers()) n += l.viewport_frozen != 0 ? 1 : 0;
  return n;
}

std::vector<int16_t> list_vport_frozen_layers() {
  std::vector<int16_t> out;
  const std::vector<ReaderLayer>& layers = reader_layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].viewport_frozen != 0) out.push_back(int16_t(i));
  return out;
}

// Returns the one-based number of the set equal to the current marks, adding it if it is new. With
// sets {1,4} and {2}, marks on 4 and 1 give 1, and a mark on 3 alone is stored and gives 3.
// Running out of memory gives -1.
int32_t frozen_layer_set_index() {
  // The marked layers come in table order, so equal sets compare equal
  // whatever order the viewports named them in.
  const std::vector<int16_t> members = list_vport_frozen_layers();
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i] == members) return int32_t(i) + 1;
  try {
    sets.push_back(members);
  } catch (const std::bad_alloc&) {
    ctrace_printf("E0 frozen_layer_set_index :\n");
    return -1;
  }
  return int32_t(sets.size());
}

// Set and member count from 1, but the layer number returned counts from 0. For a first set {1,4},
// set 1 and member 2 give number 4, with that layer's name in string slot 1. Out of range, the
// number is -1 and the slot is empty.
void get_vport_frozen_layer(int32_t& set, int32_t& member, int32_t& number) {
  number = -1;
  put_cstring(1, "");
  if (set < 1 || size_t(set) > sets.size()) return;
  const std::vector<int16_t>& s = sets[size_t(set) - 1];
  if (member < 1 || size_t(member) > s.size()) return;
  number = s[size_t(member) - 1];
  const std::vector<ReaderLayer>& layers = reader_layers();
  if (number >= 0 && size_t(number) < layers.size()) put_cstring(1, layers[size_t(number)].name.c_str());
}

// A result of 0 means the viewport was read. A result of 2 means the current entity is no viewport
// or lies in no list read here; centre, sizes, status and id are then left as the caller had them.
void dxfin_get_viewport(double* centre, double& width, double& height, double* view_centre, double& view_height,
                        int32_t& id, double* view_direction, int32_t& status, double& twist, int32_t& frozen_count,
                        int32_t& frozen_set, double* view_target, int32_t& result) {
  clear_staged_entity();
  // Must come before the viewport's own layers are marked, so that "newly" below counts only those
  // not already frozen in the drawing.
  reset_vport_frozen_marks();
  frozen_set = -1;
  frozen_count = 0;
  view_centre[0] = view_centre[1] = 0;
  boundary_clipped = 0;
  set_props_from_entity_header();
  const dwgkit::Record* e = current_entity();
  const dwgkit::Drawing* d = reader_drawing();
  const bool model_list = entity_walk.entities_section != 0;
  const bool paper = entity_walk.in_paper_space_list != 0 || layout_read.in_paper_block != 0 ||
                     (e != nullptr && e->entity.paper_space);
  if (e == nullptr || d == nullptr || e->kind != dwgkit::Kind::Viewport || (!model_list && !paper)) {
    result = 2;
    return;
  }
  viewport_handle = e->handle;
  put_point3(centre, e->point(10));
  width = e->real(40);
  height = e->real(41);
  put_point3(view_target, e->point(17));
  const dwgkit::Point3 dir = e->point(16);
  view_direction[0] = snapped(dir.x);
  view_direction[1] = snapped(dir.y);
  view_direction[2] = snapped(dir.z);
  twist = e->real(51);
  view_height = e->real(45);
  const dwgkit::Point3 vc = e->point(12);
  view_centre[0] = vc.x;
  view_centre[1] = vc.y;
  status = int32_t(e->integer(68));
  id = int32_t(e->integer(69));
  const int32_t flags = int32_t(e->integer(90));
  if (!model_list) {
    // In a paper-space list, a status of 0 without the off flag is replaced by 10, so the caller
    // does not take the viewport for one that is off.
    if (status == 0 && (flags & kViewportOff) == 0) status = 10;
    // The counter restarts at the first viewport and moves on even when the file gives an id, so a
    // third viewport without an id gets 3.
    if (layout_read.first_viewport != 0) layout_read.viewport_counter = 0;
    ++layout_read.viewport_counter;
    if (id == 0) id = layout_read.viewport_counter;
  }
  int32_t newly = 0;
  for (dwgkit::Handle h : dwgkit::frozen_layers(*d, *e)) newly += mark_layer_frozen_in_vport(h, "", 0);
  boundary_clipped = (flags & kBoundaryClip) != 0 ? 1 : 0;
  const int32_t count = count_vport_frozen_layers();
  // Only a viewport that freezes something itself gets a set, but the set then holds all marked
  // layers: two frozen in the drawing and one here give a count of 3. Otherwise the set stays -1
  // and the count 0.
  if (newly > 0) {
    frozen_set = frozen_layer_set_index();
    frozen_count = count;
  }
  set_entity_pen_from_colour(-1, inside_block_flag());
  set_entity_linetype_from_entity(staged_entity.linetype);
  layout_read.first_viewport = 0;
  result = 0;
}

// Call after dxfin_get_viewport, which sets boundary_clipped. In the flags, 1 means the layer is
// off and 2 that a boundary clips the viewport.
void dxfin_get_viewport_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& flags) {
  get_entity_props(layer, pen, linetype, lineweight);
  flags = 0;
  if (current_props.layer_index >= 0 && layer_is_on(current_props.layer_index + 1) == 0) flags += 1;
  if (boundary_clipped != 0) flags += 2;
}

// Used in pairs: mode 0 moves the walk to the clip boundary, and any other mode brings it back and
// selects the earlier layer again.
void dxfin_viewport_seek(int32_t& mode) {
  const dwgkit::Drawing* d = reader_drawing();
  if (mode == 0) {
    remembered_layer = current_props.layer_index;
    // The following entity has to be read before the seek, since the walk's place is lost once it
    // jumps to the boundary.
    const dwgkit::Record* next = read_next_entity();
    remembered_next = next != nullptr ? next->handle : 0;
    const dwgkit::Record* vp = d != nullptr ? d->find(viewport_handle) : nullptr;
    const dwgkit::Handle boundary = vp != nullptr ? vp->handle_at(340) : 0;
    if (boundary != 0 && seek_walk_entity(boundary)) entity_walk.fetch_pending = 0;
    boundary_being_read = 1;
    return;
  }
  if (remembered_layer >= 0) select_reader_layer(remembered_layer);
  // Nothing followed the viewport, so the walk returns to the viewport itself with a fetch
  // pending, to carry on from there.
  if (remembered_next == 0) {
    seek_walk_entity(viewport_handle);
    entity_walk.fetch_pending = 1;
  } else {
    entity_walk.fetch_pending = seek_walk_entity(remembered_next) ? 0 : 1;
  }
  boundary_being_read = 0;
}
