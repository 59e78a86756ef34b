// PROVISIONAL: documents/ stand-in: the documents layer's input state replaces it.
// Shift is read from the modifier that the view window's key handlers record.
#include "graphics/input_events.h"
#include "graphics/upcalls.h"

int32_t shift_key_down() { return (view_input.key_modifier & 8) != 0 ? 1 : 0; }
