// Fake of the point import into the current drawing: it records the file
// named in string slot 1 and whether the edition import flag was set.
#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "documents/upcalls.h"
#include "runtime/string_slots.h"

void XYZ_IMPORT(int32_t& kind, int32_t& status) {
  edition_fakes.calls.push_back("XYZ_IMPORT " + std::to_string(kind));
  edition_fakes.imported = get_cstring(1);
  edition_fakes.import_active_seen = inq_edition_import_active();
  status = edition_fakes.import_status;
}
