// The 3-D view state and the commands that set a view.
#include "geometry/view_matrices.h"

#include <cmath>
#include <cstring>
#include <string>

#include "geometry/matrices.h"
#include "geometry/vectors.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "runtime/int_stacks.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/fixed_text.h"

// The one shared view state. SETMAT1, SETMAT2 and MOVEMT fill eye, target, up and work_mode first
// and then call install_work_view, which derives the matrices; SETMAT0 writes the working and the
// current fields itself.
XjM11Block XJM11;
double pick_plane[4] = {0, 0, 1, 0};
int32_t cursor_style = 0;
float prev_cursor_style = 0.0f;

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Eye offsets (in units of the eye distance) of the predefined views 4..17.
struct PredefinedView {
  double offset[3];
  double up[3];
};
// Indexed by view number minus 4. Top and Bottom take their up vector along y because z is their
// line of sight, for which SETM would return the identity. Offsets are not unit vectors: with a
// distance of 10,000, view 10 puts the eye 17,320.5 from the target.
const PredefinedView kViews[14] = {
    {{0, 0, 1}, {0, 1, 0}},    // 4 Top (Plan View)
    {{0, 0, -1}, {0, -1, 0}},  // 5 Bottom
    {{-1, 0, 0}, {0, 0, 1}},   // 6 Left
    {{1, 0, 0}, {0, 0, 1}},    // 7 Right
    {{0, -1, 0}, {0, 0, 1}},   // 8 Front
    {{0, 1, 0}, {0, 0, 1}},    // 9 Back
    {{-1, -1, 1}, {0, 0, 1}},  // 10 Top Front Left
    {{1, -1, 1}, {0, 0, 1}},   // 11 Top Front Right
    {{1, 1, 1}, {0, 0, 1}},    // 12 Top Back Right
    {{-1, 1, 1}, {0, 0, 1}},   // 13 Top Back Left
    {{-1, -1, -1}, {0, 0, 1}}, // 14 Bottom Front Left
    {{1, -1, -1}, {0, 0, 1}},  // 15 Bottom Front Right
    {{1, 1, -1}, {0, 0, 1}},   // 16 Bottom Back Right
    {{-1, 1, -1}, {0, 0, 1}},  // 17 Bottom Back Left
};

// Array forms of the vector routines.
double dot3(double* a, double* b) { return DOTPRO(a[0], a[1], a[2], b[0], b[1], b[2]); }

void cross3(double* a, double* b, double* c) {
  CROSS(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
}

void unit3(double* v) { NORVEC(v[0], v[1], v[2]); }

}  // namespace

bool invert_or_keep(const double* m, double* inverse, const char* who) {
  double work[16];
  // MATINV works in place, so it gets a copy; a failed reduction then spoils only the copy, and
  // inverse is written after ierr has come back zero.
  std::memcpy(work, m, sizeof work);
  int32_t order = 4, dim = 4, ierr = 0;
  MATINV(order, work, dim, ierr);
  if (ierr != 0) {
    FixedText<48> line(std::string(who) + ": singular matrix, inverse kept");
    WRT_SI(line, ierr);
    return false;
  }
  std::memcpy(inverse, work, sizeof work);
  return true;
}

namespace {

// Maps a view-coordinate point to world with the inverse of the look-at
// matrix of the working eye, target and up.
void working_view_to_world(const double inverse[16], const double* view, double* world) {
  double x = view[0], y = view[1], z = view[2];
  DOTV4M(const_cast<double*>(inverse), x, y, z);
  world[0] = x;
  world[1] = y;
  world[2] = z;
}

}  // namespace

