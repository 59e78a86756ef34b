// PROVISIONAL: import/ stand-in: the drawing import replaces it.
// No import runs yet, so its state word never says that read circles are
// being converted.
#include "display/upcalls.h"

int32_t import_state_word() { return 0; }
