// Point transforms with the current view, block-reference and local-axes state.
#include "geometry/point_transforms.h"

#include <cmath>
#include <cstring>

#include "geometry/extents_widen.h"
#include "geometry/lines_planes.h"
#include "geometry/matrices.h"
#include "geometry/vectors.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

XjM22Block XJM22;
XjM33Block XJM33;

namespace {

constexpr int32_t kMatrixWords = 32;

// A matrix goes on integer stack 1 as its 32 words; the matching pop gives
// it back bit for bit. The stack copies the words bytewise, straight from and
// to the matrix.
void push_matrix(const double* m) {
  int32_t n = kMatrixWords;
  ipush_n(reinterpret_cast<const int32_t*>(m), n);
}

void pop_matrix(double* m) {
  int32_t n = kMatrixWords;
  ipop_n(reinterpret_cast<int32_t*>(m), n);
}

}  // namespace

namespace {

// The view position of a point under the view matrix t.
inline void view_position(const double* t, double px, double py, double pz, double& sx, double& sy) {
  sx = t[0] * px + t[1] * py + t[2] * pz + t[3];
  sy = t[4] * px + t[5] * py + t[6] * pz + t[7];
}

}  // namespace

void SCRPTY(double& x, double& y, double& z, double& sx, double& sy) {
  if (XJM11.view_mode == 0) {
    sx = x;
    sy = y;
    return;
  }
  view_position(XJM11.view_matrix, x, y, z, sx, sy);
}

void view_points(const double* x, const double* y, const double* z, double* u, double* v, int32_t n) {
  if (XJM11.view_mode == 0) {
    for (int32_t i = 0; i < n; ++i) {
      u[i] = x[i];
      v[i] = y[i];
    }
    return;
  }
  const double* t = XJM11.view_matrix;
  for (int32_t i = 0; i < n; ++i) view_position(t, x[i], y[i], z[i], u[i], v[i]);
}

void SCRPTZ(double& x, double& y, double& z) {
  if (XJM11.view_mode == 0) {
    z -= XJM11.default_distance;
    return;
  }
  DOTV4M(XJM11.view_matrix, x, y, z);
}

void SCRPTZ_NO_PER(double& x, double& y, double& z) { SCRPTZ(x, y, z); }

void FSCRP3(double& x, double& y, double& z) {
  if (XJM11.view_mode != 0 || block_list_recording() != 0) DOTV4M(XJM11.view_inverse, x, y, z);
}

void FSCRP0(double& x, double& y, double& z) {
  if (XJM11.view_mode == 0) {
    z = -pick_plane[3];
    return;
  }
  double px = x, py = y, pz = z;
  DOTV4M(XJM11.view_inverse, px, py, pz);
  double* d = XJM11.view_dir;
  int32_t parallel = 0;
  LINPLA(pick_plane[0], pick_plane[1], pick_plane[2], pick_plane[3], px, py, pz, d[0], d[1], d[2],
         x, y, z, parallel);
  if (parallel != 0) {
    // Seen edge-on: pick on the plane through the origin facing the viewer.
    double zero = 0.0;
    LINPLA(d[0], d[1], d[2], zero, px, py, pz, d[0], d[1], d[2], x, y, z, parallel);
  }
}

void FSCRPT(double& x, double& y, double& z) { FSCRP0(x, y, z); }

void FSCRP1(double& x, double& y, double& z) {
  double wx = 0.0, wy = 0.0;
  ZCNXY2(x, y, wx, wy);
  x = wx;
  y = wy;
  z = 0.0;
  FSCRPT(x, y, z);
}

void GETPTC(int32_t& i, double& x, double& y) {
  double z = 0.0;
  pnt_get(i, x, y, z);
  if (XJM11.view_mode != 0) SCRPTZ(x, y, z);
}

void DTV4CG(double& x, double& y, double& z, double& ox, double& oy, double& oz) {
  ox = x;
  oy = y;
  oz = z;
  if (XJM22.insert_on != 0) DOTV4M(XJM22.insert_matrix, ox, oy, oz);
}

