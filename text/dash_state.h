#pragma once
// The dash state (line-style block XJCML1): the dash continuation mode, the
// pattern position carried from segment to segment, the start point of the
// next segment in view coordinates, the repeat length L of the current
// pattern and its accumulated element boundaries, and the fit of a pattern to
// the circle or arc being drawn.
//
// L = |U x S_type x S_drawing|: U the line-type unit of XJCML, S_type the
// repeat length of the line type's record, S_drawing the drawing's line-type
// scale (XJGSCA.LTSCAL).
#include <cstdint>

struct XjCml1Block {
  int32_t continuation = 0;       // dash continuation mode (LINCON): above 0 runs on
  double position = 0.0;          // distance travelled within the repeat, 0..L
  double start_x = 0.0, start_y = 0.0;
  double repeat = 0.0;            // L, drawing units
  double bounds[13] = {};         // B(k) = L x (e(1) + ... + e(k))
  int32_t circle = 0;             // circle entity the next pattern is fitted to
  int32_t no_fit = 0;             // the circle to fit was an ellipse or spiral
  int32_t fitted = 0;             // repeats fitted around the last circle; 0 none
  double fit_factor = 1.0;        // fitted L / unfitted L
  int32_t complex_around_circle = 0;
  double sweep = 0.0;             // angle swept by the last circle measured
  double arc_end_x = 0.0, arc_end_y = 0.0;
};
extern XjCml1Block XJCML1;

void LINBRO(int32_t& code);
void SET_ACCUM_LEN(int32_t& ltype);
void LINBRZ(double& x, double& y, double& z);
void CALC_CIRCLE_FIT_REP(int32_t& result);
void CALC_ARC_LENGTH(int32_t& circle, double& len);
int32_t IS_SPIRAL_ARC_OR_ELLIPSE(int32_t& circle);
double ANGLE_FROM_TRIG(double& c, double& s);
// The drawing's line-type scale S_drawing (engine start-up and the readers).
void set_line_type_scale(double& scale);
// Moves the pattern position on by a distance d >= 0 along the line (view
// units), modulo the repeat; without a repeat length it stays.
void advance_dash_phase(double d);
