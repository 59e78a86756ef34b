#pragma once
// The size of one screen pixel in drawing units, from the display scales of
// the world/screen mapping.
#include <cstdint>

// dx = 1 / x scale, dy = 1 / y scale.
void GET_PIXEL_SIZE(double& dx, double& dy);
