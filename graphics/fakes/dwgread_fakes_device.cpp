#include "graphics/fakes/device_fakes.h"

void end_kit_session() { fake_device_call("end_kit_session"); }
void free_layer_states() { fake_device_call("free_layer_states"); }
void free_mtext_font_lists() { fake_device_call("free_mtext_font_lists"); }
void free_style_lists() { fake_device_call("free_style_lists"); }
void free_mtext_buffers() { fake_device_call("free_mtext_buffers"); }
void free_layer_lists() { fake_device_call("free_layer_lists"); }
void free_image_records() { fake_device_call("free_image_records"); }
void set_reading_flag_c(int32_t& flag) { fake_device_world().reading_flag = flag; }
