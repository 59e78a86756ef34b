// PROVISIONAL: documents/ stand-in: the layer-state files replace it.
// What the DWG/DXF import asks of the documents until they are built: the
// zoom mode as the import read it, and no layer-state files.
#include "display/upcalls.h"
#include "import/upcalls.h"
#include "runtime/trace.h"

void read_layer_states(int32_t&) {}
int32_t write_layer_states_file() { return 1; }
void write_layer_state_name() {}
