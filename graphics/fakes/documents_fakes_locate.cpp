/*
 * Takes the shift key's state from the test, not the keyboard.
 */
#include "graphics/fakes/locate_fakes.h"
#include "graphics/upcalls.h"

int32_t shift_key_down() { return fake_locate_world().shift; }
