// Asking the user for a drawing point or a line: the point prompt insists on
// a drawing point unless Shift is held; the line prompt repeats until a line
// is picked.
#include "inquiry/point_line_pick.h"

#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "runtime/engine_messages.h"
#include "views/point_locate.h"

namespace {
constexpr int32_t kLocatePoint = 1186;    // "Locate Point.  Use the SHIFT key if no Point exists at the location."
constexpr int32_t kSelectedPoint = 1196;  // "Selected Point is at:-"
constexpr int32_t kPointNotFound = 1091;  // "Point not found, or Point linked to invisible entities only"
constexpr int32_t kLineNotFound = 1088;   // "Line not found"
}  // namespace

void GSELP1(int32_t& point, double& x, double& y, double& z, int32_t& key) {
  for (;;) {
    int32_t message = kLocatePoint, start = 0;
    SEL1PS(point, x, y, z, key, message, start);
    if (key > 2 || point > 0) return;
    if (shift_key_down() != 0) return;
    float factor = 2.0f;
    GGETPT(x, y, z, point, factor);
    if (point > 0) {
      SETCUR(x, y, z);
      int32_t id = kSelectedPoint;
      C_PRT3R(id, x, y, z);
      return;
    }
    if (XJDUMY.filter == 0) show_error(kPointNotFound);
    RSETCU();
  }
}

void GSELLN(int32_t& line, int32_t& key) {
  for (;;) {
    double x = 0.0, y = 0.0, z = 0.0;
    VGTPOI(x, y, z, key);
    if (key != 1) return;
    int32_t picked = 0, mode = 0, cancel = 0;
    GGETLN(x, y, z, picked, mode, cancel);
    if (picked != 0) {
      line = picked;
      return;
    }
    show_error(kLineNotFound);
  }
}
