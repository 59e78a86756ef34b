/*
 * Forms an entity id by adding a base chosen by kind to the number; points and lines share base 0,
 * unlisted kinds take kKind7IdBase.
 */
#include "views/dbase_ids.h"

#include "database/entity_ids.h"

int32_t last_dbase_id = 0;

int32_t IGET_DBASE_ID(int32_t& kind, int32_t& n) {
  int32_t base = kKind7IdBase;
  switch (kind) {
    case kPoint:
    case kLine: base = 0; break;
    case kCurve: base = kCurveIdBase; break;
    case kCircle: base = kCircleIdBase; break;
    case kSymbol: base = kSymbolIdBase; break;
    case kPlane: base = kPlaneIdBase; break;
    default: break;
  }
  last_dbase_id = base + n;
  return last_dbase_id;
}
