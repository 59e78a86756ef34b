#pragma once
// The sub-commands of the measuring command (arguments by reference).
#include <cstdint>
#include <vector>

// Option 3: nothing to do; iret 0.
void ADD_EDIT_M_LABEL(int32_t& iret);
// Path lengths until the user ends a path before its second point (iret 1).
void MEASURE_POLY_DIST(int32_t& iret);
// The points of a path (iclose 0, with arrows) or a closed polygon (1) as a
// curve: icurve its number, npts its points, iret 1 when the user ended
// without one.
void ADD_MEASURE_POLY(int32_t& iclose, int32_t& icurve, int32_t& npts, int32_t& iret);
// Rectangular (mode 1) and polygon (mode 2) areas until the user ends an
// outline (iret 1).
void MEASURE_AREA(int32_t& mode, int32_t& iret);
// A rectangle's boundary curve (five entries, the first repeated), iret 1
// when the user ended without one.
void ADD_MEASURE_RECT(int32_t& icurve, int32_t& npts, int32_t& iret);
// Two corners of a rectangle, asked for again while they share an x or a y;
// iabort 1 when the user ended; msg the prompt's string (0: "Define
// rectangular Box"). The rectangle is drawn.
void GET_RECT(double& x1, double& y1, double& x2, double& y2, int32_t& iabort, int32_t& msg);
// The hatched plane of an area over the first npts entries of the point
// list of the last boundary; iplane 0 when no plane number is left.
void HATCH_AREA(int32_t& npts, int32_t& iplane);
// The points the last path or boundary curve was made from, in order.
std::vector<int32_t>& measure_point_list();
// Aligned (type 0), horizontal (1) and vertical (2) dimensions until the
// user ends (iret 1).
void MEAS_DIM(int32_t& type, int32_t& iret);
// One dimension: dist the measured distance, (xm, ym) the middle of the
// dimension line, side 1 or -1, angle the direction of the line (radians);
// iret 1 when the user ended.
void ADD_SINGLE_DIM(int32_t& itype, double& dist, double& xm, double& ym, int32_t& side, double& angle,
                    int32_t& iret);
// The two definition points (list positions 1 and 2); npts how many the
// user gave before ending.
void GET_DIM_DEFN_POINTS(int32_t& itype, int32_t& npts);
// The geometry of an aligned, horizontal and vertical dimension through the
// text position; npts the list position counter (2 in, 6 out).
void MAKE_DIM_2PTS(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle);
void MAKE_DIM_HORZ(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle);
void MAKE_DIM_VERT(double& xt, double& yt, double& zt, int32_t& npts, double& dist, double& xm, double& ym,
                   int32_t& side, double& angle);
