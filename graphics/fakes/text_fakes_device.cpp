/*
 * Logs the release calls for the text and line type stores in order.
 */
#include "graphics/fakes/device_fakes.h"

void free_glyph_cache() { fake_device_call("free_glyph_cache"); }
void free_ttf_buffers() { fake_device_call("free_ttf_buffers"); }
void free_width_cache() { fake_device_call("free_width_cache"); }
void free_line_type_store() { fake_device_call("free_line_type_store"); }
