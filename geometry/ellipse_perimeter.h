#pragma once
// The perimeter of an ellipse, to the precision of a double: the length of
// its whole outline, not an approximation by a formula of its radii.

// The perimeter of the ellipse of semi-axes a and b (their signs ignored); 0
// when either is not finite.
double ellipse_perimeter(double a, double b);
