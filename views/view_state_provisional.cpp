// PROVISIONAL: views/ stand-in: the shaded view replaces it. Every shading
// band draws with pen 7.
#include "graphics/upcalls.h"

int32_t IQHIDC(int32_t&) { return 7; }
