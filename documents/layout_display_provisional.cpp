// PROVISIONAL: documents/ stand-in: the flag that the layout display sets while it shows a layout replaces it.
// The layout display does not set it yet; the flag stays as the layer reader
// leaves it.
#include "files/upcalls.h"

namespace {
int32_t showing_layout = 0;
}

int32_t& showing_layout_flag() { return showing_layout; }
