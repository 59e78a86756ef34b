// The view history: every view change pushes the view it leaves (GLEVEL);
// Revert to Last View swaps the current view with the previous one, so two
// reverts in a row toggle between two views. Installing a stored view sets
// the 2-D mapping with its plan rotation and the 3-D view.
#include "views/view_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/upcalls.h"
#include "display/redraw.h"
#include "geometry/plane_geometry.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "views/pick_aid_redraw.h"
#include "views/view_state.h"

XjViexBlock XJVIEX;

namespace {

constexpr int32_t kLevels = kViewHistoryLevels;
constexpr double kNoTurn = static_cast<double>(0.0001f);
constexpr int32_t kNothingToRevert = 1229;
constexpr int32_t kRecallingView = 1191;

int32_t previous_argument = 0;  // GLEVEL's argument of its previous call

// Level l (1..30) as a view, and a view into level l.
SavedView level_view(int32_t l) {
  const XjCmg2Block& h = XJCMG2;
  const int32_t i = l - 1;
  SavedView v;
  v.x0 = h.x0[i];
  v.y0 = h.y0[i];
  v.scale = h.scale[i];
  v.angle = h.angle[i];
  std::copy(h.matrix[i], h.matrix[i] + 16, v.matrix);
  v.distance = h.distance[i];
  std::copy(h.vectors[i], h.vectors[i] + 9, v.vectors);
  v.mode3d = h.mode3d[i];
  v.pair[0] = h.pair[i][0];
  v.pair[1] = h.pair[i][1];
  return v;
}

void store_level(int32_t l, const SavedView& v, bool with_pair) {
  XjCmg2Block& h = XJCMG2;
  const int32_t i = l - 1;
  h.x0[i] = v.x0;
  h.y0[i] = v.y0;
  h.scale[i] = v.scale;
  h.angle[i] = v.angle;
  std::copy(v.matrix, v.matrix + 16, h.matrix[i]);
  h.distance[i] = v.distance;
  std::copy(v.vectors, v.vectors + 9, h.vectors[i]);
  h.mode3d[i] = v.mode3d;
  if (with_pair) {
    h.pair[i][0] = v.pair[0];
    h.pair[i][1] = v.pair[1];
  }
}

SavedView current_view() {
  SavedView v;
  v.x0 = XJGSCA.X0;
  v.y0 = XJGSCA.Y0;
  v.scale = XJGSCA.SX;
  v.angle = XJGROT.ROTANG;
  std::copy(XJM11.work_matrix, XJM11.work_matrix + 16, v.matrix);
  v.distance = XJM11.work_distance;
  std::copy(XJM11.eye, XJM11.eye + 3, v.vectors);
  std::copy(XJM11.target, XJM11.target + 3, v.vectors + 3);
  std::copy(XJM11.up, XJM11.up + 3, v.vectors + 6);
  v.mode3d = XJM11.work_mode;
  v.pair[0] = XJM11.work_view_pair[0];
  v.pair[1] = XJM11.work_view_pair[1];
  return v;
}

// Installs a stored view: the 3-D view, the mapping, the clip window of the
// level and the display scale that follows the view's pixel scale.
void install(SavedView v, int32_t level) {
  PUTVI1(v.matrix, v.distance, v.vectors, v.mode3d, v.pair);
  PUTVIE(v.x0, v.y0, v.scale, v.angle);
  PUTCLI(level);
  int32_t after_zoom = -1;
  XJSSC(after_zoom, v.scale);
}

void exchange_levels(int32_t a, int32_t b) {
  const SavedView va = level_view(a), vb = level_view(b);
  store_level(a, vb, false);
  store_level(b, va, false);
}

}  // namespace

void GLEVEL(int32_t& arg) {
  const int32_t previous = previous_argument;
  previous_argument = arg;
  if (previous == -1) return;
  XjCmg2Block& h = XJCMG2;
  if (h.NLEVEL >= kLevels) {
    // Full: levels 7..30 move down to 2..25; level 1 stays.
    for (int32_t l = 7; l <= kLevels; ++l) store_level(l - 5, level_view(l), true);
    h.NLEVEL = 25;
  }
  if (h.NLEVEL < 1) h.NLEVEL = 1;
  store_level(h.NLEVEL, current_view(), true);
  if (h.overwrite != 1) ++h.NLEVEL;
}

void GREVRT(int32_t& mode, int32_t& status) {
  XjCmg2Block& h = XJCMG2;
  if (h.NLEVEL <= 1) {
    int32_t message = kNothingToRevert;
    CERRZ(message);
    status = 1;
    return;
  }
  status = 0;
  if (mode == 2) h.NLEVEL = 1;
  h.NLEVEL = std::max(h.NLEVEL, 1);
  if (mode == -1) {
    int32_t push = 0;
    GLEVEL(push);
    if (h.NLEVEL == 2) {
      // The push was suppressed: level 1 is kept in level 3 as well.
      store_level(3, level_view(1), false);
    } else {
      h.NLEVEL = std::max(h.NLEVEL - 1, 1);
      if (h.NLEVEL > 1) exchange_levels(h.NLEVEL, h.NLEVEL - 1);
    }
  }
  // A level never written (scale 0) is not installed: level 1 is.
  int32_t level = h.NLEVEL;
  if (!(level_view(level).scale > 0.0)) level = 1;
  const SavedView v = level_view(level);
  if (!(v.scale > 0.0)) {
    status = 1;
    return;
  }
  install(v, level);
}

