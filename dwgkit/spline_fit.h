#pragma once
// The cubic B-spline through a spline's fit points, as CAD programs keep it
// beside the fit points: knots and control points.
#include <vector>

#include "dwgkit/record.h"

namespace dwgkit {

// How the fit points' parameters are spaced.
enum class KnotSpacing { Chord = 0, SquareRootChord = 1, Uniform = 2 };

// The cubic through fit points q (two or more): parameters from 0 by the
// spacing (not scaled to 1), knots four times the first parameter, the
// inner ones, four times the last; control points one more at each end than
// fit points. A tangent that is given (not zero) is the curve's derivative
// by that parameter at its end; an end without one has no bending (second
// derivative zero). False, with knots and controls empty, for fewer than two
// points, two equal neighbours spaced by their chords, or numbers beyond use.
bool cubic_through_fit_points(const std::vector<Point3>& q, KnotSpacing spacing, const Point3& start_tangent,
                              const Point3& end_tangent, std::vector<double>& knots, std::vector<Point3>& controls);

}  // namespace dwgkit
