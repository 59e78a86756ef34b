#pragma once
// Copying symbols and the helpers of group moves. A block move marks the
// selection in the renumbering maps (SETVAL), sets the move transform
// (TRASE1), reads, transforms and stores the selected points (GETPGL,
// PTSTD1) and re-points the entities that use them (NEWPTZ, COPYCU); COPYST
// makes an independent copy of a symbol with its text and attributes.
//
// During a move the maps read: 0 = not part of the move; a selected entity
// maps to its own number negated; a selected point maps to itself until the
// move enters the number of the point that replaces it.
#include <cstdint>

// Clears the maps over the latest addition and marks the selection in them.
// With copy flag 0 (a move) selected lines are erased and made inactive at
// once.
void SETVAL(int32_t& spare1, int32_t& spare2, int32_t& copy_flag);
// flag 1: sets the move transform from three scales, three rotation angles
// (degrees) and three shifts; otherwise nothing.
void TRASE1(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz, int32_t& flag);
// Coordinates of point p, in the current local axes when they are in force.
void GETPGL(int32_t& p, double& x, double& y, double& z);
// New coordinates of point p (z within 0.00001 of 0 is stored as 0; a
// farther z marks the drawing as 3-D); the drawing extents take it in.
void PTSTD1(double& x, double& y, double& z, int32_t& p);
// Moves reference ref from p's user list to new_point's and sets p :=
// new_point; nothing when new_point is p or 0.
void NEWPTZ(int32_t& p, int32_t& new_point, int32_t& ref);
// Re-links curve n, in place, to the points the point map gives (a point
// without a map entry stays); arc pieces (circle references) and bulge words
// stay as they are. The extents are reset and the frame angles follow the
// move transform. m := n.
void COPYCU(int32_t& n, int32_t& spare, int32_t& m);
// Collects curve n's vertex values into the vertex table and stores the
// curve in the buffer as curve n.
void XJCUR7(int32_t& n, int32_t& count, int32_t& spare);
// Copies the values of curve n's vertex list into the vertex table.
void CURVER(int32_t& n, int32_t& count);
// Copies symbol n as a new symbol new_symbol (0 at the symbol limit) with its
// insertion point at x, y, z: its own copy of the text, its linked points
// through the point map, its attributes; frame angles for the move transform.
void COPYST(int32_t& n, double& x, double& y, double& z, int32_t& new_symbol);
// Counts plane n's distinct vertices and stores the plane in the buffer as
// plane n.
void XJPLA7(int32_t& n, int32_t& count, int32_t& spare);
// Re-links plane n in place like COPYCU (a point without a map entry stays;
// hatch-boundary references and loop markers are left), widening its extents
// by the new points; with da above -990 its frame turns by da degrees about
// z (recomputed for the move transform in a 3-D drawing). m := n.
void COPYPL(int32_t& n, int32_t& spare, int32_t& m, double& da);
// Enters plane in the user lists of curve's vertex points (mode 1) or takes
// it out of them (other modes), up to the first inactive point.
void CURPLA(int32_t& mode, int32_t& curve, int32_t& plane);

// The vertex table that CURVER fills (positions 1..count).
inline constexpr int32_t kCurveVertexTableSize = 507000;
const int32_t* curve_vertex_table();
