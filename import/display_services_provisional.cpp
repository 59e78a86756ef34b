// PROVISIONAL: import/ stand-in: the drawing import replaces it.
// No import runs yet, so its state word never says that read circles are
// being converted, no block definition is being built, and the layer mode
// never makes each entity read set the current layer.
#include "display/upcalls.h"
#include "files/upcalls.h"

int32_t import_state_word() { return 0; }
int32_t block_build_running() { return 0; }
int32_t import_layer_mode() { return 0; }