void SETM(double* e, double* t, double* u, double* m, double& dist) {
  double d[3] = {e[0] - t[0], e[1] - t[1], e[2] - t[2]};
  double len = std::sqrt(dot3(d, d));
  // The identity goes in first so that both early returns leave a usable matrix. It also supplies
  // the bottom row 0 0 0 1, since the code below fills only the first three rows.
  std::memcpy(m, kIdentity, sizeof kIdentity);
  dist = len > 1e-20 ? len : 1.0;
  if (len <= 1e-20) return;
  double n[3] = {-d[0] / len, -d[1] / len, -d[2] / len};
  double r[3];
  // With d running from target to eye, up x d points to the right of the screen: (0, 1, 0) and (0,
  // 0, 100) give (1, 0, 0) once scaled. Up need not be perpendicular to d, but a parallel or zero
  // up makes r zero and keeps the identity.
  cross3(u, d, r);
  double rlen = std::sqrt(dot3(r, r));
  if (rlen <= 1e-20) return;
  for (double& c : r) c /= rlen;
  double s[3];
  cross3(r, n, s);
  double te[3] = {t[0] - e[0], t[1] - e[1], t[2] - e[2]};
  double lambda = dot3(te, n);
  double alpha = dot3(te, r) / lambda;
  double beta = dot3(te, s) / lambda;
  double en = dot3(e, n);
  for (int c = 0; c < 3; ++c) {
    m[c] = r[c] + alpha * n[c];
    m[4 + c] = s[c] + beta * n[c];
    m[8 + c] = -n[c];
  }
  // The last column moves the eye to the origin. For eye (5, 6, 100) and target (5, 6, 0), n is
  // (0, 0, -1) and the column becomes -5, -6, -100, so the target lands at z = -100.
  m[3] = -dot3(e, r) - alpha * en;
  m[7] = -dot3(e, s) - beta * en;
  m[11] = en;
}

void SETMAT_VARS(double& cx, double& cy, double& cz) {
  XJM11.default_distance = 1000000.0;
  cx = cy = cz = 0.0;
  const double* ext = drawing_extents();
  double g = 0.0;
  // Even entries serve as upper limits and odd ones as lower. An upper limit of -1e15 or less
  // means there are no extents: the centre stays at the origin and the distance at 1,000,000.
  if (ext[0] > double(-1.0e15f)) {
    cx = (ext[0] + ext[1]) * 0.5;
    cy = (ext[2] + ext[3]) * 0.5;
    cz = (ext[4] + ext[5]) * 0.5;
    g = std::fmax(ext[0] - ext[1], std::fmax(ext[2] - ext[3], ext[4] - ext[5]));
  }
  if (g > 0.0) {
    // Rounds the distance to a power of ten. A largest side of 250 gives log10(2500) = 3.4,
    // truncated to 3, plus 1, so 10,000; a side of 1,000 gives 100,000. A single point has g = 0
    // and keeps the default.
    double power = std::trunc(std::log10(10.0 * g)) + 1.0;
    XJM11.default_distance = std::pow(10.0, power);
  }
}

void install_work_view() {
  SETM(XJM11.eye, XJM11.target, XJM11.up, XJM11.work_matrix, XJM11.work_distance);
  invert_or_keep(XJM11.work_matrix, XJM11.work_inverse, "install_work_view");
  COPYM();
}

void COPYM() {
  std::memcpy(XJM11.view_matrix, XJM11.work_matrix, sizeof XJM11.view_matrix);
  std::memcpy(XJM11.view_inverse, XJM11.work_inverse, sizeof XJM11.view_inverse);
  XJM11.view_distance = XJM11.work_distance;
  // While MTRAN has switched away from a non-zero mode, making a view current must not turn its
  // transform back on, so the mode is held at 0.
  XJM11.view_mode = XJM11.saved_mode != 0 ? 0 : XJM11.work_mode;
  double len = 0.0;
  NORMV(XJM11.target[0], XJM11.target[1], XJM11.target[2], XJM11.eye[0], XJM11.eye[1],
        XJM11.eye[2], XJM11.view_dir[0], XJM11.view_dir[1], XJM11.view_dir[2], len);
  COPYM0();
  // Has to follow the copies above, because the cursor matrix and its flag are computed from
  // view_matrix and view_mode.
  SET_OBL_CURSOR();
}

void COPYM0() { std::memcpy(XJM11.eye_copy, XJM11.eye, sizeof XJM11.eye_copy); }

