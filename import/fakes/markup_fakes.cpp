// Test fakes of the mark-up routines that the import calls.
#include <cstdio>

#include "import/fakes/upcall_fakes.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"

int32_t IHAS_MARKUP_ENTS() { return import_upcall_fakes.markup_entities; }
void STORE_USER_QA_ATTRIBS() { import_fake_call("STORE_USER_QA_ATTRIBS"); }
void set_qa_attribute_reset_flag() { import_fake_call("set_qa_attribute_reset_flag"); }
int32_t find_markup_edits() {
  import_fake_call("find_markup_edits");
  if (import_upcall_fakes.markup_edits == 1) put_cstring(9, import_upcall_fakes.edits_path.c_str());
  return import_upcall_fakes.markup_edits;
}
void UPDATE_QA_SYMS() { import_fake_call("UPDATE_QA_SYMS"); }
void FLAG_MARKUPS_NEED_SAVE() { import_fake_call("FLAG_MARKUPS_NEED_SAVE"); }
// The rotation word that the test scripted; the angles are cleared with a
// word that is not 0, as the real routine does.
int32_t IROT_FROM_ANGXYZ(double& a1, double& a2, double& a3) {
  char line[96];
  std::snprintf(line, sizeof line, "IROT_FROM_ANGXYZ %g %g %g", a1, a2, a3);
  import_fake_call(line);
  const int32_t word = import_upcall_fakes.rotation_word;
  if (word != 0) a1 = a2 = a3 = 0.0;
  return word;
}
// The viewer-block class the test scripted; the numbers noted, as
// "note_markup_block_number kind number".
void classify_viewer_block(int32_t& kind, int32_t& number) {
  import_fake_call("classify_viewer_block " + get_cstring(1));
  kind = import_upcall_fakes.viewer_block_kind;
  if (kind == 1 || kind == 2) number = import_upcall_fakes.viewer_block_number;
}
void clear_markup_block_numbers() { import_fake_call("clear_markup_block_numbers"); }
void note_markup_block_number(int32_t& kind, int32_t& number) {
  import_fake_call("note_markup_block_number " + std::to_string(kind) + " " + std::to_string(number));
}
