/*
 * Stands in for view and drawing state: most calls are traced or recorded, and the inquiries
 * answer from settable fields. The push and pop around a draw use the real integer stack.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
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
void SET_SCALE_LT(double& scale) {
  fake_display_services().line_type_scales.push_back(scale);
  // The scale is also really set, because HATCH reads LTSCAL to know what to restore after its
  // lines.
  XJGSCA.LTSCAL = scale;
}
int32_t shade_pass() { return fake_display_services().shade_pass; }
void write_shade_scratch_words(const int32_t* words, int32_t count) {
  // Words and reals land in the same list, in the order they were written.
  fake_display_services().shade_records.emplace_back(words, words + count);
}
void write_shade_scratch_reals(const double* values, int32_t count) {
  fake_display_services().shade_records.emplace_back(values, values + count);
}
int32_t IMAGE_ZOOM_ON() { return fake_display_services().image_zoom; }
void SET_BM_ASPECT_RATIO(double& width, double& height) {
  // Height over width, so 200 by 100 gives 0.5; a width of zero or less gives 0.
  fake_display_services().aspect_ratio = width > 0.0 ? height / width : 0.0;
}
void GET_VIEW_ROT_IMAGE(int32_t& rotation, int32_t& turn_3d) {
  rotation = fake_display_services().view_rotation;
  turn_3d = fake_display_services().view_turn_3d;
}
int32_t INQ_INLINE_ZP() { return 0; }
void VWSCALE1TO1() { ctrace_printf("VWSCALE1TO1\n"); }
