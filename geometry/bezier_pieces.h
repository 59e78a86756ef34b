#pragma once
// B-splines of any degree, knot vector and weights turned into a chain of
// Bezier pieces of one degree: piece j takes chain points j*d .. j*d + d, so
// that neighbouring pieces share their end point. A curve without weights
// (or with equal ones) becomes the pieces of its own degree, exactly; a
// rational curve becomes cubic pieces within a given distance of it, since a
// chain has no weights. The chain is what the curve drawer traces, measures
// and hands to the writers, whatever the curve's knots were.
//
// Refused (an empty chain): a degree below 1, fewer control points than
// degree + 1, a knot vector whose length does not fit the control points or
// that runs backwards, weights of the wrong count or not above zero, and
// numbers that are not finite. The caller then keeps its own fallback.
#include <cstdint>
#include <vector>

struct BezierChain {
  int32_t degree = 0;
  std::vector<double> points;  // x, y, z triples
  int32_t count() const { return int32_t(points.size() / 3); }
};

// The chain of the B-spline of control points (x, y, z triples), degree,
// knots (control points + degree + 1 of them) and weights (empty for none)
// over its whole parameter range, knot degree .. knot count - degree - 1.
// Rational pieces are split until their cubics lie within tolerance.
BezierChain bezier_chain(int32_t degree, const std::vector<double>& knots, const std::vector<double>& points,
                         const std::vector<double>& weights, double tolerance);

// The clamped uniform knot vector of n control points and the degree: degree
// + 1 zeros, 1 .. n - degree - 1, then degree + 1 times n - degree.
std::vector<double> clamped_uniform_knots(int32_t n, int32_t degree);

// The knot vector of a closed, periodic curve whose n control points are
// followed by the first `degree` of them again: evenly spaced, unclamped.
std::vector<double> periodic_uniform_knots(int32_t n, int32_t degree);

// The point at t (0..1) of the Bezier piece of degree + 1 points (x, y, z
// triples) starting at `piece`, by de Casteljau.
void bezier_point(const double* piece, int32_t degree, double t, double out[3]);

// The length of the chain in the plane (x and y), by Gauss-Legendre
// quadrature over each piece cut into spans that turn little: far closer
// than a millionth of the length for any piece without a cusp.
double bezier_chain_length_2d(const double* points, int32_t count, int32_t degree);

// The chords each piece needs so that no chord lies farther than tolerance
// from the piece (in x and y): the bound d (d - 1) / 8 max |second
// difference| / m squared of a polynomial piece's chord error; at least one.
int32_t bezier_piece_chords(const double* piece, int32_t degree, double tolerance);
