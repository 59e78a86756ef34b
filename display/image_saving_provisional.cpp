// PROVISIONAL: display/ stand-in: the least of image saving: switches are not
// recognised and nothing is saved (a trace line says so). Replaced when the
// entity display's image saving is built.
#include "display/image_saving.h"
#include "runtime/trace.h"

void save_image_switch(const std::string&) {}
void save_image_as(int32_t request) { ctrace_printf("save_image_as: %d (not saved)\n", request); }
void clear_bilevel_image_flag() {}