void DTV4AG(double& x, double& y, double& z, double& ox, double& oy, double& oz) {
  ox = x;
  oy = y;
  oz = z;
  if (XJM22.insert_on != 0) DOTV4M(XJM22.insert_total, ox, oy, oz);
}

void TRMMAX(double* box, double* out) {
  SETMAX(out);
  // DTV4CG and CHKXYM of each corner, written out: the same arithmetic in the
  // same order, so the same bits.
  // A flat box (both z bounds the same bits, as a plan drawing's are) has
  // each corner twice in a row; the second widens the extents to what the
  // first left, bit for bit, NaNs included, so it is skipped.
  const bool placed = XJM22.insert_on != 0;
  const double* t = XJM22.insert_matrix;
  const int z_end = std::memcmp(&box[4], &box[5], sizeof(double)) == 0 ? 5 : 6;
  for (int ix = 0; ix < 2; ++ix) {
    for (int iy = 2; iy < 4; ++iy) {
      for (int iz = 4; iz < z_end; ++iz) {
        const double px = box[ix], py = box[iy], pz = box[iz];
        double ox = px, oy = py, oz = pz;
        if (placed) {
          ox = t[0] * px + t[1] * py + t[2] * pz + t[3];
          oy = t[4] * px + t[5] * py + t[6] * pz + t[7];
          oz = t[8] * px + t[9] * py + t[10] * pz + t[11];
        }
        widen_extents(out, ox, oy, oz);
      }
    }
  }
}

namespace {

// VTRA00's four matrices (a reference's placement saves and restores them)
// go on stack 1 in one push and come off in one pop: the same words in the
// same places as a push or pop of each in turn, and the stack grows as it
// would then (once, by a step larger than all four). A stack holding fewer
// words than the four pops them one by one, so that each reports its own
// underflow as before.
void push_four_matrices(const double* first, const double* second, const double* third, const double* fourth) {
  double four[4 * 16];
  std::memcpy(four, first, sizeof four / 4);
  std::memcpy(four + 16, second, sizeof four / 4);
  std::memcpy(four + 32, third, sizeof four / 4);
  std::memcpy(four + 48, fourth, sizeof four / 4);
  int32_t n = 4 * kMatrixWords;
  ipush_n(reinterpret_cast<const int32_t*>(four), n);
}

void pop_four_matrices(double* first, double* second, double* third, double* fourth) {
  if (int_stacks.idx_ipush < 4 * kMatrixWords) {
    pop_matrix(fourth);
    pop_matrix(third);
    pop_matrix(second);
    pop_matrix(first);
    return;
  }
  double four[4 * 16];
  int32_t n = 4 * kMatrixWords;
  ipop_n(reinterpret_cast<int32_t*>(four), n);
  std::memcpy(first, four, sizeof four / 4);
  std::memcpy(second, four + 16, sizeof four / 4);
  std::memcpy(third, four + 32, sizeof four / 4);
  std::memcpy(fourth, four + 48, sizeof four / 4);
}

}  // namespace

void VTRA00(int32_t& mode) {
  if (mode == 2) {
    ipop(XJM22.insert_on);
    ipop(XJM11.view_mode);
    pop_four_matrices(XJM22.insert_total, XJM22.insert_matrix, XJM11.view_inverse, XJM11.view_matrix);
    return;
  }
  push_four_matrices(XJM22.insert_total, XJM22.insert_matrix, XJM11.view_inverse, XJM11.view_matrix);
  ipush(XJM11.view_mode);
  ipush(XJM22.insert_on);
  XJM22.insert_on = 0;
}