void XJVIEW(int32_t& mode) {
  int32_t kept = IGETVP();
  int32_t message = kRecallingView;
  C_PRNTZ(message);
  int32_t status = 0;
  if (mode == -1) {
    GREVRT(mode, status);
  } else if (XJCMG2.NLEVEL > 2 && XJVIEX.slot[0].scale > 0.0) {
    int32_t push = 0;
    GLEVEL(push);
    install(XJVIEX.slot[0], 1);
  } else {
    // The saved view holds no scale until a reset writes one: back to level 1.
    int32_t first = 2;
    GREVRT(first, status);
  }
  SELVP(kept);
  if (status != 0) return;
  SELVP(kept);
  NEWHID();
  int32_t on = 1, off = 0, ask = -1;
  HOURGLASS(on);
  if (IMODE_RENDER(ask) == 1) {
    mark_shaded_data_out_of_date();
    int32_t shaded = 3;
    XJSHAD(shaded, status);
  } else {
    int32_t whole = 2;
    XJWAL_P(whole);
  }
  CHECK_HIGHLITE();
  HOURGLASS(off);
}

void PUTVIE(double& x0, double& y0, double& s, double& angle) {
  XJGSCA.X0 = x0;
  XJGSCA.Y0 = y0;
  XJGSCA.SX = XJGSCA.SY = s;
  const double a = std::fmod(angle, 360.0);
  XJGROT.ROTANG = a;
  XJGROT.IROT = std::fabs(a) > kNoTurn ? 1 : 0;
  double degrees = a;
  const double radians = RADIAN(degrees);
  double sine = std::sin(radians), cosine = std::cos(radians);
  if (std::fabs(sine) < kNoTurn) sine = 0.0;
  if (std::fabs(cosine - 1.0) < kNoTurn) cosine = 1.0;
  XJGROT.ROTSIN = sine;
  XJGROT.ROTCOS = cosine;
  CLIDEF();
}

void PUTVI1(double* matrix, double& value, double* params, int32_t& flag3d, int32_t* pair) {
  // The arguments may be the 3-D view's own fields: copy them first.
  double m[16], vectors[9];
  std::copy(matrix, matrix + 16, m);
  std::copy(params, params + 9, vectors);
  const double d = value;
  const int32_t mode = flag3d, p0 = pair[0], p1 = pair[1];
  std::copy(m, m + 16, XJM11.work_matrix);
  std::copy(m, m + 16, XJM11.work_inverse);
  XJM11.work_distance = XJM11.view_distance = d;
  std::copy(vectors, vectors + 3, XJM11.eye);
  std::copy(vectors + 3, vectors + 6, XJM11.target);
  std::copy(vectors + 6, vectors + 9, XJM11.up);
  XJM11.work_mode = mode;
  XJM11.work_view_pair[0] = XJM11.view_pair[0] = p0;
  XJM11.work_view_pair[1] = XJM11.view_pair[1] = p1;
  if (mode != 0) invert_or_keep(m, XJM11.work_inverse, "PUTVI1");
  COPYM();
}

void PUTCLI(int32_t& level) {
  if (level >= 1 && level <= kLevels) SETCLI();
}

void GROTAT(double& delta) {
  int32_t view = 1, push = 0;
  SELVP(view);
  GLEVEL(push);
  const SavedView v = current_view();
  SavedView again = v;
  PUTVI1(again.matrix, again.distance, again.vectors, again.mode3d, again.pair);
  double x0 = v.x0, y0 = v.y0, s = v.scale, angle = v.angle + delta;
  PUTVIE(x0, y0, s, angle);
}

void current_view_header(double* header) {
  const SavedView v = current_view();
  header[0] = v.scale;
  header[1] = v.x0;
  header[2] = v.y0;
  header[3] = v.angle;
  std::copy(v.matrix, v.matrix + 16, header + 4);
  header[20] = v.distance;
  header[21] = v.mode3d;
  std::copy(v.vectors, v.vectors + 9, header + 22);
}

// ---- The database clear and the 3-D view commands ------------------------------------

void reset_view_history() {
  XJVIEX = XjViexBlock{};
  const SavedView reset;
  for (int32_t l = 1; l <= kLevels; ++l) {
    SavedView v = level_view(l);
    std::copy(reset.matrix, reset.matrix + 16, v.matrix);
    std::copy(reset.vectors, reset.vectors + 9, v.vectors);
    v.distance = reset.distance;
    v.mode3d = 0;
    v.pair[0] = v.pair[1] = 0;
    store_level(l, v, true);
  }
  XJCMG2.overwrite = 0;
  previous_argument = 0;
}

void set_view_history_word(int32_t word) { XJCMG2.overwrite = word; }

void set_view_changed(int32_t flag) { XJZPAR.view_changed = flag; }
