// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// The drawing view window does not exist yet; boxes it would own
// have no owner. Replaced by the device layer's view window.
#include "runtime/upcalls.h"

QWidget* view_window() { return nullptr; }
