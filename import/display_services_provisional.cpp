// PROVISIONAL: import/ stand-in: the import's state word (read circles turned into points and lines), its block-build flag (shared with the mark-up and QA block builds) and its layer mode replace it.
// The import keeps flags these could be answered from (the read-running and
// in-block flags of its state) but they are not tied in yet: no conversion,
// no block build and no layer mode are reported.
#include "display/upcalls.h"
#include "files/upcalls.h"

int32_t import_state_word() { return 0; }
int32_t block_build_running() { return 0; }
int32_t import_layer_mode() { return 0; }
