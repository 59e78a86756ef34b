// PROVISIONAL: documents/ stand-in: the mark-up edit files replace it.
// Until then a drawing with unsaved mark-ups is offered a save that asks
// Save, Discard or Cancel.
#include <string>

#include "documents/document_readers.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

void swap_out_markup_edits() { ctrace_printf("swap_out_markup_edits: no edits file yet\n"); }

// The offer to save a drawing's mark-ups when it is closed: Save (1),
// Discard (2) or Cancel (-1). Writing mark-up edit files comes with them.
void save_edits_on_close(int32_t& slot, int32_t&, int32_t&, int32_t&, int32_t& answer) {
  int32_t position = 0;
  for (int32_t p = 1; p <= session_list.hist_count; ++p)
    if (session_list.hist_slot[p] == slot) position = p;
  std::string name;
  retrieve_drawing_name(position, name);
  const int32_t button = msg_box(nullptr, "Drawing name: " + get_name_ext(name), "Save Markup Edits?",
                                 kMbYesNoCancel | kMbIconQuestion);
  answer = button == kIdYes ? 1 : button == kIdNo ? 2 : -1;
  if (answer == 1) ctrace_printf("save_edits_on_close: mark-up edit files are not written yet\n");
}
