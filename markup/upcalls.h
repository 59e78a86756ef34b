#pragma once
// Routines of folders above the mark-up tools that they call.
#include <cstdint>

#include "runtime/fixed_text.h"

// ---- Application frame (app/) ----

// Sets the check mark of a menu item of the frame's check table (index) to on.
void check_menu_item_f(int32_t& index, int32_t& on);
// The Edit Text dialog on text (256 characters) with its size and width
// factor: on OK ok 1, the edited text in out with its length, the new size
// and factor, code 1 when it holds an underline, overline or strike-through
// code.
void DB_EDITSYMBOL(TextRef text, TextRef out, int32_t& length, double& size, double& factor, int32_t& ok,
                   int32_t& code);
