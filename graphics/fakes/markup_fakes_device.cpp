/*
 * Answers the markup and wipe-out frame queries from the fake device world.
 */
#include "graphics/fakes/device_fakes.h"

int32_t INQ_DRAWING_MARKUPS() { return fake_device_world().drawing_markups; }
int32_t wipeout_frames_shown() { return fake_device_world().wipeout_frames; }
