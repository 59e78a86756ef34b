/*
 * Looks up the number of an attribute key by the first len characters of name, taking a negative
 * length as zero.
 */
#include "inquiry/attribute_keys.h"

#include "database/attributes.h"

int32_t INDEX_NGA(TextRef name, int32_t& len) { return attribute_name_index(name.prefix(len < 0 ? 0 : len)); }
