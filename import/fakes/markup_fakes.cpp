// Test fakes of the mark-up routines that the import calls.
#include "import/fakes/upcall_fakes.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"

int32_t IHAS_MARKUP_ENTS() { return import_upcall_fakes.markup_entities; }
void STORE_USER_QA_ATTRIBS() { import_fake_call("STORE_USER_QA_ATTRIBS"); }
int32_t find_markup_edits() {
  import_fake_call("find_markup_edits");
  if (import_upcall_fakes.markup_edits == 1) put_cstring(9, import_upcall_fakes.edits_path.c_str());
  return import_upcall_fakes.markup_edits;
}
void UPDATE_QA_SYMS() { import_fake_call("UPDATE_QA_SYMS"); }
void FLAG_MARKUPS_NEED_SAVE() { import_fake_call("FLAG_MARKUPS_NEED_SAVE"); }
