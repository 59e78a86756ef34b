#pragma once
// 4 x 4 transforms and 3 x 3 rotations.
//
// A transform is 16 doubles t[0..15], t[4r + c] row r, column c; a point maps as
// x' = t[0]x + t[1]y + t[2]z + t[3] (and so on for y', z'), the translation in
// t[3], t[7], t[11]; row 3 is (0, 0, 0, 1) and there is no homogeneous division.
// MATMU4(C, A, B) applies A first, then B; every product order below is told in
// that sense.
//
// A rotation of ROMANT, MATVEC and ROPONT is 9 doubles in column order: the
// rotated vector is out_i = R[i]x + R[i + 3]y + R[i + 6]z. SET_SHIFT_ROT_MATRIX
// reads its 9 doubles by rows instead (the transpose).
//
// Angles are radians except in VTRAN0, VTRAN9 and FINDRO, which use degrees.
#include <cstdint>

// Largest order MATINV inverts.
inline constexpr int32_t kMatinvMaxOrder = 400;

// The 4 x 4 identity.
void UNITMT(double* t);
// C = A then B: C[4r + c] = sum over k of B[4r + k] * A[4k + c]. C may be the
// same matrix as A or B.
void MATMU4(double* C, double* A, double* B);
// (x, y, z) replaced by its image under t.
void DOTV4M(double* t, double& x, double& y, double& z);
// Inverts the n x n matrix held in the np x np array a (stored by columns:
// element (i, j) at (j - 1) * np + (i - 1)) by Gauss-Jordan elimination with
// full pivoting. ierr = 0: a holds the inverse. ierr = 1: the matrix is
// singular (no pivot above 1e-10 is left); ierr = 2: refused, n above 400 or np
// below n. On ierr 1 and 2 a is left exactly as it was given, so a caller that
// inverts a copy can keep its previous inverse.
void MATINV(int32_t& n, double* a, int32_t& np, int32_t& ierr);
// MATINV's elimination as it runs for orders other than 4 (a general loop),
// returning ierr; MATINV's own 4 x 4 steps give the same bits as this.
int32_t invert_any_order(int32_t n, double* a, int32_t stride);

// Rotation R by angle about the unit axis u, counter-clockwise seen from the
// tip of u (the axis is not normalised here).
void ROMANT(double& ux, double& uy, double& uz, double& angle, double* R);
// out = R applied to v; out may be v.
void MATVEC(double* R, double& vx, double& vy, double& vz, double& ox, double& oy, double& oz);
// out = pivot + R applied to (point - pivot).
void ROPONT(double* R, double& px, double& py, double& pz, double& qx, double& qy, double& qz,
            double& ox, double& oy, double& oz);
// Point q rotated by angle about the axis u through the pivot p.
void ROTPNT(double& ux, double& uy, double& uz, double& angle, double& px, double& py, double& pz,
            double& qx, double& qy, double& qz, double& ox, double& oy, double& oz);
// The same rotation by -angle.
void ROTPNT_LEFT(double& ux, double& uy, double& uz, double& angle, double& px, double& py,
                 double& pz, double& qx, double& qy, double& qz, double& ox, double& oy,
                 double& oz);

// Placement transform: scale by (sx, sy, sz), then rotate about y by c, about
// x by b, about z by a (degrees, each right-handed), then move by (tx, ty, tz).
void VTRAN0(double& sx, double& sy, double& sz, double& tx, double& ty, double& tz, double& a,
            double& b, double& c, double* t);
// The rotation part of VTRAN0 alone.
void VTRAN9(double& a, double& b, double& c, double* t);
// t rows 0..2 = (R[3r], R[3r+1], R[3r+2], o_r), row 3 = (0, 0, 0, 1).
void SET_SHIFT_ROT_MATRIX(double& ox, double& oy, double& oz, double* R, double* t);
// The angles a, b, c (degrees) with which VTRAN0 reproduces the rotation of t
// (scale and shift ignored; exact for b strictly between -90 and 90). ierr = 1
// when t's axes are degenerate; the angles then keep their previous values.
void FINDRO(double* t, double& a, double& b, double& c, int32_t& ierr);
