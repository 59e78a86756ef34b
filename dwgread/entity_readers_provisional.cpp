// PROVISIONAL: dwgread/ stand-in: the readers of block starts, attributes, splines, hatches, dimensions, leaders, images and wipeouts replace it.
// The least each of these readers does for the entity walk: the entity
// start that every reader shares (layer, colour, line type, filter), the
// entity's item kept, nothing staged of its own. Block definitions give
// their base point and name; external-reference blocks are skipped.
#include <strings.h>

#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

namespace {

// The shared start and end of a reader; result 2 for a filtered entity,
// else the item.
int32_t plain_reader(int32_t item) {
  if (begin_entity_reader() == 2) return 2;
  check_entity_xdata();
  end_entity_reader();
  return item;
}

bool paper_space_block_name(const std::string& name) {
  return name.size() >= 12 &&
         (strncasecmp(name.c_str(), "*paper_space", 12) == 0 || strncasecmp(name.c_str(), "$paper_space", 12) == 0);
}

}  // namespace

int32_t read_block_start(int32_t&, int32_t& status) {
  status = 0;
  clear_staged_entity();
  clear_block_base();
  entity_walk.entities_fetched = 0;
  const dwgkit::Record* e = current_entity();
  const dwgkit::Block* b = current_block();
  if (entity_walk.in_paper_space_list == 0 && e != nullptr) {
    set_props_from_entity_header();
    const dwgkit::Point3 base = e->point(10);
    entity_walk.block_base[0] = base.x;
    entity_walk.block_base[1] = base.y;
    entity_walk.block_base[2] = base.z;
  }
  std::string name = b != nullptr ? b->name : (e != nullptr ? std::string(e->name()) : "");
  if (name.empty() || name[0] == ' ') {
    ctrace_printf("NULL BLOCKNAME\n");
    return 2;
  }
  if ((reader_read.merge != 0 || markup_import_active() != 0) && paper_space_block_name(name)) return 2;
  if (b != nullptr && b->is_xref()) return -4;
  return 1;
}

int32_t read_dimension(int32_t&) { return plain_reader(ITYPE_DIMENSION_BLOCK); }
int32_t dxfin_read_rtext() {
  clear_staged_text();
  return plain_reader(0);
}
int32_t read_spline_fit_polyline() { return ITYPE_BSPLINE_CURVE; }
int32_t read_hatch() { return plain_reader(ITYPE_HATCH); }
int32_t read_spline() { return plain_reader(ITYPE_SPLINE); }
int32_t read_wipeout() { return plain_reader(ITYPE_WIPEOUT); }
int32_t read_leader() { return plain_reader(0); }
int32_t read_tolerance() { return plain_reader(0); }
int32_t read_image() { return plain_reader(0); }
void discard_open_layout() {}
int32_t xref_translation_active() { return 0; }

int32_t current_block_is_dimension_block() {
  const dwgkit::Block* b = current_block();
  return b != nullptr && b->name.size() >= 2 && b->name[0] == '*' &&
                 (b->name[1] == 'D' || b->name[1] == 'd' || b->name[1] == 'T' || b->name[1] == 't')
             ? 1
             : 0;
}

int32_t entity_is_skipped(int32_t paper_flag) {
  const dwgkit::Record* e = current_entity();
  if (e != nullptr && e->entity.invisible) return 1;
  if ((reader_read.merge != 0 || markup_import_active() != 0) && paper_flag != 0) return 1;
  if (dxfin_settings.dont_trans_frozen_ents != 0) {
    const std::vector<ReaderLayer>& layers = reader_layers();
    const int32_t i = current_props.layer_index;
    if (i >= 0 && size_t(i) < layers.size() && layers[size_t(i)].frozen != 0) {
      const bool layer_zero = layers[size_t(i)].name == "0";
      if (!layer_zero || entity_walk.entities_section != 0) return 1;
    }
  }
  return 0;
}
