#pragma once
// Routines of folders above the mark-up tools that they call.
#include <cstdint>

// ---- Application frame (app/) ----

// Sets the check mark of a menu item of the frame's check table (index) to on.
void check_menu_item_f(int32_t& index, int32_t& on);
