#include "files/insert_transform.h"

#include <cmath>

#include "geometry/matrices.h"

XjTranBlock XJTRAN;

void TRANS(double& x, double& y, double& z) {
  if (XJTRAN.insert_flag != 1) return;
  const double* m = XJTRAN.insert_matrix;
  const double px = x, py = y, pz = z;
  x = m[0] * px + m[1] * py + m[2] * pz + m[3];
  y = m[4] * px + m[5] * py + m[6] * pz + m[7];
  z = m[8] * px + m[9] * py + m[10] * pz + m[11];
}

void TRANAN(double& a1, double& a2, double& a3) {
  double r[16], t[16];
  VTRAN9(a1, a2, a3, r);
  MATMU4(t, r, XJTRAN.insert_matrix);
  int32_t ierr = 0;
  FINDRO(t, a1, a2, a3, ierr);
}

void TRANYY(double& s, double& c, double& h, double& w, double& t) {
  if (XJTRAN.insert_scaled != 1) return;
  const double sx = XJTRAN.insert_scale[0], sy = XJTRAN.insert_scale[1];
  const double s0 = s, c0 = c;
  // Width along the rotated x axis.
  const double a = sx * w * c0, b = sy * w * s0;
  const double L = std::sqrt(b * b + a * a);
  w = sy * sx * w >= 0.0 ? L : -L;
  if (t != 0.0 && sy != sx) t = sx * t / sy;
  // The rotation: the scaled baseline direction, turned round when the
  // scales mirror (the width is then negative).
  double ns = sy * s0, nc = sx * c0;
  double n = std::sqrt(nc * nc + ns * ns);
  if (sy * sx < 0.0) n = -n;
  if (n != 0.0) {
    s = ns / n;
    c = nc / n;
  }
  // Height: the length of the scaled up vector, times the cosine between it
  // and the up direction of the new rotation (so a sheared text keeps its
  // height across the baseline).
  const double e = sx * h * s0, f = sy * h * c0;
  const double H = std::sqrt(f * f + e * e);
  if (H > 0.0) {
    const double u = f / H, v = e / H;
    const double d = s * v + c * u;
    h = d != 0.0 ? d * H : H;
  } else {
    h = H;
  }
}
