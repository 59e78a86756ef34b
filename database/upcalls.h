#pragma once
// Routines that the database folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from database/fakes/.
#include <cstdint>

#include "geometry/upcalls.h"
#include "runtime/fixed_text.h"

// ---- line types, fonts and text (text/) ----

// Packed attribute words (layer, line type, direction, opacity).
int32_t IGETLAY(int32_t& word);
void PUTLAY(int32_t& word, int32_t& layer);
void PUTOPA(int32_t& word, int32_t& value);
// The attribute words of the current line state for a new entity.
int32_t IPACK_LAYER_LINTYP();
int32_t IPACK_PEN_LINETH();
// Kind of the symbol in XJTEXT: 1 or 0.
int32_t IS_TEXT();
int32_t IS_BITMAP();
int32_t IS_PDF();
// Line state: the current pen-width index (0..31, set by LINWDS, corrected by
// SETLWD) and the line-reference switch (on while references are drawn in
// their own line style).
int32_t& line_state_pen_width_index();
int32_t line_state_ref_switch();
// The current pen, line-type index and thickness index for the next entity
// (both indexes counted from 0), read and set as one (the setter sets both
// words of each of the three pairs).
void current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness);
void set_current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness);
// The current line state from an entity's pen/thickness and layer/line-type
// words (by-layer values taken from the layer table).
void LINSN2(int32_t& pen_word, int32_t& layer_word);
// The current line-type index.
void LINSN3(int32_t& ltype);

// ---- graphics kernel and device layer (graphics/) ----
// (IGETVP, PXFIL2, LINSTY and block_list_recording: geometry/upcalls.h)

// Extents against the clip window: 0 outside, 1 crossing, -1 inside.
void GCHEC3(double* extents, int32_t& result);
void GLINWD(int32_t& width);
// Device line width of pen-width index 0..31.
int32_t line_width_of_index(int32_t index);
// Drawing-pass flags: the drawers skip their window tests / line clipping;
// the out-of-limit flag, set when a point beyond the coordinate limit was met.
int32_t& inside_window_flag();
int32_t& no_clipping_flag();
int32_t& out_of_limit_flag();
// Line raster mode for what is drawn next: 0 normal pen, 1 background colour
// (erases), 2 inverting highlight; -99 restores the mode before the last call.
void LINMOD(int32_t& code);
// The pick marker (a cross in a small square) around a world point; mode 1
// is the form used when erasing a symbol's marker.
void DRAWPT_XBOX(double& x, double& y, double& z, int32_t& mode);
// Full redraw of the current drawing.
void REDRAW();
// The last located point (XJPLST), overwritten by the point adders.
void set_last_located_point(double& x, double& y, double& z);

// ---- entity display (display/) ----

// The drawers: each draws one entity in the current raster mode (mode: 0
// normal, 1 erase, 2 highlight where the drawer takes one).
void XJWL1(int32_t& line);
void XJWC1(int32_t& n, int32_t& mode, int32_t& work);
void XJWCA(int32_t& n);
void XJWP1(int32_t& n, int32_t& mode, int32_t& zero, int32_t& work, int32_t& zero2);
void XJWS1(int32_t& n, int32_t& mode, int32_t& work);
// Marks the insertion point of symbol n with a small box.
void DRAW_SYMBOL_REF_PT(int32_t& n);
// Plane |n|'s distinct vertices (bulge words, inactive points and repeats
// skipped): count, and first = the first of them (0 when none). For a
// negative n the vertices also go into the vertex table (plaver_vertices).
void PLAVER(int32_t& n, int32_t& count, int32_t& first, int32_t& work);
// The vertices PLAVER collected last for a negative plane number.
inline constexpr int32_t kPlaverMaxVertices = 96000;
const int32_t* plaver_vertices();

// ---- drawing import (import/) ----

// 2 while the import reads paper space.
int32_t import_paper_space_mode();
// 1 while the import writes a viewport's drawing without its frozen layers:
// condensing then keeps only what is shown.
int32_t import_visible_only_switch();
// 1 while a DXF or DWG file is being read or written: condensing then shows
// no message.
int32_t import_in_dxf_switch();
// Index of the paper-space copy of a layer.
int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer);

// ---- views and shading (views/) ----

// Entity id of entity n of a kind.
int32_t IGET_DBASE_ID(int32_t& kind, int32_t& n);
// Recomputes an entity's frame angles (degrees) for the move/copy transform
// in force combined with the current local axes; flag 0 recomputes whatever
// the drawing holds.
void ADJANG(double& a1, double& a2, double& a3, int32_t& flag);
// The drawing's base tolerance (XJTOLE): 1.0 after a clear, rescaled with the
// display units; point merging works in multiples of it.
double drawing_tolerance();
// The move/copy transform: 1 when set (then pivot gets its 3 doubles and
// matrix its 16, row-major), else 0 and nothing written.
int32_t move_transform_of(double* pivot, double* matrix);

// ---- selection, inquiry and measurement (inquiry/) ----

// Block name of the reference symbol in XJTEXT.
void GET_BLOCK_NAME(TextRef name, int32_t& len);
// Picks one entity at the cursor (prompt "Select Entity"): key = the key code
// (above 2: the user ended the picking, kind 0), kind and n the entity found.
void SENTI1(int32_t& key, int32_t& mode, int32_t& kind, int32_t& n, double& x, double& y, double& z);
// The whole-drawing switch of range selection; 0 switches it off.
void SET_WHOLDR(int32_t& flag);
// The selection list that window and range selection fill: its count and
// entry i (1..count), an entity id (a point as -n).
int32_t selection_list_count();
int32_t selection_list_entry(int32_t i);

