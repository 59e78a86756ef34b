// Moving the whole view window without changing its scale: paging and
// nudging it with the page and arrow keys, and re-centring it on a followed
// GPS position.
#include <cmath>

#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "views/gps_centring.h"
#include "views/upcalls.h"
#include "views/view_state.h"

namespace {

double g_centring_size = 0.75;

// Shows the window x1, y1 .. x2, y2. The fit leaves no margin here, so the
// moved window keeps the scale instead of growing by the margin each time.
void show_window(double x1, double y1, double x2, double y2) {
  const int32_t kept = XJZPAR.no_margin;
  XJZPAR.no_margin = 1;
  int32_t set = 1;
  OPWIN(x1, y1, x2, y2, set);
  XJZPAR.no_margin = kept;
}

// The keys as the key wait hands them over.
constexpr int32_t kPageUp = 1, kPageDown = 2, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
// The directions: 1 the picture up (window down), 2 down, 3 left (window
// right), 4 right.
int32_t direction_of(int32_t key) {
  switch (key) {
    case kPageUp:
    case kUp: return 1;
    case kPageDown:
    case kDown: return 2;
    case kLeft: return 3;
    case kRight: return 4;
    default: return 0;
  }
}

// Under a quarter-turn plan rotation the keys move along the other axis.
int32_t turned(int32_t direction) {
  static constexpr int32_t kTurned[5] = {0, 4, 3, 1, 2};
  return kTurned[direction];
}

}  // namespace

void ZOOM_PAGE(int32_t& key) {
  int32_t direction = direction_of(key);
  if (direction == 0) return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t read = 0;
  OPWIN(x1, y1, x2, y2, read);
  float fraction = 0.9f;
  if (key != kPageUp && key != kPageDown) {
    int32_t raster = 0;
    INQ_IS_RASTER_DRAWING(raster);
    fraction = raster == 1 ? 0.1f : 0.24f;
  }
  const double dx = static_cast<double>(fraction) * (x2 - x1);
  const double dy = static_cast<double>(fraction) * (y2 - y1);
  int32_t rotation = 0;
  GET_VIEW_ROT(rotation);
  if (rotation == 90 || rotation == 270) direction = turned(direction);
  switch (direction) {
    case 1: y1 -= dy, y2 -= dy; break;
    case 2: y1 += dy, y2 += dy; break;
    case 3: x1 += dx, x2 += dx; break;
    default: x1 -= dx, x2 -= dx; break;
  }
  show_window(x1, y1, x2, y2);
}

void F_GPS_STATUS(int32_t& flag) { XJZPAR.gps_status = flag; }
void F_GPS_AUTOCEN(int32_t& flag) { XJZPAR.gps_autocen = flag; }
void F_GPS_CEN_SIZE(double& size) { g_centring_size = size; }
double gps_centring_size() { return g_centring_size; }

void AUTO_PAN_CENTER(double& x, double& y) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t read = 0;
  OPWIN(x1, y1, x2, y2, read);
  const double w = x2 - x1, h = y2 - y1;
  const double cx = x1 + w / 2.0, cy = y1 + h / 2.0;
  const double e = g_centring_size;
  if (std::fabs(cx - x) <= e * std::fabs(w) / 2.0 && std::fabs(cy - y) <= e * std::fabs(h) / 2.0) return;
  x2 = x + w / 2.0;
  x1 = x2 - w;
  y2 = y + h / 2.0;
  y1 = y2 - h;
  show_window(x1, y1, x2, y2);
}
