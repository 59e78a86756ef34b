// PROVISIONAL: graphics/ stand-in: no view cursors or key modifiers exist until the
// view window's input is built (which replaces this file).
#include "graphics/frame_input.h"

void restore_arrow_cursor() {}
void clear_key_modifier() {}
