#pragma once
// 3-D point transforms and screen projection.
#include <cstdint>

// Screen x and y of point i.
void GETPTC(int32_t& i, double& x, double& y);
