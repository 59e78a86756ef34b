/*
 * Answers the print queries from the fake device world and logs the calls that would change the
 * device or release print data, so a test can check their order.
 */
#include "graphics/fakes/device_fakes.h"

const PrintOutputSettings& print_output_settings() { return fake_device_world().print; }
// Read from the same record that print_output_settings returns, so the two agree.
int32_t print_end_pixels() { return fake_device_world().print.end_pixel; }
int32_t is_printer_dc_open() { return fake_device_world().printer_dc_open; }
void select_print_clip() { fake_device_call("select_print_clip"); }
void get_print_page_corners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  const std::array<int32_t, 4>& page = fake_device_world().print_page_corners;
  x1 = page[0];
  y1 = page[1];
  x2 = page[2];
  y2 = page[3];
}
void free_print_lists() { fake_device_call("free_print_lists"); }
void inq_print_abort(int32_t& flag) { flag = fake_device_world().print_abort; }
void RESTORE_DISPLAY_SCALE() { fake_device_call("RESTORE_DISPLAY_SCALE"); }
