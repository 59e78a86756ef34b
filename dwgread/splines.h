#pragma once
// SPLINE entities and spline-fit POLYLINEs staged for the import as B-spline
// curves (control points and a degree) or as polylines through computed
// points, through the shared vertex buffer and its pieces; wide spline-fit
// polylines as chains of filled faces. Every accessor takes its arguments by
// reference.
#include <cstdint>
#include <vector>

#include "dwgkit/readers.h"
#include "geometry/bezier_pieces.h"

struct SplineState {
  int32_t degree = 3;     // of the staged B-spline (the POLYLINE header resets it to 3)
  int32_t evaluated = 0;  // a closed SPLINE was evaluated into points
  // The staged points are a chain of Bezier pieces of the degree (piece j
  // takes points j*degree .. j*degree + degree), not a uniform B-spline's
  // control points.
  int32_t bezier_chain = 0;
};
extern SplineState spline_state;

// The Bezier chain of the spline's degree, knots and weights over its
// control points (x, y, z triples, as the caller placed them); none (degree
// 0) where they define no curve, the chain's degree would be above
// kMostChainDegree or its points more than one curve holds.
inline constexpr int32_t kMostChainDegree = 9;
BezierChain spline_bezier_chain(const dwgkit::Spline& s, std::vector<double> points);

// The degree of the staged B-spline.
void dxfin_get_spline_degree(int32_t& degree);

// Reads the SPLINE in the walk's buffer into the vertex buffer (item 36):
// the Bezier chain of its control points, degree, knots and weights (points
// along it when it leaves its plane: item 29 then), the control points of a
// B-spline fitted through its fit points, or (more fit points than
// "MaxSplineSegs", or a failed fit) the fit points with the spline mark set;
// a closed fitted SPLINE evaluated into points (item 29 then). 0, or 2 to
// skip it.
int32_t read_spline();

// A spline-fit POLYLINE's VERTEX record.
struct SplineVertex {
  double x = 0, y = 0, z = 0;
  int32_t flags = 0;  // 8 fit vertex, 16 frame control point
  double start_width = 0, end_width = 0;
  int32_t start_width_present = 0, end_width_present = 0;
  double bulge = 0;
};
// Reads the POLYLINE's VERTEX records (the header was read) into the spline
// vertex buffer and sets the width marks (items 26 and 131): 0, or 2 to skip.
int32_t read_spline_fit_polyline();
// Copies the VERTEX in the walk's buffer and steps to the next entity; 1
// when that is no VERTEX (SEQEND); error 1 when the kit had none.
int32_t read_spline_fit_vertex(SplineVertex& vertex, int32_t& error);
// Room for one more record (1), or 0 when memory runs out; the buffer freed.
int32_t spline_vertex_buffer_reserve();
void spline_vertex_buffer_free();
const std::vector<SplineVertex>& spline_vertex_records();
// From the piece cursor, over at most a batch of records: the frame control
// points (returned) and the fit vertices (a record of neither kind counts,
// and is marked, as a fit vertex).
int32_t count_spline_frame_vertices(int32_t& fit_count);

// 1 while records remain after the piece cursor.
void dxfin_more_bspline(int32_t& more);
// The next run of the spline-fit POLYLINE: its frame control points (flags
// 16: a B-spline) when there are 5 to 100 of them and fewer than 4 fit
// vertices each, else its fit vertices (flags 8: a polyline); plus the
// extended-data flags. more is always 0.
void dxfin_get_spline_run(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                          int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                          int32_t& flags);
// The wide spline-fit POLYLINE's fit vertices into the vertex buffer with
// their widths (item 131); then a filled face per segment.
void dxfin_fit_bspline();
void dxfin_next_thick_bspline(int32_t& more);
