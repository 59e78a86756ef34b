#pragma once
// The pattern driver of dashed line types: it walks the repeat of the current
// pattern along one segment and draws the dashes through the kernel, and for
// complex line types the element texts in a stroke font.
//
// The continuous walk runs the pattern on from segment to segment (dash
// continuation mode, types that demand it, ellipses and spirals drawn as
// chords); the adjustable walk gives each segment a whole number of repeats,
// stretched or squeezed to fit.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "text/line_types.h"

// Per element k of the current complex type (built at every line start).
struct ComplexElement {
  double height = 0.0;      // h(k): text height of the record, units of the type
  double width = 0.0;       // w(k): text width at the element scale
  double text_height = 0.0; // t(k): text height at the element scale
  FixedText<256> text;
  int32_t length = 0;
};
struct ComplexElementTable {
  int32_t font = 0;  // the stroke-font slot of the first element's font
  ComplexElement element[kLineTypeElements];
};
extern ComplexElementTable complex_element_table;

// The direction (c, s) of element k's text or shape: the line's direction
// turned by the element's own turn (a shape drawn the other way round).
void turn_element(int32_t k, double& c, double& s);

void LINBR0_COMPLEX();
// A segment from the dash state's start point to (x, y) (view coordinates)
// that lies outside the clip window: a pattern that runs on from segment to
// segment (the continuous walk's choice) is carried over it.
void skip_clipped_segment(double& x, double& y);
void LINBR1_COMPLEX(double& x, double& y);
void LINBR1_COMPLEX0(double& x, double& y);
void CONTINUOUS_LINBR1_COMPLEX(double& dx, double& dy, double& len);
void ADJUSTABLE_LINBR1_COMPLEX(double& dx, double& dy, double& len);
void LINBR1_COMPLEX_CORE(double& ux, double& uy, double& len, double& c, double& s);
void LINBR2_COMPLEX(int32_t& count, double& sx, double& sy, double& x, double& y, int32_t& n, double* fractions,
                    double& scale);
void LINE_SYMDRW_COMPLEX(double& x, double& y, int32_t& n, double* fractions, int32_t& k, double& piece,
                         int32_t& mode, double& sx, double& sy, double& scale);
void BEGINEND_SYMDRW_COMPLEX(double& x, double& y, int32_t& n, double* fractions, int32_t& k, double& piece,
                             int32_t& mode, double& ux, double& uy, double& scale);
void LINE_SYMDRW_COMPLEX_CORE(int32_t& k, TextRef text, int32_t& length, double& x, double& y, double& scale);
void BEGINEND_SYMDRW_COMPLEX_CORE(int32_t& k, TextRef text, int32_t& length, double& x, double& y,
                                  double& scale);
void GET_SYMDRW_ANGLE(double& x, double& y, double& c, double& s);
double SCALDF_USL();

// Elements around a fitted circle, the text direction along a segment, the
// hard-wired view projection and the text width factor.
void CIRCLE_SYMDRW();
void CLINAN(double& x1, double& y1, double& x2, double& y2, double& dx, double& dy, double& len);
void LOCSCR_HARD(double& x, double& y, double& z, double& u, double& v);
void SYMWSC(double& w);
