#include "database/fakes/import_fakes_attributes.h"

#include "database/attributes.h"
#include "database/upcalls.h"

std::vector<std::string> import_fake_trace_lines;

// The key comes from the database's own attribute_name_key; a negative length is taken as 0, an
// empty name.
int32_t INIT_NGA(TextRef name, int32_t& len) { return attribute_name_key(name.prefix(len < 0 ? 0 : len)); }

void TRACE_STRING(TextRef text, int32_t& n) { import_fake_trace_lines.emplace_back(text.prefix(n)); }