void GETEYE(double* d, double* e) {
  std::memcpy(d, XJM11.view_dir, 3 * sizeof(double));
  std::memcpy(e, XJM11.eye_copy, 3 * sizeof(double));
}

// Sets the current fields directly instead of going through install_work_view. The matrices become
// the identity, so world coordinates pass through unchanged, whereas SETMAT1 with view 4 gets a
// shift by the eye position from SETM.
void SETMAT0() {
  double c[3];
  SETMAT_VARS(c[0], c[1], c[2]);
  NEWHID();
  XJM11.saved_mode = 0;
  pick_plane[0] = 0;
  pick_plane[1] = 0;
  pick_plane[2] = 1;
  pick_plane[3] = 0;
  XJM11.has_3d_points = 0;
  XJM11.view_mode = 0;
  XJM22.insert_on = 0;
  XJM33.local_on = 0;
  XJM11.view_pair[0] = XJM11.view_pair[1] = 0;
  XJM11.work_mode = 0;
  std::memcpy(XJM11.target, c, sizeof c);
  XJM11.up[0] = 0;
  XJM11.up[1] = 1;
  XJM11.up[2] = 0;
  XJM11.eye[0] = c[0];
  XJM11.eye[1] = c[1];
  XJM11.eye[2] = c[2] + XJM11.default_distance;
  std::memcpy(XJM11.work_matrix, kIdentity, sizeof kIdentity);
  XJM11.work_distance = XJM11.default_distance;
  XJM11.work_view_pair[0] = XJM11.work_view_pair[1] = 0;
  IROTL0();
  UNITMT(XJM22.insert_matrix);
  UNITMT(XJM22.insert_total);
  UNITMT(XJM33.local_to_global);
  UNITMT(XJM33.global_to_local);
  UNITMT(XJM11.view_matrix);
  // The inverses go with their matrices: a stale 3-D inverse would misplace
  // every position mapped back while a block display list is recorded.
  UNITMT(XJM11.view_inverse);
  UNITMT(XJM11.work_inverse);
  XJM11.view_dir[0] = 0;
  XJM11.view_dir[1] = 0;
  XJM11.view_dir[2] = 1;
  std::memcpy(XJM11.eye_copy, XJM11.eye, sizeof XJM11.eye);
  XJM11.view_distance = XJM11.default_distance;
  COPYM0();
}

void SETMAT1(int32_t& ierr, int32_t& view) {
  double c[3];
  SETMAT_VARS(c[0], c[1], c[2]);
  double dist = XJM11.default_distance;
  NEWHID();
  ierr = 0;
  XJM11.work_mode = 1;
  // A number outside 4..17 leaves the offset at zero. The eye then falls on the target, and SETM
  // answers with the identity and distance 1.0.
  double offset[3] = {0, 0, 0};
  XJM11.up[0] = 0;
  XJM11.up[1] = 0;
  XJM11.up[2] = 1;
  if (view >= 4 && view <= 17) {
    const PredefinedView& v = kViews[view - 4];
    for (int i = 0; i < 3; ++i) {
      offset[i] = v.offset[i] * dist;
      XJM11.up[i] = v.up[i];
    }
    if (view == 4) XJM11.work_mode = 0;
  }
  for (int i = 0; i < 3; ++i) {
    XJM11.eye[i] = c[i] + offset[i];
    XJM11.target[i] = c[i];
  }
  install_work_view();
}

