#pragma once
// The entity readers that the walk calls: each stages the entity in the
// walk's buffer and gives its result (2: skip the entity).
#include <cstdint>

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

// Circles, arcs and ellipses; the OLE frame and SHAPE (built or skipped).
int32_t read_circle();
int32_t read_arc();
int32_t read_ellipse();
int32_t read_ole2frame();
int32_t read_shape();

// The readers of the other entity families.
int32_t read_block_start(int32_t& block_slot, int32_t& status);  // 1 use, 2 skip, -4 external reference
int32_t read_insert(int32_t& block_slot, int32_t& error);       // 1 use, 2 or -3 skip
int32_t block_table_kind(int32_t block_slot);                   // -5, -6: a translated external reference
int32_t read_dimension(int32_t& block_slot);                    // 2 skip, else the item (209)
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
// The extra-data flags back to 0.
void clear_entity_xdata_flags();
// The layout entry being filled is dropped (a read that starts again).
void discard_open_layout();
// 1 while an external reference is being translated.
int32_t xref_translation_active();
// 1 while the block being read is an anonymous dimension or table block.
int32_t current_block_is_dimension_block();

// What the polyline readers carry from one call of the walk to the next.
struct PolylineState {
  int32_t pieces_pending = 0;  // 1 line pieces, 2 an arc piece
  int32_t flags = 0;           // DXF 70
  int32_t closed = 0, closed_in_n = 0;
  int32_t m_count = 0, n_count = 0;
  double start_width = 0, end_width = 0;
  int32_t plain_width_mark = 0, constant_width_mark = 0, varying_width_mark = 0;
  int32_t solid_mark = 0;
  int32_t spline_as_polyline = 0, spline_as_polyline_fit = 0;
  int32_t ocs_applies = 1;     // 0 for 3-D polylines and meshes
};
extern PolylineState polyline_state;
// The carry-over of the last polyline cleared (width marks, pieces).
void clear_polyline_carry_over();
