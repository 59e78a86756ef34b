// PROVISIONAL: documents/ stand-in: the document commands of the menus record their
// call in the trace until the documents layer is built (which replaces this
// file).
#include "documents/menu_commands.h"

#include "documents/frame_queries.h"

#include "runtime/trace.h"

void file_open_command(int32_t mode) {
  // A locked File > Open shows its refusal instead of the Open dialog.
  if (check_file_open_permission(1) != 0) return;
  ctrace_printf("file_open_command: %d\n", mode);
}
