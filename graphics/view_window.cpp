/*
 * Holds one shared view pointer, null until set.
 */
#include "graphics/view_window.h"

#include "runtime/upcalls.h"

namespace {
QWidget* g_view = nullptr;
}

// Stores without taking ownership; the previous widget is not deleted.
void set_view_window(QWidget* view) { g_view = view; }
QWidget* view_window() { return g_view; }
