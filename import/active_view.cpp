// The view a drawing was saved with: the active viewport's view direction,
// target and twist become the engine's 3-D view, or, for a plan view turned
// by a quarter turn, a plan rotation of the view.
#include <cmath>

#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "import/dxf_state.h"
#include "import/import_steps.h"
#include "import/tables_section.h"
#include "import/upcalls.h"

namespace {
// The eye stands this far from the target along the view direction.
constexpr double kEyeDistance = 1000.0;
// Offsets and up-vector parts below this count as a plain plan view.
constexpr double kPlanTolerance = 0.0001;
constexpr double kPlanUpY = 0.9999;

// A plan view whose up vector is an exact quarter turn: the turn in degrees,
// else 0. Exact comparisons: only a twist whose sine and cosine come out as
// exact quarter-turn values is turned this way.
int32_t quarter_turn(const double* up) {
  if (up[0] == 1.0) return 90;
  if (up[0] == -1.0) return 270;
  if (up[1] == -1.0) return 180;
  return 0;
}

// The up vector turned by the twist: in the plane x = 0 (upright) or z = 0.
void set_up(double twist, bool upright, double* up) {
  if (upright) {
    up[0] = 0.0;
    up[1] = std::sin(twist);
    up[2] = std::cos(twist);
  } else {
    up[0] = std::sin(twist);
    up[1] = std::cos(twist);
    up[2] = 0.0;
  }
}

// True when u (a unit vector) lies along the direction d.
bool along(const double* u, const double* d) {
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len == 0.0) return false;
  return std::fabs(u[0] * d[0] + u[1] * d[1] + u[2] * d[2]) / len > kPlanUpY;
}
}  // namespace

void SET_ACTIVE_VIEW(double& twist, int32_t& flag) {
  if (DXFXREFS.translating != 0 || DXF.merge != 0) return;
  if (flag == 0 && DXF.layouts_present != 0) return;
  NEWHID();
  int32_t three_d = 0;
  const double* dir = DXFVPORT.direction;
  double* eye = XJM11.eye;
  double* target = XJM11.target;
  double* up = XJM11.up;
  for (int i = 0; i < 3; ++i) {
    target[i] = DXFVPORT.target[i];
    eye[i] = target[i] + kEyeDistance * dir[i];
  }
  // The twist turns the up vector in the plane z = 0, or in the plane x = 0
  // for directions that lie mostly above that plane's normal; an up vector
  // along the view direction (a front view) would leave no screen vertical,
  // so it takes the other plane.
  bool upright_plane = dir[0] > dir[2] && dir[1] > dir[2];
  set_up(twist, upright_plane, up);
  if (along(up, dir)) set_up(twist, !upright_plane, up);
  if (std::fabs(eye[0] - target[0]) > kPlanTolerance || std::fabs(eye[1] - target[1]) > kPlanTolerance) three_d = 1;
  // Seen from below, the drawing is mirrored: not a plain plan view.
  if (eye[2] < target[2]) three_d = 1;
  if (flag != 1) {
    int32_t turn = quarter_turn(up);
    if (turn != 0) {
      up[0] = 0.0;
      up[1] = 1.0;
      up[2] = 0.0;
      int32_t on = 1, quiet = 0;
      set_zoom_fit_flag(on);
      ROTVIEW_CORE(turn, quiet);
    }
  }
  if (up[1] < kPlanUpY || std::fabs(up[0]) > kPlanTolerance) three_d = 1;
  XJM11.work_mode = three_d;
  // The standard plan view only for an untwisted one: a twisted view at the
  // origin keeps its twist in the look-at matrix.
  if (three_d == 0 && eye[0] == 0.0 && eye[1] == 0.0 && eye[2] == kEyeDistance && target[0] == 0.0 &&
      target[1] == 0.0 && target[2] == 0.0) {
    int32_t ierr = 0, plan = 4;
    SETMAT1(ierr, plan);
    return;
  }
  install_work_view();
}
