#include "graphics/fakes/device_fakes.h"

void open_file_later(const std::string& path) { fake_device_call("open_file_later " + path); }
void cancel_mouse_tracking() {}
void free_check_bitmaps() { fake_device_call("free_check_bitmaps"); }
