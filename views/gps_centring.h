#pragma once
// Following a GPS position: the link's connected and auto-centre flags, and
// the central part of the view (a fraction of its width and height) within
// which the position may move before the view is centred on it again.
#include <cstdint>

void F_GPS_STATUS(int32_t& flag);
void F_GPS_AUTOCEN(int32_t& flag);
void F_GPS_CEN_SIZE(double& size);
double gps_centring_size();
// Re-centres the view window on the followed position (x, y) once it leaves
// the central part; the scale stays.
void AUTO_PAN_CENTER(double& x, double& y);
