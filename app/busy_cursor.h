#pragma once
// The busy cursor's flag (set_busy_cursor is declared for the engine in
// runtime/upcalls.h).
#include <cstdint>

// 1 while the busy cursor is on.
int32_t busy_cursor_on();
