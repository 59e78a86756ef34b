#include "display/fakes/display_services_fakes.h"
#include "display/upcalls.h"

int32_t IQ_COLOUR() { return fake_display_services().highlight_colour; }
int32_t INQ_PLA_HAS_M_LABEL(int32_t&) { return fake_display_services().area_label; }
