// PROVISIONAL: display/ stand-in: the display commands record their call in the
// trace until the entity display builds them (which replaces this file).
#include "display/display_commands.h"

#include "runtime/trace.h"

void set_image_display_mode(int32_t& mode) { ctrace_printf("set_image_display_mode: %d\n", mode); }
void TTF_TOGGLE() { ctrace_printf("TTF_TOGGLE\n"); }
void TTF_ON() { ctrace_printf("TTF_ON\n"); }
void TTF_OFF() { ctrace_printf("TTF_OFF\n"); }
