/*
 * Undoes what a command may leave behind, zeroing some flags directly in shared state and the rest
 * through hook calls.
 */
#include "database/interactive_state.h"

#include "database/layer_table.h"
#include "database/local_axes.h"
#include "database/upcalls.h"

void SET_NOLOCK() {
  clear_refsym_flag();
  clear_viewport_clip_flag();
  XJLAY0.append_mode = 0;
  clear_redraw_interrupt();
  inside_window_flag() = 0;
  no_clipping_flag() = 0;
  clear_print_range_switch();
  int32_t interruptible = 0;
  SET_NO_STOP(interruptible);
  IROTL0();
}
