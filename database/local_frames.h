#pragma once
// Building the local frames of XJLOCA (database/local_axes.h) and passing
// points between world coordinates and an entity's own frame.
//
// A frame is the transform from local to global coordinates; its inverse
// takes global points into the frame. Both are set together, but for the
// symbol frame's inverse, which may be left due (symbol_frame_from_angles).
#include <cstdint>

#include "database/local_axes.h"

// Symbol frame switch saved around drawing that must not use it: flag >= 0
// pushes the symbol in-use flag on integer stack 1 and clears it; flag < 0
// pops it back. Calls pair strictly.
void IROTLS_SET(int32_t& flag);

// Frame at origin (x0, y0, z0) turned by the angles ax, ay, az (degrees, as
// VTRAN0 turns them). All six exactly 0: in_use = 0 and the matrices are left
// as they were.
void TRANLA_FROM_ANGS(double& x0, double& y0, double& z0, double& ax, double& ay, double& az,
                      double* inverse, double* frame, int32_t& in_use);

// TRANLA_FROM_ANGS into the symbol frame, its inverse left due: SYMLOC makes
// it from the frame when it first needs it (every text drawn gets its frame,
// few texts map points back into it).
void symbol_frame_from_angles(double& x0, double& y0, double& z0, double& ax, double& ay, double& az);

// Frame of the plane through three points: origin p0, local x toward p1, local
// z the plane normal on the side from which p0 -> p1 -> p2 turns
// counter-clockwise when seen from +z (the normal's z, or else y, or else x is
// positive). Only while a 3-D view, oblique mode or local axes are in force;
// otherwise in_use = 0 and nothing else changes. Collinear points give the
// identity, in_use = 0. mode 1 converts the three points into the new frame.
void TRANLA_FROM_PTS(int32_t& mode, double& x0, double& y0, double& z0, double& x1, double& y1,
                     double& z1, double& x2, double& y2, double& z2, double* inverse,
                     double* frame, int32_t& in_use);

// Frame from three points that are not collinear: mode -2 the plane frame;
// any other mode the circle frame, converting the points into it and setting
// the three-point circle switch. Collinear points change nothing.
void COLTRA(int32_t& mode, double& x0, double& y0, double& z0, double& x1, double& y1, double& z1,
            double& x2, double& y2, double& z2, int32_t& spare);

// Curve frame through (x, y, z), the origin and the point the measuring code
// keeps in the frame-angle words (4 to 9) of the curve in the curve buffer.
void VTCUV1(double& x, double& y, double& z);

// Global -> local with the kind's inverse, only while that kind's frame is in
// use; otherwise the point is left as it is.
void CIRLOC(double& x, double& y, double& z);
void PLALOC(double& x, double& y, double& z);
void SYMLOC(double& x, double& y, double& z);
void CUVLOC(double& x, double& y, double& z);
// Local -> global with the kind's frame, only while in use.
void CIRGLO(double& x, double& y, double& z);
void PLAGLO(double& x, double& y, double& z);
void SYMGLO(double& x, double& y, double& z);
void CUVGLO(double& x, double& y, double& z);

// Takes a world point into the current circle frame and moves it along the
// line of sight onto the local plane z = h (only z := h when the line of sight
// lies in that plane).
void CIRLOZ(double& x, double& y, double& z, double& h);
