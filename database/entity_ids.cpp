#include "database/entity_ids.h"

int32_t IEN_TYPE(int32_t& code, int32_t& n) {
  int32_t c = code;
  n = c % kKindSpan;
  return c / kKindSpan + 1;
}

int32_t entity_kind_of_id(int32_t id, int32_t& n) {
  if (id > kPlaneIdBase) {
    n = id - kPlaneIdBase;
    return kPlane;
  }
  if (id > kSymbolIdBase) {
    n = id - kSymbolIdBase;
    return kSymbol;
  }
  if (id > kCircleIdBase) {
    n = id - kCircleIdBase;
    return kCircle;
  }
  if (id > kCurveIdBase) {
    n = id - kCurveIdBase;
    return kCurve;
  }
  n = id;
  return kLine;
}
