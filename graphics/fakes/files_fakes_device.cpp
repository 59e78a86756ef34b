/*
 * Lets a test choose whether the drawing files are being updated.
 */
#include "graphics/fakes/device_fakes.h"

int32_t drawing_files_read_write() { return fake_device_world().files_read_write; }
