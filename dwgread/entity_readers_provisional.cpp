// PROVISIONAL: dwgread/ stand-in: the RTEXT reader replaces it.
// The least this reader does for the entity walk: the entity
// start that every reader shares (layer, colour, line type, filter), the
// entity's item kept, nothing staged of its own.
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

}  // namespace

int32_t dxfin_read_rtext() {
  clear_staged_text();
  return plain_reader(0);
}

int32_t current_block_is_dimension_block() {
  const dwgkit::Block* b = current_block();
  return b != nullptr && b->name.size() >= 2 && b->name[0] == '*' &&
                 (b->name[1] == 'D' || b->name[1] == 'd' || b->name[1] == 'T' || b->name[1] == 't')
             ? 1
             : 0;
}