namespace {

// VTRANS; with a memo, the placement matrix and its inverse come from it
// when it holds them for the same values, and go into it when built.
// saved: where the state in force goes instead of the stack (VTRA00's save).
void place(double* v, PlacementMemo* memo, PlacementSave* saved = nullptr) {
  if (saved != nullptr) {
    std::memcpy(saved->insert_total, XJM22.insert_total, sizeof saved->insert_total);
    std::memcpy(saved->insert_matrix, XJM22.insert_matrix, sizeof saved->insert_matrix);
    std::memcpy(saved->view_inverse, XJM11.view_inverse, sizeof saved->view_inverse);
    std::memcpy(saved->view_matrix, XJM11.view_matrix, sizeof saved->view_matrix);
    saved->view_mode = XJM11.view_mode;
    saved->insert_on = XJM22.insert_on;
    XJM22.insert_on = 0;
  } else {
    int32_t save = 1;
    VTRA00(save);
  }
  if (memo != nullptr && std::memcmp(memo->values, v, sizeof memo->values) != 0) {
    std::memcpy(memo->values, v, sizeof memo->values);
    memo->has_matrix = memo->has_inverse = memo->has_box = false;
  }
  if (memo != nullptr && memo->has_matrix) {
    std::memcpy(XJM22.insert_matrix, memo->matrix, sizeof memo->matrix);
  } else {
    VTRAN0(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], XJM22.insert_matrix);
    if (memo != nullptr) {
      std::memcpy(memo->matrix, XJM22.insert_matrix, sizeof memo->matrix);
      memo->has_matrix = true;
    }
  }
  double view[16];
  const bool plan = XJM11.view_mode == 0;
  if (plan) {
    std::memcpy(XJM22.insert_total, XJM22.insert_matrix, sizeof view);
    std::memcpy(view, XJM22.insert_matrix, sizeof view);
  } else {
    double total[16];
    MATMU4(total, XJM22.insert_matrix, XJM22.insert_total);
    std::memcpy(XJM22.insert_total, total, sizeof total);
    MATMU4(view, XJM22.insert_matrix, XJM11.view_matrix);
  }
  XJM22.insert_on = 1;
  std::memcpy(XJM11.view_matrix, view, sizeof view);
  // In a plan view the matrix inverted is the placement matrix itself.
  if (plan && memo != nullptr && memo->has_inverse) {
    std::memcpy(XJM11.view_inverse, memo->inverse, sizeof memo->inverse);
  } else if (invert_or_keep(XJM11.view_matrix, XJM11.view_inverse, "VTRANS") && plan && memo != nullptr) {
    std::memcpy(memo->inverse, XJM11.view_inverse, sizeof memo->inverse);
    memo->has_inverse = true;
  }
  XJM11.view_mode = XJM11.view_mode > 0 ? 1 : -1;
}

}  // namespace

void VTRANS(double& sx, double& sy, double& sz, double& tx, double& ty, double& tz, double& a,
            double& b, double& c) {
  double v[9] = {sx, sy, sz, tx, ty, tz, a, b, c};
  place(v, nullptr);
}

void place_reference(PlacementMemo& memo, const double* v) {
  double values[9];
  std::memcpy(values, v, sizeof values);
  place(values, &memo);
}

void place_reference_saved(PlacementMemo* memo, const double* v, PlacementSave& save) {
  double values[9];
  std::memcpy(values, v, sizeof values);
  place(values, memo, &save);
}

void place_insert_saved(const double* v, PlacementSave& save) {
  std::memcpy(save.insert_total, XJM22.insert_total, sizeof save.insert_total);
  std::memcpy(save.insert_matrix, XJM22.insert_matrix, sizeof save.insert_matrix);
  std::memcpy(save.view_inverse, XJM11.view_inverse, sizeof save.view_inverse);
  std::memcpy(save.view_matrix, XJM11.view_matrix, sizeof save.view_matrix);
  save.view_mode = XJM11.view_mode;
  save.insert_on = XJM22.insert_on;
  double values[9];
  std::memcpy(values, v, sizeof values);
  VTRAN0(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8],
         XJM22.insert_matrix);
  XJM22.insert_on = 1;
}

