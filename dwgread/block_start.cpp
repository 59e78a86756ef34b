// The BLOCK entity at the head of a block's entity list (item 17): the
// block's base offset, properties and name, paper-space blocks turned into
// layout starts, external references handed back; and the entity filter
// that every entity reader applies.
#include <strings.h>

#include "dwgread/block_table.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

// Takes the BLOCK entity's base offset, flags and path into the shared walk and layout state,
// settles the block's name and tells the caller how to go on: 1 for a block start, -4 for an
// external reference, 2 for a blank name, an excluded paper-space block or a refusal by
// layout_block_start. The filter below judges the current entity, and needs current_props filled
// for that entity first.
int32_t read_block_start(int32_t& block_slot, int32_t& status) {
  status = 0;
  clear_staged_entity();
  clear_block_base();
  entity_walk.entities_fetched = 0;
  // Cleared before layout_block_start runs, so the merge into block_in_paper at the end sees only
  // a value set during this call.
  layout_read.in_paper_block = 0;
  current_xref_path.clear();
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* e = current_entity();
  const dwgkit::Block* b = current_block();
  if (entity_walk.in_paper_space_list == 0 && e != nullptr) {
    set_props_from_entity_header();
    layout_read.block_in_paper = e->entity.paper_space ? 1 : 0;
    const dwgkit::Point3 base = e->point(10);
    entity_walk.block_base[0] = base.x;
    entity_walk.block_base[1] = base.y;
    entity_walk.block_base[2] = base.z;
    layout_read.block_flags = b != nullptr ? b->flags : e->flags();
    if ((layout_read.block_flags & 4) != 0) current_xref_path = std::string(e->text(1));
  }
  std::string raw = b != nullptr ? b->name : (e != nullptr ? std::string(e->name()) : "");
  std::string name = strip_name_escapes(raw);
  if (name.empty() || name[0] == ' ') {
    ctrace_printf("NULL BLOCKNAME\n");
    return 2;
  }
  if ((reader_read.merge != 0 || markup_import_active() != 0) && paper_space_name(name)) return 2;
  const dwgkit::Handle handle =
      d != nullptr && b != nullptr && b->record != dwgkit::kNone ? d->at(b->record).handle : 0;
  if ((layout_read.block_flags & 4) != 0 && entity_walk.in_paper_space_list == 0) {
    add_default_ext(current_xref_path, ".dwg");
    return -4;
  }
  // The lookup may replace a name of more than 30 characters by the record's stored one, so it has
  // to run before layout_block_start receives the name.
  const int32_t index = find_block_by_handle(handle, name);
  if (layout_block_start(name, handle) == 2) return 2;
  if (index >= 0) block_slot = index;
  layout_read.block_in_paper = layout_read.block_in_paper != 0 || layout_read.in_paper_block != 0 ? 1 : 0;
  return 1;
}

int32_t entity_is_skipped(int32_t paper_flag) {
  const dwgkit::Record* e = current_entity();
  if (e != nullptr && e->entity.invisible) return 1;
  if ((reader_read.merge != 0 || markup_import_active() != 0) && paper_flag != 0) return 1;
  if (dxfin_settings.dont_trans_frozen_ents != 0) {
    const std::vector<ReaderLayer>& layers = reader_layers();
    const int32_t i = current_props.layer_index;
    // A layer index outside the table counts as not frozen, and the entity is kept.
    if (i >= 0 && size_t(i) < layers.size() && layers[size_t(i)].frozen != 0) {
      // Layer "0" inside a block definition takes the insert's layer.
      const bool layer_zero = layers[size_t(i)].name == "0";
      // With entities_section 0 an entity on a frozen layer "0" is kept; otherwise it is skipped.
      if (!layer_zero || entity_walk.entities_section != 0) return 1;
    }
  }
  return 0;
}
