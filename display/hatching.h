#pragma once
// Hatching of planes and planes filled with a text: the plane drawer leaves
// the boundary as points 1..n of the shared point buffer (in the plane's own
// frame) and hands it over. HATSET and HATRES are declared with the
// database's upcalls (the circle code resets the hatch state too).
#include <cstdint>
#include <vector>

#include "database/plane_patterns.h"

// The hatch settings HATSET decodes from a plane's hatch: the pattern (0 no
// hatch), the lines per family (family 2 is the cross family, 0 lines when
// there is none), their spacings in drawing units used in turn, their
// directions, and the four values HATSET was given.
struct XjHatBlock {
  int32_t pattern = 0;
  int32_t lines[2] = {0, 0};
  double s1[10] = {};
  double s2[10] = {};
  double cos[2] = {1.0, 1.0};
  double sin[2] = {0.0, 0.0};
  int32_t code = 0, fill = 0, origin = 0, angle10 = 0;
};
extern XjHatBlock XJHAT;

// The base spacings of the 8 predefined hatch patterns (2, 4, 6, 4, 2, 6, 4,
// 2), for the reader's start-up.
void RETRIEVE_HATCH_BASE_SPACING(double* spacings);
// The hatch scale of the plane record in the buffer (1.0 when it is 0).
double HATCH_SCALE();
// Draws the hatch lines of the settings HATSET made inside boundary points
// 1..n; theta is the plane's first frame angle in degrees.
void HATCH(int32_t& n, double& theta);
// Draws a hatch's own pattern families inside boundary points 1..n (in the
// plane frame the plane drawer set up), each line where the file puts it and
// dashed by the family's dashes, in the plane's pen and continuous whatever
// the plane's line type (the dashes are the pattern's line type). Lines
// closer than two pixels on the screen are thinned to every m-th of them, and
// a dash cycle shorter than two pixels is drawn as a whole line, so a dense
// pattern costs no more than the screen's rows.
void hatch_pattern_families(int32_t& n, const std::vector<PatternFamily>& families);
// Cuts the box of area label `label` out of boundary points 1..n; count is the
// number of contours left, held by the polygon operations.
void UNCOVER_LABEL(int32_t& label, int32_t& n, int32_t& count);
// The extents of symbol `symbol`, worked out by drawing it when they were
// never set; a mark-up text's box is widened by a fifth of its height.
void INQ_REFSYM_EXTENTS(int32_t& symbol, double& xmin, double& ymin, double& xmax, double& ymax);
// Draws the symbol with drawing switched off, so that its extents are set.
void CALC_EXTENTS_VIA_DRAW(int32_t& symbol);
// Tiles the boundary points 1..n (closed, in the plane frame) with text
// entity `text` (fill code - 1000); stop is set when the user broke the
// redraw off. Text numbers from 30000 on draw nothing.
void PLASYH(int32_t& n, int32_t& text, int32_t& stop);
// The plane frame becomes the symbol frame, so that a text drawn next lies
// in the plane.
void PLSYTR();
