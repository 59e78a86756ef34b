#include "geometry/matrices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/plane_geometry.h"
#include "geometry/vectors.h"

namespace {

constexpr double kSingularPivot = 1e-10;

// A work copy of an n x n matrix stored by columns: element (i, j) from 1.
class ColumnMatrix {
 public:
  explicit ColumnMatrix(int32_t n) : n_(n) {
    if (n * n > kSmall) {
      heap_.resize(static_cast<size_t>(n) * n);
      data_ = heap_.data();
    } else {
      data_ = small_;
    }
  }
  double& operator()(int32_t i, int32_t j) { return data_[(j - 1) * n_ + (i - 1)]; }

 private:
  static constexpr int32_t kSmall = 64;
  int32_t n_;
  double small_[kSmall];
  std::vector<double> heap_;
  double* data_;
};

// Right-handed rotation by angle in the plane of axes i and j (0 x, 1 y, 2 z),
// turning axis i toward axis j.
void axis_rotation(int32_t i, int32_t j, double angle, double* t) {
  UNITMT(t);
  // No turn: the unit matrix (most references turn about one axis only).
  if (angle == 0.0) return;
  double c = std::cos(angle), s = std::sin(angle);
  t[4 * i + i] = c;
  t[4 * i + j] = -s;
  t[4 * j + i] = s;
  t[4 * j + j] = c;
}

// Rz turns +x toward +y, Rx +y toward +z, Ry +z toward +x.
void rotations_of(double a, double b, double c, double* rz, double* rx, double* ry) {
  axis_rotation(0, 1, RADIAN(a), rz);
  axis_rotation(1, 2, RADIAN(b), rx);
  axis_rotation(2, 0, RADIAN(c), ry);
}


// Gauss-Jordan elimination with full pivoting of the order x order matrix a
// (stored by columns, columns stride apart) into its inverse; 1 (a untouched)
// when it is singular. kOrder > 0 fixes the order at compile time; the
// arithmetic is the same either way, so the results are the same bits.
template <int32_t kOrder>
int32_t gauss_jordan(int32_t n, double* a, int32_t stride) {
  const int32_t order = kOrder > 0 ? kOrder : n;
  // Reduce a copy, so a singular matrix leaves the caller's array untouched.
  ColumnMatrix m(order);
  for (int32_t j = 1; j <= order; ++j)
    for (int32_t i = 1; i <= order; ++i) m(i, j) = a[(j - 1) * stride + (i - 1)];

  // The pivot bookkeeping, on the stack for the small matrices of transforms.
  constexpr int32_t kSmallOrder = 8;
  int32_t small[3 * (kSmallOrder + 1)];
  std::vector<int32_t> large;
  int32_t* book = small;
  if (order > kSmallOrder) {
    large.resize(3 * static_cast<size_t>(order + 1));
    book = large.data();
  }
  int32_t* pivots = book;
  int32_t* step_row = book + order + 1;
  int32_t* step_col = book + 2 * (order + 1);
  std::fill(pivots, pivots + order + 1, 0);
  for (int32_t i = 1; i <= order; ++i) {
    double big = 0.0;
    int32_t irow = 0, icol = 0;
    for (int32_t j = 1; j <= order; ++j) {
      if (pivots[j] != 0) continue;
      for (int32_t k = 1; k <= order; ++k) {
        if (pivots[k] > 1) return 1;
        if (pivots[k] == 0 && std::fabs(m(j, k)) > big) {
          big = std::fabs(m(j, k));
          irow = j;
          icol = k;
        }
      }
    }
    if (big <= kSingularPivot) return 1;
    ++pivots[icol];
    if (irow != icol)
      for (int32_t l = 1; l <= order; ++l) std::swap(m(irow, l), m(icol, l));
    step_row[i] = irow;
    step_col[i] = icol;
    double p = m(icol, icol);
    m(icol, icol) = 1.0;
    for (int32_t l = 1; l <= order; ++l) m(icol, l) /= p;
    for (int32_t ll = 1; ll <= order; ++ll) {
      if (ll == icol) continue;
      double f = m(ll, icol);
      m(ll, icol) = 0.0;
      for (int32_t l = 1; l <= order; ++l) m(ll, l) -= m(icol, l) * f;
    }
  }
  for (int32_t l = order; l >= 1; --l)
    if (step_row[l] != step_col[l])
      for (int32_t k = 1; k <= order; ++k) std::swap(m(k, step_row[l]), m(k, step_col[l]));

  for (int32_t j = 1; j <= order; ++j)
    for (int32_t i = 1; i <= order; ++i) a[(j - 1) * stride + (i - 1)] = m(i, j);
  return 0;
}

// gauss_jordan for the 4 x 4 transforms (block references, local frames):
// the same pivots, swaps and arithmetic in the same order, so the same bits,
// on a plain array with every bound fixed, which the compiler unrolls. The
// pivot count of a column never passes 1 (only columns not yet used are
// taken), so the general routine's test for that is left out.
int32_t gauss_jordan_4(double* a, int32_t stride) {
  double m[4][4];  // m[j][i]: element (i + 1, j + 1)
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) m[j][i] = a[j * stride + i];
  bool used[4] = {false, false, false, false};
  int32_t step_row[4], step_col[4];
  for (int32_t s = 0; s < 4; ++s) {
    double big = 0.0;
    int32_t irow = 0, icol = 0;
    for (int32_t j = 0; j < 4; ++j) {
      if (used[j]) continue;
      for (int32_t k = 0; k < 4; ++k) {
        if (!used[k] && std::fabs(m[k][j]) > big) {
          big = std::fabs(m[k][j]);
          irow = j;
          icol = k;
        }
      }
    }
    if (big <= kSingularPivot) return 1;
    used[icol] = true;
    if (irow != icol)
      for (int32_t l = 0; l < 4; ++l) std::swap(m[l][irow], m[l][icol]);
    step_row[s] = irow;
    step_col[s] = icol;
    const double p = m[icol][icol];
    m[icol][icol] = 1.0;
    for (int32_t l = 0; l < 4; ++l) m[l][icol] /= p;
    for (int32_t ll = 0; ll < 4; ++ll) {
      if (ll == icol) continue;
      const double f = m[icol][ll];
      m[icol][ll] = 0.0;
      for (int32_t l = 0; l < 4; ++l) m[l][ll] -= m[l][icol] * f;
    }
  }
  for (int32_t s = 3; s >= 0; --s)
    if (step_row[s] != step_col[s])
      for (int32_t k = 0; k < 4; ++k) std::swap(m[step_row[s]][k], m[step_col[s]][k]);
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) a[j * stride + i] = m[j][i];
  return 0;
}

}  // namespace

