#pragma once
// The engine's circles in the edit file: each circle, arc, ellipse or spiral
// arc brought into its own plane, measured and written as a CIRCLE or ARC, an
// ELLIPSE, or a POLYLINE that follows the spiral.
#include <cstdint>

// The most segments of a spiral arc's polyline: a huge radius would make the
// save run for ever.
inline constexpr int32_t kMostSpiralSegments = 48000;

// Writes the circle whose record is loaded, from its pen word, axis ratio
// word (the minor-to-major ratio x 10,000) and point numbers (further: a
// point on the major axis of an ellipse, else 0).
void DXF_WRCRC(int32_t& pen_word, int32_t& ratio_word, int32_t& centre, int32_t& start, int32_t& end,
               int32_t& further);
// The points of the loaded circle pressed into its plane (world
// coordinates; F zero without a further point), its start and end angles
// measured counter-clockwise in that plane from its X axis, or from the
// major axis of an ellipse (a1 <= a2, at most a full turn apart), and the
// angle of the major axis (0 without a further point).
void GET_COPLANAR_CIR_COORDS(int32_t& centre, int32_t& start, int32_t& end, int32_t& further, double* C, double* S,
                             double* E, double* F, double& a1, double& a2, double& axis_angle);
// The distance of two points of three doubles.
double DIST_3D(double* a, double* b);
// Sets a point of three doubles to 0.
void ZERO_COORD(double* p);
// The segment count of a spiral arc from radius r1 to r2 over the sweep
// (radians): one per five drawing units of its mean length, at least 20 and
// at most kMostSpiralSegments.
int32_t spiral_segment_count(double r1, double r2, double sweep);
