// PROVISIONAL: import/ stand-in: least forms of the circle-extents helpers and the
// layer mode that the native file readers use, until the drawing import is
// built (it replaces this file). Points come in the circle's own frame and
// are widened into the extents in world coordinates.
#include <cmath>

#include "database/extents.h"
#include "database/local_frames.h"
#include "files/upcalls.h"

namespace {
void widen(double* ext, double x, double y, double z) {
  CIRGLO(x, y, z);
  CHKXYM(ext, x, y, z);
}
}  // namespace

int32_t import_layer_mode() { return 0; }

void CIRCLE_EXTENTS(double& cx, double& cy, double& cz, double& r, double* ext) {
  widen(ext, cx - r, cy - r, cz);
  widen(ext, cx + r, cy - r, cz);
  widen(ext, cx + r, cy + r, cz);
  widen(ext, cx - r, cy + r, cz);
}

void ARC_EXTENTS(double& cx, double& cy, double& cz, double& sx, double& sy, double& ex, double& ey,
                 double& r, double* ext) {
  widen(ext, sx, sy, cz);
  widen(ext, ex, ey, cz);
  const double two_pi = 2.0 * M_PI;
  double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
  double sweep = std::fmod(a1 - a0 + two_pi, two_pi);
  for (int q = 0; q < 4; ++q) {
    double a = q * M_PI / 2.0;
    if (std::fmod(a - a0 + two_pi, two_pi) <= sweep) widen(ext, cx + r * std::cos(a), cy + r * std::sin(a), cz);
  }
}

void STO_ELIPS_PT_TO_EXT(double& x, double& y, double& z, double* ext) { widen(ext, x, y, z); }
