#pragma once
// Routines that the geometry folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from geometry/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// Views and shading (views/): t = the angle at b from the direction b->a to
// the direction b->c, in [0, 2pi): 0 for the same direction, pi for opposite
// ones; counter-clockwise seen from +z for points in a plane parallel to the
// xy plane (about +y, then +x, when the normal of the two directions lies in
// the xy plane). Used by the circles through points and the local frames.
void C3ANG(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx, double& cy,
           double& cz, double& t);
