/*
 * Answers about import, pending canvas colour and block file writing from test settings.
 */
#include "graphics/fakes/device_fakes.h"

int32_t import_running() { return fake_device_world().import_running; }
int32_t canvas_colour_pending() { return fake_device_world().canvas_pending; }
int32_t writing_xref_block_file() { return fake_device_world().writing_xref; }
