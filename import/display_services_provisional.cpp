// PROVISIONAL: import/ stand-in: the drawing import replaces it.
// No import runs yet, so its state word never says that read circles are
// being converted, no text is measured with its font map and no block
// definition is being built.
#include "display/upcalls.h"

int32_t import_state_word() { return 0; }
int32_t import_text_style_font() { return 0; }
int32_t block_build_running() { return 0; }