int32_t invert_any_order(int32_t n, double* a, int32_t stride) { return gauss_jordan<0>(n, a, stride); }

void UNITMT(double* t) {
  for (int32_t i = 0; i < 16; ++i) t[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void MATMU4(double* C, double* A, double* B) {
  double product[16];
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int32_t k = 0; k < 4; ++k) sum += B[4 * r + k] * A[4 * k + c];
      product[4 * r + c] = sum;
    }
  std::memcpy(C, product, sizeof product);
}

void DOTV4M(double* t, double& x, double& y, double& z) {
  double px = x, py = y, pz = z;
  x = t[0] * px + t[1] * py + t[2] * pz + t[3];
  y = t[4] * px + t[5] * py + t[6] * pz + t[7];
  z = t[8] * px + t[9] * py + t[10] * pz + t[11];
}

void MATINV(int32_t& n, double* a, int32_t& np, int32_t& ierr) {
  ierr = 0;
  const int32_t order = n, stride = np;
  if (order > kMatinvMaxOrder || stride < order) {
    ierr = 2;
    return;
  }
  if (order < 1) return;
  // The 4 x 4 transforms (block references, local frames) take the same steps
  // on a fixed array.
  ierr = order == 4 ? gauss_jordan_4(a, stride) : gauss_jordan<0>(order, a, stride);
}

void ROMANT(double& ux, double& uy, double& uz, double& angle, double* R) {
  double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  R[0] = ux * ux * k + c;
  R[1] = ux * uy * k + uz * s;
  R[2] = ux * uz * k - uy * s;
  R[3] = ux * uy * k - uz * s;
  R[4] = uy * uy * k + c;
  R[5] = uy * uz * k + ux * s;
  R[6] = ux * uz * k + uy * s;
  R[7] = uy * uz * k - ux * s;
  R[8] = uz * uz * k + c;
}

void MATVEC(double* R, double& vx, double& vy, double& vz, double& ox, double& oy, double& oz) {
  double x = vx, y = vy, z = vz;
  ox = R[0] * x + R[3] * y + R[6] * z;
  oy = R[1] * x + R[4] * y + R[7] * z;
  oz = R[2] * x + R[5] * y + R[8] * z;
}

void ROPONT(double* R, double& px, double& py, double& pz, double& qx, double& qy, double& qz,
            double& ox, double& oy, double& oz) {
  double pivot_x = px, pivot_y = py, pivot_z = pz;
  double dx = qx - pivot_x, dy = qy - pivot_y, dz = qz - pivot_z;
  double rx, ry, rz;
  MATVEC(R, dx, dy, dz, rx, ry, rz);
  ox = pivot_x + rx;
  oy = pivot_y + ry;
  oz = pivot_z + rz;
}

void ROTPNT(double& ux, double& uy, double& uz, double& angle, double& px, double& py, double& pz,
            double& qx, double& qy, double& qz, double& ox, double& oy, double& oz) {
  double R[9];
  ROMANT(ux, uy, uz, angle, R);
  ROPONT(R, px, py, pz, qx, qy, qz, ox, oy, oz);
}

void ROTPNT_LEFT(double& ux, double& uy, double& uz, double& angle, double& px, double& py,
                 double& pz, double& qx, double& qy, double& qz, double& ox, double& oy,
                 double& oz) {
  double minus = -angle;
  ROTPNT(ux, uy, uz, minus, px, py, pz, qx, qy, qz, ox, oy, oz);
}

