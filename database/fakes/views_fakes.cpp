// Fake entity ids for the database tests: the same encoding as the viewer's.
#include "database/entity_ids.h"
#include "database/upcalls.h"

int32_t IGET_DBASE_ID(int32_t& kind, int32_t& n) {
  static constexpr int32_t kBase[8] = {kKind7IdBase, 0, 0, kCurveIdBase, kCircleIdBase, kSymbolIdBase,
                                       kPlaneIdBase, kKind7IdBase};
  return (kind >= 1 && kind <= 6 ? kBase[kind] : kKind7IdBase) + n;
}