void restore_saved_placement(const PlacementSave& save) {
  XJM22.insert_on = save.insert_on;
  XJM11.view_mode = save.view_mode;
  std::memcpy(XJM22.insert_total, save.insert_total, sizeof save.insert_total);
  std::memcpy(XJM22.insert_matrix, save.insert_matrix, sizeof save.insert_matrix);
  std::memcpy(XJM11.view_inverse, save.view_inverse, sizeof save.view_inverse);
  std::memcpy(XJM11.view_matrix, save.view_matrix, sizeof save.view_matrix);
}

void placed_extents(PlacementMemo& memo, double* box, double* out) {
  // The kept extents hold for the memo's own placement in force.
  const bool placed = memo.has_matrix && XJM22.insert_on != 0 &&
                      std::memcmp(XJM22.insert_matrix, memo.matrix, sizeof memo.matrix) == 0;
  if (placed && memo.has_box && std::memcmp(memo.box, box, sizeof memo.box) == 0) {
    std::memcpy(out, memo.placed_box, sizeof memo.placed_box);
    return;
  }
  TRMMAX(box, out);
  if (!placed) return;
  std::memcpy(memo.box, box, sizeof memo.box);
  std::memcpy(memo.placed_box, out, sizeof memo.placed_box);
  memo.has_box = true;
}

void VTRALL(int32_t& mode) {
  if (mode == 2 && XJM33.local_on != 0) {
    ipop(XJM33.local_on);
    pop_matrix(XJM33.local_to_global);
    pop_matrix(XJM33.global_to_local);
    return;
  }
  push_matrix(XJM33.global_to_local);
  push_matrix(XJM33.local_to_global);
  ipush(XJM33.local_on);
  XJM33.local_on = 1;
}

void SETLAX(double& ox, double& oy, double& oz, double& a, double& b, double& c, int32_t& code) {
  if (code <= -99 && XJM33.local_on == 0) return;
  // Dropping to world axes (codes -99 and below except -100) leaves local
  // axes off, so VTRALL(2) could never pop a save made here: such a save would
  // stay on the stack and be taken by the next outer restore. Only the other
  // codes save the axes in force.
  const bool drop_to_world = code <= -99 && code != -100;
  if (!drop_to_world) {
    int32_t save = 1;
    VTRALL(save);
  }
  if (code <= -99) {
    UNITMT(XJM33.local_to_global);
    UNITMT(XJM33.global_to_local);
    UNITMT(XJM33.local_view_matrix);
    if (code == -100) return;
    XJM33.local_on = 0;
    SET_OBL_CURSOR();
    return;
  }
  if (code == 0) {
    double t[16], combined[16];
    double one = 1.0;
    VTRAN0(one, one, one, ox, oy, oz, a, b, c, t);
    MATMU4(combined, t, XJM33.local_to_global);
    std::memcpy(XJM33.local_to_global, combined, sizeof combined);
  }
  invert_or_keep(XJM33.local_to_global, XJM33.global_to_local, "SETLAX");
  MATMU4(XJM33.local_view_matrix, XJM33.local_to_global, XJM11.view_matrix);
  XJM33.local_on = 1;
  SET_OBL_CURSOR();
}

void LOCGLO(double& x, double& y, double& z) {
  if (XJM33.local_on != 0) DOTV4M(XJM33.local_to_global, x, y, z);
}

void GLOLOC(double& x, double& y, double& z) {
  if (XJM33.local_on != 0) DOTV4M(XJM33.global_to_local, x, y, z);
}

void ANGGLO(int32_t& mode, double& a, double& b, double& c) {
  if (mode == 0) a = b = c = 0.0;
  if (XJM33.local_on == 0) return;
  double t[16], r[16];
  double one = 1.0, zero = 0.0;
  VTRAN0(one, one, one, zero, zero, zero, a, b, c, t);
  MATMU4(r, t, XJM33.local_to_global);
  int32_t ierr = 0;
  FINDRO(r, a, b, c, ierr);
}
