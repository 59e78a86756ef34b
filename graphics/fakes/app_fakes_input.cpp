#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"
#include "graphics/view_window.h"

void wipe_rubber_box(int32_t mode) { fake_input_call("wipe_rubber_box " + std::to_string(mode)); }
int32_t get_command_interrupt() { return fake_input_world().command_interrupt; }
void set_pick_abort(int32_t& flag) { fake_input_world().pick_abort = flag; }
void pause_for_key() { fake_input_call("pause_for_key"); }
int32_t view_window_index() { return fake_input_world().view_index; }
// No timer is started; the test reads the request from the log, and the 1 reports success.
int32_t set_window_timer(int32_t, int32_t id, int32_t ms) {
  fake_input_call("timer " + std::to_string(id) + " " + std::to_string(ms));
  return 1;
}
int32_t kill_window_timer(int32_t, int32_t id) {
  fake_input_call("kill " + std::to_string(id));
  return 1;
}
// The frame's recorded work is the view's requests here.
int32_t run_recorded_work() { return serve_view_requests(); }
int32_t is_command_running() { return fake_input_world().command_running; }
