// PROVISIONAL: display/ stand-in: the display commands record their call in the
// trace until the entity display builds them (which replaces this file).
#include "display/display_commands.h"

#include "runtime/trace.h"

void set_image_display_mode(int32_t& mode) { ctrace_printf("set_image_display_mode: %d\n", mode); }