// ---- mark-up and QA symbols (markup/) ----

// Clears the symbol buffer for a new symbol.
void CLEAR_SYM_VARS();
// 1 while the mark-ups are being drawn.
int32_t G_DRAWING_MARKUPS();
// 1 while the QA routines' list-building mode (LSTLST) is on.
int32_t qa_list_building_mode();
// Mark-up session state: the mark-up-layer-only mode, the mark-up-text move
// switch, and the current page of the current document.
int32_t markup_layer_only_mode();
int32_t markup_text_move_switch();
int32_t markup_current_page();
// 1 while the block move erases a symbol.
int32_t markup_block_move_switch();

// ---- printing (print/) ----

// 1 while a print range of the drawing is being drawn.
int32_t print_range_switch();

// ---- local frames, circles through points and curve creation ----

// Entity display (display/). HATRES resets the hatch state, HATSET sets it
// up. While the circle conversion switch is on, the circle drawer (XJWCA)
// turns the outline into points joined by lines instead of drawing it. The
// curve drawer's vertex work list: x of vertex i (1..48,000; at or below
// -1e18 when unset) and whether the vertex is switched on.
void HATRES();
void HATSET(int32_t& pattern, double& angle, double& spacing, double& scale);
void set_circle_conversion(int32_t on);
double curve_work_vertex_x(int32_t i);
int32_t curve_work_vertex_on(int32_t i);

// Mark-up and QA symbols (markup/): the pen of dimension and measure entities
// (the first pen INIT_DIM_PENS stored).
int32_t dimension_pen();

// ---- entity display (display/): symbol strings and plane vertices ----

// The drawing's base PDF-page symbol: n = the first active PDF-page symbol
// from the symbol block start to the highest (0 when none), left loaded in
// XJTEXT; its file path goes to string slot 1; value = its word 6;
// orientation 2 when wider than high, else 1.
void GET_BASE_PDF(int32_t& n, int32_t& value, int32_t& orientation);
// The string of the symbol in XJTEXT (text, block name or file path) into
// buffer, blank-padded.
void UNPACK_SYMSTR(TextRef buffer);

// ---- drawing import (import/): attribute names and the debug trace ----

// The key of an attribute name in the name table (name(1:len), at most 32
// characters), the name being appended when missing; 0 when the table is full.
int32_t INIT_NGA(TextRef name, int32_t& len);
// Writes text(1:n) as one line to the engine's debug trace.
void TRACE_STRING(TextRef text, int32_t& n);

// ---- views and shading (views/): the move/copy transform ----

// Sets the move/copy transform from three scales, three rotation angles
// (degrees) and three shifts, and flags it as set.
void TRASET(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz);

// ---- mark-up and QA symbols (markup/): the shown document's pages ----

// Makes page_count and current_page those of the shown document.
void set_markup_document_pages(int32_t& page_count, int32_t& current_page);

// ---- layer table and layer states ----

// The current line state is read and set through current_line_state and
// set_current_line_state (line types, fonts and text, above).

// The redraw, the shaded view, the view-changed flag and the flushing of
// pending drawing that the Layers dialog uses are declared with the view's
// services in geometry/upcalls.h.

// Graphics kernel and device layer (graphics/): erases the drawn cross-hair
// cursor and sets the window cursor back.
void hide_cursor();

// DWG and DXF reader interface (dwgread/): rebuilds the colour-to-pen table
// used for mark-up entities.
void load_pen_map_markup();

// Drawing import (import/). The two flags under which a mark-up layer met by
// the import registers the page-number attribute (INIT_NGA is declared above):
// the entities section of a file is being read, and a point carrying the
// extra-data flag 0x2000 was met.
int32_t import_reading_entities();
int32_t import_met_extra_data_point();

// Views and shading (views/): 1 when the shaded view is on (n = -1 only
// asks).
int32_t IMODE_RENDER(int32_t& n);

// Documents and settings (documents/): the Layers dialog over count positions
// of the sorted layer order. On OK the on flag of each position is written to
// flags[0..count-1], chosen takes the layer state picked in its list (-1 =
// none) and result is 0; on cancel result is -1 and nothing is written.
void layers_dialog(int32_t* flags, int32_t& count, int32_t& chosen, int32_t& result);

// Mark-up and QA symbols (markup/).
// 1 when the text in string slot 1 is "_MARKUP", letter case ignored.
int32_t is_markup_layer_name();
// Records idx as the mark-up layer on the Windows side.
void mark_markup_layer(int32_t& idx);
// Sets the mark-up-layer toolbar button and menu check (1 = on).
void SET_MARKLAY_BUTTON_STATE(int32_t& state);
// Stores the current page number as the page-number attribute of entity n of
// the kind.
void STO_PAGENUM(int32_t& n, int32_t& kind);
// Mark-up state: the mark-up layer index (-1 = none), the mark-up-layer-exists
// flag, the setter of the mark-up-layer-only mode, and the page count of the
// current document.
int32_t& markup_layer_index();
int32_t& markup_layer_exists();
void set_markup_layer_only_mode(int32_t mode);
int32_t markup_page_count();

