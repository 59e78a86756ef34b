/*
 * Keeps the last rotation menu index it was given, for a test to read back.
 */
#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"

void check_rotation_menu_item(int32_t index) { fake_display_services().image_menu_mark = index; }
