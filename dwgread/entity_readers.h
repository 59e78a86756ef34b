#pragma once
// The entity readers that the walk calls: each stages the entity in the
// walk's buffer and gives its result (2: skip the entity).
#include <cstdint>

#include "dwgkit/record.h"

// Points, lines and faces.
int32_t read_point();
int32_t read_line();
int32_t read_face(int32_t item);  // 3DFACE (8) and SOLID (20)
int32_t read_trace();
// The mesh set-ups of items 13 and 14 (error 1 when memory ran out).
void setup_polygon_mesh(int32_t& error);
void setup_polyface_mesh(int32_t& error);
// The POLYLINE header: the item code by its flags, 0 to skip it.
int32_t read_polyline_header();
// A MESH, given out as a polyface mesh (item 14); 0 to skip it.
int32_t read_mesh();

// Circles, arcs and ellipses; the OLE frame and SHAPE (built or skipped).
int32_t read_circle();
int32_t read_arc();
int32_t read_ellipse();
// An ellipse with no minor axis (its ratio 0, or smaller than a circle
// record keeps) is read as a line: the points of its range lie on the major
// axis, from the least to the largest cosine of its parameters (start, end).
bool ellipse_is_a_line(const dwgkit::Record& e);
void ellipse_line(const dwgkit::Record& e, double start[3], double end[3]);
int32_t read_ole2frame();
int32_t read_shape();

// The readers of the other entity families.
int32_t read_block_start(int32_t& block_slot, int32_t& status);  // 1 use, 2 skip, -4 external reference
int32_t read_insert(int32_t& block_slot, int32_t& error);       // 1 use, 2 or -3 skip
int32_t block_table_kind(int32_t block_slot);                   // -5, -6: a translated external reference
int32_t dxfin_read_text();
int32_t read_attdef(int32_t& error);
int32_t dxfin_read_rtext();
int32_t read_2d_polyline();  // 2 skip, 30 or 38 replace the item
int32_t read_lwpolyline();
int32_t read_spline_fit_polyline();
int32_t read_hatch();        // 2 skip, -1 a hatch that needs an explode
int32_t read_mline();
int32_t read_spline();
int32_t read_wipeout();
void read_polyline_arc_segment();
int32_t read_leader();       // 2 rejected
int32_t read_tolerance();    // 2 rejected
int32_t read_image();
// The entity filter (paper flag); 1 skips the entity.
int32_t entity_is_skipped(int32_t paper_flag);
// The extended-data check: the flags bit.
int32_t check_entity_xdata();
// Closes the extended data check_entity_xdata left open.
void close_entity_xdata();
// The extra-data flags back to 0.
void clear_entity_xdata_flags();
// The layout entry being filled is dropped (a read that starts again).
void discard_open_layout();
// 1 while an external reference is being translated.
int32_t xref_translation_active();
// 1 while the block being read is an anonymous dimension or table block.
int32_t current_block_is_dimension_block();

// What the polyline readers carry from one call of the walk to the next, and
// what the piece accessors read of the staged polyline.
struct PolylineState {
  int32_t pieces_pending = 0;  // 1 line pieces, 2 an arc piece
  int32_t flags = 0;           // DXF 70 of the POLYLINE
  int32_t raw_flags = 0;       // the light-weight polyline's flags (0x200 closed, 0x4, 0x10, 0x20)
  int32_t closed = 0, closed_in_n = 0;
  int32_t m_count = 0, n_count = 0;
  double start_width = 0, end_width = 0;  // the POLYLINE's default widths; the last vertex's
  double default_widths[2] = {0, 0};  // the POLYLINE's, for vertices without widths
  double constant_width = 0;   // the single width (the smallest of varying widths)
  double elevation = 0;        // z of a light-weight polyline, less the block base
  double width_pair[2] = {0, 0};  // the first segment's widths (two-point traces)
  int32_t plain_width_mark = 0, constant_width_mark = 0, varying_width_mark = 0;
  int32_t special_width = 0;   // 0 none, 1 filled donut, 2 ring donut
  int32_t solid_mark = 0;
  int32_t spline_as_polyline = 0, spline_as_polyline_fit = 0;
  int32_t spline_mark = 0;     // the buffer holds a spline's fit points
  int32_t skip_duplicates_once = 0;
  int32_t ocs_applies = 1;     // 0 for 3-D polylines and meshes
  int32_t vertex_ocs = 0;      // the vertices are in the POLYLINE's entity coordinate system
  // The streamed 3-D polyline.
  int32_t in_polyline = 0, arc_pending = 0, last_vertex = 0, emit_closing = 0, arc_end_pending = 0;
  double pending_bulge = 0;
  double arc_start[3] = {0, 0, 0}, arc_end[3] = {0, 0, 0};
  double first_point[3] = {0, 0, 0};
  int32_t first_saved = 0;
  double resume_point[3] = {0, 0, 0};
  int32_t resume = 0;
  double previous_start_width = 0, previous_end_width = 0;
  int32_t width_changed = 0;
};
extern PolylineState polyline_state;
// The carry-over of the last polyline cleared (width marks, pieces).
void clear_polyline_carry_over();
// The staged polyline's widths, marks and closed flag back to their start
// (the plain-width mark set for drawings of version code 7 or more).
void reset_polyline_state();
// 1 while a mark-up polyline is drawn: its pieces are built filled.
int32_t markup_drawing_flag();
