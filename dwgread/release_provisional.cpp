// PROVISIONAL: dwgread/ stand-in: the folder's own routines replace it.
// The reader's resources released when the graphics
// device closes; the reader keeps none yet (its own code replaces this file).
#include "graphics/upcalls.h"

void free_mtext_font_lists() {}
void free_style_lists() {}
void free_mtext_buffers() {}
void free_image_records() {}
// The reader keeps no reading flag of its own yet.
void set_reading_flag_c(int32_t&) {}