namespace {

// MATMU4(product, m, unit) for the unit matrix: each sum adds to 0.0 one term
// m[4r + c] and three zeros (0 times a finite number), which leaves m[4r + c],
// except that a minus zero comes out as plus zero (0.0 + -0.0 is 0.0), as
// m[4r + c] + 0.0 gives it. Only for a matrix of finite numbers (0 times an
// infinity is not a zero).
void times_unit(const double* m, double* product) {
  for (int32_t k = 0; k < 16; ++k) product[k] = m[k] + 0.0;
}

}  // namespace

void VTRAN0(double& sx, double& sy, double& sz, double& tx, double& ty, double& tz, double& a,
            double& b, double& c, double* t) {
  double scale[16], rz[16], rx[16], ry[16], shift[16], step1[16], step2[16], step3[16];
  UNITMT(scale);
  scale[0] = sx;
  scale[5] = sy;
  scale[10] = sz;
  rotations_of(a, b, c, rz, rx, ry);
  UNITMT(shift);
  shift[3] = tx;
  shift[7] = ty;
  shift[11] = tz;
  // Most references turn about z alone: the turns about y and x are then the
  // unit matrix (as rotations_of makes them for a zero angle), and their
  // products give the scale matrix's own values, written out.
  const bool finite_scale = std::isfinite(sx) && std::isfinite(sy) && std::isfinite(sz);
  // Unturned, the turn about z is the unit matrix as well (step2 holds no
  // minus zero, so its product with it is step2 itself).
  if (finite_scale && RADIAN(b) == 0.0 && RADIAN(c) == 0.0) {
    times_unit(scale, step2);
    if (RADIAN(a) == 0.0)
      std::memcpy(step3, step2, sizeof step3);
    else
      MATMU4(step3, step2, rz);
  } else {
    MATMU4(step1, scale, ry);
    MATMU4(step2, step1, rx);
    MATMU4(step3, step2, rz);
  }
  MATMU4(t, step3, shift);
}

void VTRAN9(double& a, double& b, double& c, double* t) {
  double rz[16], rx[16], ry[16], step[16];
  rotations_of(a, b, c, rz, rx, ry);
  // Turned about z alone (most references), the turns about y and x are the
  // unit matrix, and so is their product; the product of that with the turn
  // about z adds zeros to the turn's own values (a finite turn: 0 times an
  // infinity is no zero).
  if (RADIAN(b) == 0.0 && RADIAN(c) == 0.0 && std::isfinite(RADIAN(a))) {
    times_unit(rz, t);
    return;
  }
  MATMU4(step, ry, rx);
  MATMU4(t, step, rz);
}

void SET_SHIFT_ROT_MATRIX(double& ox, double& oy, double& oz, double* R, double* t) {
  const double shift[3] = {ox, oy, oz};
  double rows[9];
  std::memcpy(rows, R, sizeof rows);
  for (int32_t r = 0; r < 3; ++r) {
    t[4 * r] = rows[3 * r];
    t[4 * r + 1] = rows[3 * r + 1];
    t[4 * r + 2] = rows[3 * r + 2];
    t[4 * r + 3] = shift[r];
  }
  t[12] = t[13] = t[14] = 0.0;
  t[15] = 1.0;
}

void FINDRO(double* t, double& a, double& b, double& c, int32_t& ierr) {
  ierr = 0;
  double ox = 0, oy = 0, oz = 0;
  DOTV4M(t, ox, oy, oz);
  double yx = 0, yy = 1, yz = 0;
  DOTV4M(t, yx, yy, yz);
  yx -= ox, yy -= oy, yz -= oz;
  NORVEC(yx, yy, yz);
  double xx = 1, xy = 0, xz = 0;
  DOTV4M(t, xx, xy, xz);
  xx -= ox, xy -= oy, xz -= oz;
  NORVEC(xx, xy, xz);

  double zero = 0, one = 1;
  double wx, wy, wz;
  CROSN(yx, yy, yz, zero, zero, one, wx, wy, wz);
  if (NOGO() == 1) {  // the image of the y axis is vertical
    wx = xx;
    wy = xy;
    wz = xz;
  }
  double vx, vy, vz;
  CROSN(zero, zero, one, wx, wy, wz, vx, vy, vz);
  if (NOGO() == 1) {
    ierr = 1;
    return;
  }
  double a1 = arccos_limited(DOTPRO(wx, wy, wz, xx, xy, xz));
  double ux, uy, uz;
  CROSN(wx, wy, wz, yx, yy, yz, ux, uy, uz);
  if (NOGO() == 1) {
    ierr = 1;
    return;
  }
  if (DOTPRO(ux, uy, uz, xx, xy, xz) > 0.0) a1 = -a1;
  double a2 = arccos_limited(DOTPRO(yx, yy, yz, vx, vy, vz));
  if (yz < 0.0) a2 = -a2;
  double a3 = arccos_limited(wx);
  if (wy < 0.0) a3 = -a3;
  a = DEGREE(a3);
  b = DEGREE(a2);
  c = DEGREE(a1);
}
