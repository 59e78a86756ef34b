#pragma once
// Qt's keys and wheel turns as the view window's procedure takes them; the
// frame's widget uses them too.
#include <Qt>
#include <cstdint>

// The virtual key code of a Qt key (0 for keys the handlers do not know).
int32_t virtual_key(int32_t qt_key);
// A wheel turn with the buttons and modifiers held: its key flags and delta
// go to on_mouse_wheel; returns its result.
int32_t view_wheel(int32_t delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
