// Test fakes of the start-up's and data files' calls owned by graphics/: each
// records its call.
#include <string>

#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {
// Lives as long as the program because located_point_text hands out a reference to it; text
// written through that reference is still there at the next call.
FixedText<256> typed_point;
}
void set_fpu_mode() { startup_hook_call("set_fpu_mode"); }
void pass_workfile_dir() { startup_hook_call("pass_workfile_dir"); }
void pass_program_dir() { startup_hook_call("pass_program_dir"); }
void openg() { startup_hook_call("openg"); }
void INITT() { startup_hook_call("INITT"); }
void read_mouse_metrics() { startup_hook_call("read_mouse_metrics"); }
void INTRF0(int32_t& mode) { startup_hook_call("INTRF0 " + std::to_string(mode)); }
void FINITT(int32_t& flag) { startup_hook_call("FINITT " + std::to_string(flag)); }
void CKF_ERR(int32_t& status, int32_t& io_status, TextRef name) {
  startup_hook_call("CKF_ERR " + std::to_string(io_status) + " " + name.str());
  // Any nonzero io_status becomes 1: 29 gives 1 and 0 gives 0. The log keeps the original number.
  status = io_status != 0 ? 1 : 0;
}
void SHOPEN_DIRECT(int32_t& channel, TextRef name, int32_t& length, int32_t& status) {
  startup_hook_call("SHOPEN_DIRECT " + std::to_string(channel) + " " + name.str() + " " + std::to_string(length));
  // Reports success without opening anything, so callers go on as if the file were there.
  status = 0;
}
TextRef located_point_text() { return typed_point.ref(); }
// A made-up rule that keeps pen and colour apart for pens other than 0: pen 5 gives 15.
int32_t pen_colour_rgb(int32_t pen) { return pen * 3; }
void get_mm_per_pixel(double& mm) { mm = 0.25; }
void set_pixel_metrics(double& mm, int32_t& border) {
  // std::to_string writes a double with six decimals, so 0.25 and border 2 are logged as
  // "set_pixel_metrics 0.250000 2".
  startup_hook_call("set_pixel_metrics " + std::to_string(mm) + " " + std::to_string(border));
}
void clear_viewport(int32_t& target) { startup_hook_call("clear_viewport " + std::to_string(target)); }
void CURACT(int32_t& flag) { startup_hook_call("CURACT " + std::to_string(flag)); }