void SETMAT2(int32_t& ierr, int32_t& status) {
  double c[3];
  SETMAT_VARS(c[0], c[1], c[2]);
  double dist = XJM11.default_distance;
  NEWHID();
  ierr = 0;
  double a = 0, b = 0, cy = 0;
  int32_t findro_err = 0;
  FINDRO(XJM11.work_matrix, a, b, cy, findro_err);
  set_rotation_dialog_matrix(XJM11.work_matrix);
  double dir[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  int32_t result = 0;
  // FINDRO's angles are reordered here so that the dialog receives them about x, y and z.
  run_rotation_dialog(b, cy, a, dir, up, result);
  int32_t shown = 0;
  restore_background(shown);
  // Leaving here keeps eye, target, up and the matrices as they were. Result -1 below selects the
  // plan view and does not touch status.
  if (result == 0) {
    ierr = 1;
    return;
  }
  XJM11.work_mode = 1;
  if (result == -1) {
    XJM11.work_mode = 0;
  } else {
    status = -2;
  }
  NORVEC(dir[0], dir[1], dir[2]);
  NORVEC(up[0], up[1], up[2]);
  for (int i = 0; i < 3; ++i) {
    XJM11.eye[i] = c[i] + dist * dir[i];
    XJM11.target[i] = c[i];
    XJM11.up[i] = up[i];
  }
  install_work_view();
}

void SETMAT3(int32_t& ierr) {
  double c[3];
  SETMAT_VARS(c[0], c[1], c[2]);
  NEWHID();
  ierr = 0;
  XJM11.arrow_step = 20.0;
  XJM11.arrow_keys_on = 1;
  int32_t message = 1322;
  C_PRNTZ(message);
  int32_t flag = 1;
  set_rotate_flag(flag);
  int32_t code = 0;
  int32_t no_wait = 0;
  // Codes below 3 keep the loop waiting. While it runs, arrow_keys_on makes MOVEMT redraw through
  // XJZOOM.
  do {
    PAUSPK(code, no_wait);
  } while (code < 3);
  flag = 0;
  set_rotate_flag(flag);
  XJM11.arrow_keys_on = 0;
  ierr = 1;
}

void MOVEMT(int32_t& code) {
  if (views_command_active() == 0) return;
  const bool turn = code == 65 || code == 67;
  const bool tilt = code == 66 || code == 68;
  // Any other code is not a view step: nothing changes.
  if (!turn && !tilt && code != 998 && code != 999) return;
  XJM11.work_mode = 1;
  double degrees = XJM11.arrow_step;
  double theta = RADIAN(degrees);
  double* eye = XJM11.eye;
  double* target = XJM11.target;
  if (turn) {
    double dir[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    unit3(dir);
    double side[3], axis[3];
    cross3(dir, XJM11.up, side);
    unit3(side);
    // The axis is the part of up perpendicular to the line of sight, so the turn keeps the eye's
    // distance. In the front view, dir (0, -1, 0) and up (0, 0, 1) give side (-1, 0, 0) and axis
    // (0, 0, 1).
    cross3(side, dir, axis);
    unit3(axis);
    double angle = code == 67 ? theta : -theta;
    double out[3];
    ROTPNT(axis[0], axis[1], axis[2], angle, target[0], target[1], target[2], eye[0], eye[1],
           eye[2], out[0], out[1], out[2]);
    std::memcpy(eye, out, sizeof out);
  } else if (tilt) {
    // The old eye turned about the screen's horizontal axis through the
    // target, in the working view's own coordinates, in the plan view too.
    double sigma = code == 66 ? 1.0 : -1.0;
    double dist = XJM11.work_distance;
    double m[16], inverse[16], view_dist = 0.0;
    // Built afresh because work_matrix may not have the eye at its origin: SETMAT0 leaves the
    // identity there while the eye stands above the drawing centre.
    SETM(eye, target, XJM11.up, m, view_dist);
    std::memcpy(inverse, kIdentity, sizeof kIdentity);
    invert_or_keep(m, inverse, "MOVEMT");
    double lift = dist * std::sin(theta);
    // The old eye is the origin and the target (0, 0, -dist). For 10,000 and 20 degrees the new
    // eye is (0, 3420.2, -603.1), still 10,000 from the target.
    double new_eye_view[3] = {0.0, sigma * lift, -dist * (1.0 - std::cos(theta))};
    double new_eye[3];
    working_view_to_world(inverse, new_eye_view, new_eye);
    // A zero step would give no new direction, so up is kept. Otherwise up is the difference of
    // two mapped points, which cancels the translation in the inverse.
    if (std::fabs(lift) > 1e-20) {
      double origin_view[3] = {0, 0, 0}, top_view[3] = {0, dist, -sigma * lift};
      double origin[3], top[3];
      working_view_to_world(inverse, origin_view, origin);
      working_view_to_world(inverse, top_view, top);
      double up[3] = {top[0] - origin[0], top[1] - origin[1], top[2] - origin[2]};
      unit3(up);
      std::memcpy(XJM11.up, up, sizeof up);
    }
    std::memcpy(eye, new_eye, sizeof new_eye);
  } else if (code == 999) {
    double limit = 20000.0 * zoom_display_scale();
    double offset[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    auto largest = [&] {
      return std::fmax(std::fabs(offset[0]), std::fmax(std::fabs(offset[1]), std::fabs(offset[2])));
    };
    // Halves at least once, then until the largest component is within the limit. The test against
    // zero ends the loop should the offset shrink to nothing first.
    do {
      for (double& o : offset) o *= 0.5;
    } while (largest() > limit && largest() > 0.0);
    for (int i = 0; i < 3; ++i) eye[i] = target[i] + offset[i];
  } else {  // 998
    for (int i = 0; i < 3; ++i) eye[i] = target[i] + 2.0 * (eye[i] - target[i]);
  }
  install_work_view();

  // The selected target is remembered because the redraw below may select target 12; the last line
  // of the function puts it back.
  int32_t remembered = IGETVP();
  set_view_changed(1);
  if (XJM11.arrow_keys_on != 0) {
    set_view_history_word(1);
    int32_t fit = -1;
    XJZOOM(fit);
    set_view_history_word(0);
  } else if (XJM11.render_on == 0) {
    int32_t target_code = 12, style = 0, whole = 4, to_view = 0;
    SELVP(target_code);
    CLRVP(target_code);
    LINSTY(style);
    XJWAL_P(whole);
    MAPALL(to_view);
    flush_drawing();
  }
  // The shaded view is rendered over whichever redraw ran, the keyboard
  // view's included.
  if (XJM11.render_on != 0) {
    int32_t mode = 5, status = 0;
    XJSHAD(mode, status);
  }
  set_view_changed(0);
  SELVP(remembered);
}

// Calls must pair up: a mode of zero or more pushes the current mode and a negative one pops it.
// Recording the call lets the display list carry the same switch.
void MTRAN(int32_t& mode) {
  if (block_list_recording() != 0) {
    int32_t opcode = 351;
    double x = mode, y = 0.0, z = 0.0;
    PXFIL2(opcode, x, y, z);
  }
  if (mode >= 0) {
    ipush(XJM11.view_mode);
    XJM11.saved_mode = XJM11.view_mode;
    XJM11.view_mode = mode;
  } else {
    ipop(XJM11.view_mode);
    XJM11.saved_mode = 0;
  }
}

int32_t MTRANQ(int32_t& k) {
  if (k == 1) return XJM11.view_mode != 0 ? 1 : 0;
  return XJM11.view_mode;
}

// Negative modes do not count as 3-D here, although MTRANQ with k = 1 reports them as 1.
int32_t MODE3DQ() {
  return (XJM11.view_mode >= 1 || XJM11.has_3d_points != 0 || XJM33.local_on != 0) ? 1 : 0;
}

void SET_OBL_CURSOR() {
  int32_t style = 3;
  OBLSTY(style);
  // A point goes through the local axes first and then the view.
  MATMU4(XJM33.local_view_matrix, XJM33.local_to_global, XJM11.view_matrix);
  int32_t flag = (XJM11.view_mode != 0 || XJM33.local_on != 0) ? 1 : 0;
  set_cursor_matrix(XJM33.local_view_matrix, flag);
}

// Style 0 leaves prev_cursor_style alone, so that -1 can bring the last non-zero style back: 5, 0,
// -1 ends at 5.
void OBLSTY(int32_t& style) {
  if (style == 0) {
    cursor_style = 0;
  } else if (style == -1) {
    cursor_style = static_cast<int32_t>(prev_cursor_style);
  } else {
    cursor_style = style;
    prev_cursor_style = static_cast<float>(style);
  }
  set_cursor_style(cursor_style);
}
