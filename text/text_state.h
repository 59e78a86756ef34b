#pragma once
// The text state (global data block XJCMS): the properties of the string about
// to be drawn or measured and the scale factors derived from them. Every
// producer of text fills it through SYMSET.
#include <cstdint>

struct XjCmsBlock {
  double cosine = 1.0;
  double sine = 0.0;
  double height = 3.5;        // text height in drawing units
  double width_factor = 1.0;  // horizontal stretch
  double obliquing = 0.0;     // local (x, y) becomes (x + obliquing * y, y) before the rotation
  double y_step = 0.0025;     // drawing units per hundredth of a font unit, vertically
  double x_step = 0.0025;     // |y step| * width factor * stroke stretch
  // A text in a TrueType font drawn in strokes is stretched along its line to
  // its face's width (1 otherwise); set by the width pass, reset with the
  // width factor.
  double stroke_stretch = 1.0;
  double unit = 0.25;         // height / (N - 1)
  int32_t draw_option = 0;    // 1: strokes as plain segments, 0: with the line type
  int32_t font_units = 41;    // N of the loaded font
  int32_t font_number = 0;    // 1..120 of the font table, 0 after SYMFST
  int32_t justification = 0;
  int32_t not_rotated = 1;    // 1 when |cosine - 1| < 0.0001
  // Stacked fractions (in-line stacks). The width pass and the stack
  // recognition: the numerator's ink is at least the denominator's; stack mode
  // 0 outside a stack, 2 while the width pass reads the numerator, 1 while it
  // reads the denominator (the stroke loop uses 1 for the whole stack); between
  // a "\" and the "/" it escapes; past the separator of the current stack.
  int32_t numerator_wider = 0;
  int32_t stack_mode = 0;
  int32_t escaped_slash = 0;
  int32_t in_denominator = 0;
  // The stroke loop's stack: a stack is open.
  int32_t stack_open = 0;
  // 1 while the inquiry report measures a text: a character that the font
  // cannot measure is reported (message 1262).
  int32_t report_undefined = 0;
};
extern XjCmsBlock XJCMS;

// Stores the seven properties, recomputes unit and steps (SYMSIZ) and sets the
// rotation (SYMAN1).
void SYMSET(int32_t& font, int32_t& justification, double& cosine, double& sine, double& height,
            double& width_factor, double& obliquing);
// Stores the rotation and the not-rotated flag.
void SYMAN1(double& sine, double& cosine);
// Start of a text or block-reference pass: font number 0 and no font file
// remembered, so the first text of the pass loads its font.
void SYMFST();
// Before a text is drawn (symbol and block-reference drawers): when the text
// of the state's font and height is not drawn with a TrueType face, TrueType
// drawing is suspended (SUSPEND_TTF 1) so the text is stroked; the caller
// resumes it after the text.
void CHECK_SUSPEND_TTF();
// unit = height / (N - 1); y step = 0.01 * unit; x step = |y step| * width factor.
void SYMSIZ(double& height);
// Justification: the result is code mod 3 (sign of the code kept); offset =
// 0 for codes up to 2, half the text height for 3..5, the height from 6.
int32_t IRJ_CONV(int32_t& code, double& offset);
