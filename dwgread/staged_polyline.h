#pragma once
// The staged polyline taken apart into pieces for the import's builders:
// straight runs, arc segments (bulges) and the filled faces and arcs of wide
// polylines; the streamed 3-D polyline; the thick-segment outlines; and the
// mark-up polylines that the mark-up tools build in the same vertex buffer.
// Every accessor takes its arguments by reference.
#include <array>
#include <cstdint>
#include <vector>

#include "dwgread/staged_entities.h"
#include "dwgread/vertex_buffer.h"

// The most points a straight run carries.
inline constexpr int32_t kPolylineBatch = 16000;

// Piece kinds.
inline constexpr int32_t kPieceRun = 29, kPieceArc = 129, kPieceFilledSegment = 130, kPieceFilledArc = 132;

// The next piece of the staged polyline: more 1 and its kind while pieces
// remain; more 0 when the polyline is exhausted (the extended-data flags and
// the spline mark then cleared). A filled straight segment (130) is staged
// as a face already.
void dxfin_next_polyline_piece(int32_t& kind, int32_t& more);
// The next straight run: angles (3), points (x, y, z triples, room for
// kPolylineBatch), per-point words, their count, the properties, the width
// pair (2), more, error, the flags word (extended-data flags + 2 x the
// spline mark) and closed (always 0: a closed polyline repeats its first
// vertex).
void dxfin_get_lwpolyline(double* angles, double* points, int32_t* words, int32_t& count, int32_t& layer,
                          int32_t& pen, int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more,
                          int32_t& error, int32_t& flags, int32_t& closed);
// Stages the arc of the bulged segment at the cursor (delivered then by
// dxfin_get_arc) and advances the cursor; error is always 0.
void dxfin_get_polyline_arc(int32_t& error);
// The arc from vertex s to vertex e of bulge b staged (as the polyline arc
// segments are), in the entity's plane.
void stage_bulge_arc(const double s[3], const double e[3], double bulge);
// Drops consecutive equal points (x, y, z triples) in place, the last point
// always kept; nothing when the skip-once mark is set (which it clears).
void remove_duplicate_vertices(double* points, int32_t& count);

// ---- The streamed 3-D polyline ----

// The next run of the 3-D polyline's vertices (points: room for
// kPolylineBatch triples); more 1 while vertices remain.
void dxfin_get_curve(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                     int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                     int32_t& flags);
void dxfin_get_curve_c(double* angles, double* points, int32_t& count, int32_t& layer, int32_t& pen,
                       int32_t& linetype, int32_t& lineweight, double* widths, int32_t& more, int32_t& error,
                       int32_t& flags);
// Reads the VERTEX in the buffer (less the block base) and moves on: bit 0
// when it was the last one.
int32_t read_curve_vertex(double* point);

// ---- Wide polylines ----

// A thick-segment outline: up to 4 corners with their edge flags.
struct ThickOutline {
  StagedFaceVertex corner[4];
  int32_t count = 0;
};
// The outline of the segment from vertex a to vertex b (constant flag 1:
// the constant width, else vertex a's start and end widths); its corner
// count (3 or 4).
int32_t thick_segment_outline(ThickOutline& outline, int32_t a, int32_t b, int32_t constant);
// The outline of a segment of half-widths w1 and w2; its corner count.
int32_t outline_of_segment(ThickOutline& outline, const double a[2], const double b[2], double w1, double w2);
// Moves corners of A and B to the meeting points of their side edges
// (corners a0-a3 against b0-b3, b1-b2 against a1-a2) unless the turn is
// sharper than 35 degrees.
void mitre_thick_faces(StagedFaceVertex* a, int32_t a0, int32_t a1, int32_t a2, int32_t a3, StagedFaceVertex* b,
                       int32_t b0, int32_t b1, int32_t b2, int32_t b3);
// Turns the wide arc segment just staged by dxfin_get_polyline_arc into a
// staged solid hatch (inner and outer arc joined by two lines); the entity
// line type, which it sets to continuous meanwhile.
int32_t dxfin_get_thick_arc();
// Stages the filled face of the segment at the cursor, mitred against its
// straight neighbours, and advances the cursor.
void build_thick_segment_face(int32_t constant);
// A closed two-half-circle polyline of constant width staged as a solid
// hatch of one or two circles: 30, else 0.
int32_t stage_donut_hatch(int32_t closed, int32_t count);
// A filled outline of points in buffer coordinates (world points less the
// block base), closed back to its first point, staged as a solid hatch of
// line edges in the entity's plane (a tilted one when its plane is active,
// else the world's at the first point's height): ITYPE_HATCH, or 0 when it
// has fewer than three points.
int32_t stage_filled_outline(const std::vector<std::array<double, 3>>& points);
// An open two-vertex polyline with unequal or large widths staged as a
// filled trace: 38, else 0.
int32_t stage_wide_segment_trace(int32_t closed, int32_t count, const double widths[2]);

// ---- Mark-up polylines ----

// Starts a mark-up polyline at (x, y): the echo colour and width, the
// mark-up layer, the pen (the mark-up, text, dimension-text or QA pen) and
// the constant width (of a text border 0.06 x the text height).
void markup_poly_start(double& x, double& y, int32_t& text, int32_t& closed, int32_t& dimension);
// Appends a point and echoes the new segment.
void markup_poly_add_point(double& x, double& y);
// Appends an arrow head (wing, tip, wing) at the last point.
void markup_leader_arrow();
// The leader of a QA symbol is built (mode), its width value.
void set_qa_leader_mode(int32_t& mode, double& value);
// 1 while the leader of a QA symbol is built.
int32_t qa_leader_mode();
// The mark-up block's base (the first point), the point count; with more
// than 2 points, or relative set, the points become relative to the base.
void dxfin_get_markup_block(double& base_x, double& base_y, double& base_z, int32_t& count, int32_t& relative);
// The mark-up drawing flag (mark-up pieces are built filled).
void set_markup_drawing_flag(int32_t& flag);

// The properties under which the polyline pieces are built (the mark-up's
// while the pen cursor is shown) and the staged constant width.
void get_markup_or_entity_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                                double& width);
