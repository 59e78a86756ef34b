// The DIMENSION reader: a dimension is not rebuilt from its definition
// points; its anonymous block (the "*D" block that holds its lines, arrows
// and text) is inserted like a block reference, so the drawing shows exactly
// what was stored.
#include <cmath>

#include "dwgread/block_table.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"

StagedDimensionInsert staged_dimension;

namespace {

// Anonymous block names are kept to 31 characters.
constexpr size_t kDimensionBlockNameMax = 31;

}  // namespace

int32_t entity_plane_angles(double& rotation, double& about_x, double& about_y) {
  StagedEntity& se = staged_entity;
  if (se.ocs_active == 0) return 0;
  if (ocs_arc_to_wcs(se.extrusion, 0.0, about_x, about_y, rotation, se.z_angle, se.x_angle) == 0)
    se.ocs_active = 0;
  return 1;
}

int32_t read_dimension(int32_t& block_slot, int32_t& error) {
  error = 0;
  StagedDimensionInsert& s = staged_dimension;
  s = StagedDimensionInsert{};
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const std::string_view named = e.text(2);
  if (named.empty()) return 2;
  // The block header of the name; a name the drawing lacks inserts "*D".
  std::string name;
  dwgkit::Handle handle = 0;
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Block* block = d != nullptr ? d->block_by_name(named) : nullptr;
  if (block != nullptr && block->record != dwgkit::kNone) {
    name = std::string(named.substr(0, kDimensionBlockNameMax));
    handle = d->at(block->record).handle;
  }

  const dwgkit::Point3 at = e.point(12);
  double p[3] = {at.x, at.y, at.z};
  int32_t zero = 0;
  set_entity_linetype(zero);
  set_entity_pen_from_colour(-1, inside_block_flag());

  if (name.empty()) name = "*D";
  int32_t added = 0;
  const int32_t index = find_or_add_insert_block(name, handle, error, added);
  if (index < 0) return 2;
  if (block_table()[size_t(index)].state == kBlockEmpty) return 2;
  s.block = block_slot = index;

  if (entity_plane_angles(s.rotation, s.about_x, s.about_y) != 0) ocs_to_wcs_point(staged_entity.extrusion, p);
  // The base offset is taken off in world coordinates, as for every insert.
  for (int k = 0; k < 3; ++k) s.point[k] = p[k] - entity_walk.block_base[k];
  return ITYPE_DIMENSION_BLOCK;
}

void dxfin_get_dimension_block(double* insert, double& rotation, double& about_x, double& about_y, int32_t& layer,
                               int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& status) {
  const StagedDimensionInsert& s = staged_dimension;
  for (int k = 0; k < 3; ++k) {
    insert[k] = s.point[k];
    insert[3 + k] = 1.0;
  }
  rotation = s.rotation;
  about_x = s.about_x;
  about_y = s.about_y;
  get_entity_props(layer, pen, linetype, lineweight);
  status = 0;
}
