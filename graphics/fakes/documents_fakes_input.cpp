#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

int32_t INQ_HAS_BASE_BITMAP() { return fake_input_world().base_bitmap; }
int32_t imaging_display_mode() { return fake_input_world().display_mode; }
void load_imported_markups() { fake_input_call("load_imported_markups"); }
void on_startup_timer(int32_t view, int32_t id, int32_t repainting) {
  fake_input_call("startup timer " + std::to_string(view) + " " + std::to_string(id) + " " + std::to_string(repainting));
}
int32_t gps_auto_centring() { return fake_input_world().gps_auto_centring; }
int32_t gps_hold() { return fake_input_world().gps_hold; }
