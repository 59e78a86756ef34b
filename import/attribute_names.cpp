// Attribute names registered by the import (and by the layer table for the
// mark-ups' page number).
#include <string_view>

#include "database/attributes.h"
#include "database/upcalls.h"

int32_t INIT_NGA(TextRef name, int32_t& len) {
  int32_t n = len < 0 ? 0 : len;
  return attribute_name_key(name.prefix(n));
}
