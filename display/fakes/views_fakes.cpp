#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"

// The drawing state is one word on the integer stack, so that a walk that
// loses its pairing shows in the stack's depth.
void PUSH_B4_DRAW() {
  int32_t word = 4711;
  ipush(word);
}
void POP_AFT_DRAW() {
  int32_t word = 0;
  ipop(word);
}
void LOCKOF() { ctrace_printf("LOCKOF\n"); }
int32_t IMAGE_ZOOM_ON() { return fake_display_services().image_zoom; }
