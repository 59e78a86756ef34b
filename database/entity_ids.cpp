/*
 * Splits a cell-style code: 40,000,005 gives family 3, index 5.
 */
#include "database/entity_ids.h"

int32_t IEN_TYPE(int32_t& code, int32_t& n) {
  int32_t c = code;
  n = c % kKindSpan;
  return c / kKindSpan + 1;
}
