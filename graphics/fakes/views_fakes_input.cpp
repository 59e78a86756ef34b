#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

void MOUSE_ZOOMPAN(int32_t& code, int32_t& mode) {
  fake_input_call("zoompan " + std::to_string(code) + " " + std::to_string(mode));
}
void DRAW_IMAGES() { fake_input_call("DRAW_IMAGES"); }
