#pragma once
// Adding points (merged within a tolerance) and lines, and entering the
// entities that use points in those points' user lists.
//
// Tolerances are single-precision. The merge search only looks at points of
// the latest addition (from the point block start on), so entities of
// separate additions never share points through it.
#include <cstdint>

// A z this close to 0 is stored as 0 (and does not make the drawing 3-D).
inline constexpr double kFlatZ = 0.00001;

// n := a point within the tolerance, else a new point. z below 0.00001 in
// size is taken as 0. When an existing point is taken, x and y get its
// coordinates (z stays as given). tol above 0.02 in size is in drawing
// tolerances, smaller ones in thousandths of them; 0 (or up to 1e-8 after
// that) always makes a new point. n = 0 when the point limit is reached.
void GSETPT(double& x, double& y, double& z, int32_t& n, float& tol);
// n := the point of the latest addition with the smallest sum of axis
// distances, each within tol drawing tolerances (tol 0: 0.000001 of one),
// skipping points whose users are all absent; ties go to the higher number,
// an exact hit ends the search. When found, x, y, z get its coordinates;
// else n = 0. The last located point becomes x, y, z.
void GGETP3(double& x, double& y, double& z, int32_t& n, float& tol);
// A new point n, active with no users; z up to 0.00001 in size is stored as 0,
// a larger one marks the drawing as 3-D. GSETP1 widens the drawing extents,
// GSETP0 (points read from block files) does not. ierr 1: point limit, n unchanged.
void GSETP1(double& x, double& y, double& z, int32_t& n, int32_t& ierr);
void GSETP0(double& x, double& y, double& z, int32_t& n, int32_t& ierr);

// A line between two coordinate triples: both end points through GSETPT with
// the tolerance -0.01, then GADDLN. A line whose end point could not be
// stored is refused (ierr 1).
void GADDL1(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& line,
            int32_t& ierr);
// A line between points pts[0] and pts[1] in the current line state, drawn,
// with message 1096 when the points are the same.
void GADDLN(int32_t* pts, int32_t& line, int32_t& ierr);
// Refuses identical end points (ierr 1; message 1096 only when msg is not 0);
// else line := 0 and ADDLN2.
void ADDLN1(int32_t* pts, int32_t& pen, int32_t& ltype, int32_t& thick, int32_t& msg, int32_t& draw,
            int32_t& line, int32_t& ierr);
// Stores a new line (ierr 1 at the line limit), enters it in its points'
// user lists, makes pen, line type and thickness the current line state and
// packs them into the line's attribute words; draws it when draw is not 0.
void ADDLN2(int32_t& line, int32_t* pts, int32_t& pen, int32_t& ltype, int32_t& thick, int32_t& draw,
            int32_t& ierr);

// User-list registration. None of them changes a list while a block or an
// external reference is being read or drawn.
// Line n in the lists of pts[0] and pts[1].
void GSETLN(int32_t* pts, int32_t& n);
// Curve n (for each of its vertex points), symbol n (its insertion point),
// plane n (for each of its vertex points).
void GSETCU(int32_t& p, int32_t& n);
void GSETSY(int32_t& p, int32_t& n);
void GSETPL(int32_t& p, int32_t& n);
// Circle n in the lists of p1 and p2, and of p3 when p3 is not 0 and differs
// from p2.
void GSETCI(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& n);
// Circle n in the list of a further defining point p > 0.
void GSETCE(int32_t& p, int32_t& n);
// Appends ref to point p's user list unless it is there already; p below 1
// does nothing.
void GSETXX(int32_t& p, int32_t& ref);
