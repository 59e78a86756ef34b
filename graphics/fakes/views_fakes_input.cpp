/*
 * Logs the zoom, pan and image requests with their arguments, so a test can check which were made
 * and in what order.
 */
#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

void MOUSE_ZOOMPAN(int32_t& code, int32_t& mode) {
  fake_input_call("zoompan " + std::to_string(code) + " " + std::to_string(mode));
}
void ZOOMIN_OUT(int32_t& code) { fake_input_call("ZOOMIN_OUT " + std::to_string(code)); }
void PAN_UPDOWN(int32_t& code) { fake_input_call("PAN_UPDOWN " + std::to_string(code)); }
void DRAW_IMAGES() { fake_input_call("DRAW_IMAGES"); }
void AUTO_PAN_CENTER(double& x, double& y) {
  // The casts cut toward zero: 12.9 is logged as 12.
  fake_input_call("AUTO_PAN_CENTER " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}
