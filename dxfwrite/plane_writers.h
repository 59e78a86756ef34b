#pragma once
// The engine's planes in the edit file: a plane with a solid or no fill as
// SOLIDs, a 3DFACE or a solid-fill HATCH, a plane with a hatch pattern or a
// symbol fill as the lines the plane drawer makes of it; and the walks of a
// plane's boundary list that count and write its loops.
//
// A boundary list holds point numbers; a negative word -v marks vertex v
// whose incoming edge is not straight, and the word after it describes that
// edge: a circle number, a bulge word (350,000,000 or more), minus a curve
// number, -32000 for no edge, or -32300, which starts a run of words up to
// and including the next negative one that the walks pass over. Word 0 ends
// the list and stands for the loop's first vertex.
#include <cstdint>

// The switches of the plane being written.
struct PlaneExportState {
  int32_t wipeout = 0;      // 1 or 2: the SOLIDs or HATCH carry "WIPEOUT=1" or "WIPEOUT=2"
  int32_t hatch_scale = 0;  // 1: the 3DFACE or HATCH carries "M_HATSCA=" first
  // A polygon fill other than the plain one (1) and the wipe-outs, which the
  // SOLIDs or the HATCH carry as "FILL=" (a highlight would else come back
  // as an opaque fill).
  int32_t kept_fill = 0;
};
extern PlaneExportState plane_export;

// The line weight of the plane being written, from the thickness of the
// current line state (its pen word unpacked): what its SOLIDs, 3DFACE or
// HATCH carry, so that the plane's thickness comes back.
int16_t plane_lineweight();
// One plane as a HATCH, SOLIDs or a 3DFACE (nothing without a loop).
void DXFOUT_SOLID_HATCH(int32_t& plane);
// One SOLID per loop of at most four corners.
void DXFOUT_SOLIDS(int32_t& plane);
// One SOLID of the loop from the cell (left after the loop); count: its
// corners.
void DXFOUT_SOLID(int32_t& plane, int32_t& owner, int32_t& cell, int32_t& count);
// One 3DFACE of invisible edges from the first loop.
void DXFOUT_3DFACES(int32_t& plane);
// The plane drawn through the plane drawer, its segments into the output.
void DXFOUT_PLANE_WITH_HATCHING(int32_t& plane);
// Queues "M_HATSCA=" and the plane record's hatch scale at the position
// (nothing in the block phase).
void DXFOUT_HATSCA_XDATA(int32_t& position);

// The edges of the next loop from the cell that has at least 3 edges or an
// arc edge (the cell is left at its first word), with its curve and arc edge
// counts; 0 when none is left.
int32_t ICOUNT_EDGES_THIS_LOOP(int32_t& cell, int32_t& curves, int32_t& arcs);
// The line edges a curve section gives: its generated points less one.
int32_t ICOUNT_CURVE_EDGES(int32_t& curve);
// The walks of the plane's list and the most edges one of them counts; the
// count stops once one walk counts more than four (the plane is then a
// HATCH whatever the others count).
void COUNT_BOUNDARY_PATHS(int32_t& plane, int32_t& walks, int32_t& most);
// 1 when the two points are one (each coordinate within 1e-8), else 0.
int32_t IS_DOUBLE_POINT(int32_t& a, int32_t& b);
// The plane as one solid-fill HATCH, a path per loop.
void DXFOUT_SOLID_HATCH_PARTS(int32_t& plane);
// One path of the edges counted; edges comes back as the straight edges
// written and the cell after the loop.
void DXFOUT_HATCH_BOUNDARY(int32_t& cell, int32_t& edges);
// One arc edge from point start to point end: about a circle entity's
// centre, counter-clockwise, or by a bulge word.
void DXFOUT_ARC_EDGE(int32_t& start, int32_t& end, int32_t& circle, int32_t& bulge);
// The line edges of a curve section from point start to point end: the
// curve's generated points, taken from the end nearer the start point.
void DXFOUT_SPLINE_EDGE(int32_t& curve, double& step, int32_t& start, int32_t& end);
// Generates the curve through the export with the step value, its points
// gathered (successive repeats dropped) into the work array XJTMP from entry
// 1 on, or only counted; their number. Nothing is written.
int32_t gather_curve_points(int32_t curve, double step, bool counting);
