#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"
#include "graphics/fakes/device_fakes.h"

int32_t import_state_word() { return fake_display_services().import_state; }
int32_t import_text_style_font() { return fake_display_services().import_style_font; }
int32_t block_build_running() { return fake_display_services().block_build; }
void SET_NO_DRA_W(int32_t& flag) { fake_device_world().import_running = flag; }
