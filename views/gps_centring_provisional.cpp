// PROVISIONAL: views/ stand-in: the views layer's GPS centring replaces it; the
// size of the centring area is kept for it.
#include "views/gps_centring.h"

namespace {
double g_size = 0.75;
}

void F_GPS_CEN_SIZE(double& size) { g_size = size; }
double gps_centring_size() { return g_size; }
