#pragma once
#include <cstdint>

// The coordinates of point p in the current circle frame (set up by CIRTRA);
// a z below 1e-12 in size becomes 0.
void GETPCC(int32_t& p, double& x, double& y, double& z);
