#pragma once
// The 3-D view: eye, target and up vector, the view matrix built from them and
// its inverse, and the mode word that every point transform tests. A view is
// assembled in the working fields and made current by COPYM.
//
// View coordinates: x to the right, y up, z toward the viewer; the eye is the
// origin and the target lies at (0, 0, -L). The projection is parallel.
// Matrices are 16 doubles, t[4r + c] row r, column c (see MATMU4).
#include <cstdint>

struct XjM11Block {
  int32_t work_mode = 0;           // view being built: 0 plan view, 1 3-D view
  double work_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double work_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t work_view_pair[2] = {0, 0};  // carried with a view by the view history
  double work_distance = 1.0;      // eye-target distance of the view being built
  double eye[3] = {0, 0, 1};
  double target[3] = {0, 0, 0};
  double up[3] = {0, 1, 0};
  double view_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double view_distance = 1.0;
  // 0 no view transform; positive a 3-D view; negative a block-reference
  // transform in the plan view.
  int32_t view_mode = 0;
  int32_t view_pair[2] = {0, 0};
  double view_inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double view_dir[3] = {0, 0, 1};  // unit vector from the target to the eye
  int32_t saved_mode = 0;          // mode MTRAN switched away from, 0 when none
  int32_t has_3d_points = 0;       // 1 once a point off the plane z = 0 was stored
  double arrow_step = 20.0;        // keyboard view step in degrees
  int32_t arrow_keys_on = 0;       // 1 while SETMAT3 waits for view keys
  int32_t render_on = 0;           // 1 while the shaded view is on
  double eye_copy[3] = {0, 0, 1};
  double default_distance = 1000000.0;  // eye distance for new views
  int32_t perspective = 0;         // 1 when the 3-D view is drawn in perspective
};
extern XjM11Block XJM11;

// The plane a*x + b*y + c*z + d = 0 onto which screen points are picked.
extern double pick_plane[4];
// Oblique cursor style and the style kept for a restore (single precision).
extern int32_t cursor_style;
extern float prev_cursor_style;

// Look-at matrix from eye, target and up; dist = eye-target distance (1.0
// for a degenerate view, which gets the identity matrix).
void SETM(double* e, double* t, double* u, double* m, double& dist);
// Centre of the drawing extents and default_distance.
void SETMAT_VARS(double& cx, double& cy, double& cz);
// Plan view; every view, block-reference and local-axes transform reset.
void SETMAT0();
// Predefined view 4..17; any other number gives the identity 3-D view.
void SETMAT1(int32_t& ierr, int32_t& view);
// View from the "Rotated View" dialog; status -2 while the dialog stays open.
void SETMAT2(int32_t& ierr, int32_t& status);
// Keyboard view loop; returns ierr 1 when it ends.
void SETMAT3(int32_t& ierr);
// One keyboard step: 65/67 turn, 66/68 tilt, 999 closer, 998 farther.
void MOVEMT(int32_t& code);
void COPYM();
void COPYM0();
void GETEYE(double* d, double* e);
void MTRAN(int32_t& mode);
int32_t MTRANQ(int32_t& k);
int32_t MODE3DQ();
void SET_OBL_CURSOR();
void OBLSTY(int32_t& style);

// Installs the working view: SETM of eye, target and up into the working
// matrix, its inverse, then COPYM. A singular matrix keeps the old inverse.
void install_work_view();

// Inverse of the 4 x 4 matrix m into inverse. A singular m (a zero scale
// factor, say) leaves inverse as it was and writes a trace line naming who;
// false then.
bool invert_or_keep(const double* m, double* inverse, const char* who);
