// The rotation word of a text from the angles of its frame.
#include <cmath>

#include "database/store_accessors.h"
#include "geometry/plane_geometry.h"
#include "import/upcalls.h"

int32_t IROT_FROM_ANGXYZ(double& a1, double& a2, double& a3) {
  constexpr double kTurned = 1e-6;
  if (std::fabs(a2) >= kTurned || std::fabs(a3) >= kTurned || std::fabs(a1) <= kTurned) return 0;
  const double radians = RADIAN(a1);
  a1 = a2 = a3 = 0.0;
  double c = std::cos(radians), s = std::sin(radians);
  int32_t word = 0;
  PCOSSI(word, c, s);
  return word;
}
