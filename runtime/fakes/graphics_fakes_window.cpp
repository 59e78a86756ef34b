// Test stand-in: no drawing view window.
#include "runtime/upcalls.h"

QWidget* view_window() { return nullptr; }
