// PROVISIONAL: display/ stand-in: the curve drawing replaces it.
// The least the rubber band needs of the curve machinery until it is built: a
// point read into the curve frame, the curve point buffer, and every curve
// type drawn as straight segments through its points.
#include <algorithm>
#include <array>
#include <vector>

#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/store_accessors.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"

namespace {
constexpr int32_t kCurveBufferPoints = 48000;
constexpr int32_t kCurveBufferLimit = 47996;
constexpr int32_t kExceededLimit = 1114;  // "Exceeded limit : "
std::vector<std::array<double, 3>> curve_buffer;
}  // namespace

void GETPCV(int32_t& point, double& x, double& y, double& z) {
  double xyz[3] = {0.0, 0.0, 0.0};
  GETXYZ(point, xyz);
  x = xyz[0];
  y = xyz[1];
  z = xyz[2];
  if (XJLOCA.curve_in_use != 0) {
    CUVLOC(x, y, z);
    z = 0.0;
  }
}

void STOREC(int32_t& count, double& x, double& y, double& z, int32_t& overflow) {
  if (count >= kCurveBufferLimit) {
    if (overflow == 0) {
      int32_t message = kExceededLimit, limit = kCurveBufferPoints;
      CERRV(message, limit);
    }
    overflow = 1;
    return;
  }
  curve_buffer.resize(static_cast<size_t>(count));
  curve_buffer.push_back({x, y, z});
  ++count;
}

void SPLIN(int32_t& count, int32_t&, int32_t&) {
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(curve_buffer.size()));
  for (int32_t i = 0; i < n; ++i) {
    double x = curve_buffer[i][0], y = curve_buffer[i][1], z = curve_buffer[i][2];
    if (i == 0)
      MOVEA3(x, y, z);
    else
      DRAWA0(x, y, z);
  }
  int32_t normal = 0;
  LINMOD(normal);
}
