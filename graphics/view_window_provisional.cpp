// PROVISIONAL: the drawing view window does not exist yet; boxes it would own
// have no owner. Replaced by the device layer's view window.
#include "runtime/upcalls.h"

QWidget* view_window() { return nullptr; }
