// Explode Blocks (Tools menu): every block reference becomes the entities it
// draws; the drawing then differs from its stored sub-drawing and has changes
// to save.
#include "database/interactive_state.h"
#include "display/block_explode.h"
#include "display/upcalls.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "import/upcalls.h"
#include "runtime/trace.h"

void EXPLODE_BLOCKS() {
  ctrace_printf("EXPLODE_BLOCKS\n");
  int32_t mode = 1, kind = 2, result = 0;
  EXPLODE_BLOCKS0(mode, kind, result);
}

void EXPLODE_BLOCKS0(int32_t& mode, int32_t& kind, int32_t& result) {
  SET_NOLOCK();
  REFSYM_EXPLODE(mode, kind, result);
  LOCKOF();
  session_list.subdrawing_stale = 1;
  FLAG_MARKUPS_NEED_SAVE();
}
