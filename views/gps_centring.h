#pragma once
// The area within which the GPS position may move before the view is
// centred on it again.

void F_GPS_CEN_SIZE(double& size);
double gps_centring_size();
