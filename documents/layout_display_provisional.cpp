// PROVISIONAL: documents/ stand-in: the layout display is not built yet (it replaces
// this file); its flag stays as the layer reader leaves it.
#include "files/upcalls.h"

namespace {
int32_t showing_layout = 0;
}

int32_t& showing_layout_flag() { return showing_layout; }
