#pragma once
// Routines that the database folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of lower folders link fakes from database/fakes/.
//
// One section per owner folder, in layer order (the order of VT_LAYERS in the
// top CMakeLists.txt); a routine is declared once, in its owner's section.
// What geometry/upcalls.h and runtime/upcalls.h declare (IGETVP, PXFIL2,
// LINSTY, block_list_recording, the redraw and shaded-view services of the 3-D
// view, …) is not repeated here.
//
// XJCLR resets, in a fixed order, the per-drawing state of the subsystems
// above the database through the hooks marked "For the clear" (each owner
// defines its own).
#include <cstdint>

#include "geometry/upcalls.h"
#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"

// ---- Graphics kernel and device layer (graphics/) ----

// Extents against the clip window: 0 outside, 1 crossing, -1 inside.
void GCHEC3(double* extents, int32_t& result);
// GCHEC3's result is -1 (sooner when a corner is seen outside).
bool extents_inside_window(double* extents);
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
// Erases the drawn cross-hair cursor and sets the window cursor back (the
// Layers dialog).
void hide_cursor();
// Sets the display palette entry of the pen to the packed RGB colour.
void set_palette_pen(int32_t& pen, int32_t& rgb);

// Returning the interactive state to neutral (SET_NOLOCK): clears the
// redraw-interrupt word that the redraw's interrupt poll reads; SET_NO_STOP(1)
// makes redraws uninterruptible, 0 interruptible again.
void clear_redraw_interrupt();
void SET_NO_STOP(int32_t& flag);

// For the clear.
// Frees the block (reference symbol) display-list arrays.
void FREE_BLOCK_ARRAYS();
// The two drag-preview state words := -99 (no preview).
void reset_drag_preview();
// World/screen mapping from the view size (modes 1 and 2 of the clear).
void INITT2();
// Four words of the last-located point (XJPLST) := 0.
void reset_located_point();
// Clears the view and the background bitmap before a full redraw.
void NEWPAG();

// ---- Line types, fonts and text (text/) ----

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

// For the clear.
// Pen map: entry p (1..4000) := p - 1, so pen n draws with pen n.
void reset_pen_map();
// The current line state: line-type and thickness words 0, both pen words 1,
// two further pen words 7, the rest 0; pen of the current-layer area 1.
void reset_line_state();
// Resets the dash state and the working values of the dash-pattern table.
void LINBRS();
// Creates the built-in line types from the dash-pattern table.
void INIT_LTYPES(int32_t& ierr);
// Empties the TrueType font table and reads the default font settings.
void init_ttf_table();
// The text state: font slots empty, current text values to their defaults,
// stroke-font arrays 0, loaded font name blank, font renumbering table 0.
void reset_text_state();
// Clipping of text strokes on (1) or off (0).
void SYMCLI(int32_t& on);

// ---- Entity display (display/) ----

// The drawers: each draws one entity in the current raster mode (mode: 0
// normal, 1 erase, 2 highlight where the drawer takes one).
void XJWL1(int32_t& line);
void XJWC1(int32_t& n, int32_t& mode, int32_t& work);
void XJWCA(int32_t& n);
void XJWP1(int32_t& n, int32_t& mode, int32_t& zero, int32_t& work, int32_t& zero2);
void XJWS1(int32_t& n, int32_t& mode, int32_t& work);
// Marks the insertion point of symbol n with a small box.
void DRAW_SYMBOL_REF_PT(int32_t& n);
// Plane |n|'s vertex list: its words (inactive vertices with their edge
// words and repeats left out; mode 0 closes the list with its first word) in
// plaver_words, and its vertex points in plaver_vertices (mode 0 without
// repeats; a negative n adds the centre of every circle edge). Stops at the
// lists' sizes with a trace line.
void PLAVER(int32_t& n, int32_t& words, int32_t& vertices, int32_t& mode);
inline constexpr int32_t kPlaverMaxWords = 507000;
inline constexpr int32_t kPlaverMaxVertices = 96000;
const int32_t* plaver_words();
const int32_t* plaver_vertices();

// HATRES resets the hatch state, HATSET sets it up from a plane's pattern
// code, fill code, hatch origin point and hatch angle (tenths of a degree). While the circle
// conversion switch is on, the circle drawer (XJWCA) turns the outline into
// points joined by lines instead of drawing it. The curve drawer's vertex work
// list: x of vertex i (1..48,000; at or below -1e18 when unset) and whether the
// vertex is switched on.
void HATRES();
void HATSET(int32_t& code, int32_t& fill, int32_t& origin, int32_t& angle10);
void set_circle_conversion(int32_t on);
double curve_work_vertex_x(int32_t i);
int32_t curve_work_vertex_on(int32_t i);

// Symbol strings.
// The drawing's base PDF-page symbol: n = the first active PDF-page symbol
// from the symbol block start to the highest (0 when none), left loaded in
// XJTEXT; its file path goes to string slot 1; value = its word 6;
// orientation 2 when wider than high, else 1.
void GET_BASE_PDF(int32_t& n, int32_t& value, int32_t& orientation);
// The string of the symbol in XJTEXT (a text's characters, or the block name
// or file path of the other kinds) into the string work area (XJTMPC),
// blank-padded; len = its length.
void UNPACK_SYMSTR(int32_t& len);

// The block list: its store, counters := 0 and current block name blank.
parray_header*& block_list_store();
void reset_block_list_counters();

// Returning the interactive state to neutral (SET_NOLOCK): clears the
// block/external-reference flag IN_REFSYM reports.
void clear_refsym_flag();

// For the clear.
// Frees every raster image loaded through the imaging library.
void clear_images();
// The flag that insert builders and symbol placement set and the redraw tests.
void clear_insert_redraw_flag();
// Frees the image and PDF handles of all bitmap symbols.
void DESTROY_BITMAPS(int32_t& mode);
// Clears the viewports, sets the view mode and clip, and redraws.
void SETVMD(int32_t& mode);
// Clip flags of the draw walkers.
void CLPSTX(int32_t& a, int32_t& b, int32_t& c);
// The block-display word shared with the print redraw := 0.
void clear_print_block_word();
// The drawing-has-raster-images flag := 0.
void clear_raster_images_flag();
// Reference-drawing word, symbol-pick word, points-shown toggle and five
// plane and circle drawing words := 0.
void reset_display_toggles();
// The curve-generation state XJCUMD: first two words 1, fourteen more 0.
void reset_curve_generation();
// The hatch state XJHAT: empty pattern, spacing and offset 0, scales 1.0.
void reset_hatch_state();
// Thick-line tag and drawing-has-wipe-outs flag := 0.
void clear_wipeout_flags();
// Viewport-clip word of the draw walkers 0, its companion -99, in-redraw 0.
void reset_draw_walker_clip();
// TrueType suspension states (code 2 clears the saved state).
void SUSPEND_TTF(int32_t& code);
void SUSPEND_TTF_HIDE(int32_t& code);

// ---- Native drawing files (files/) ----

// For the clear.
// The drawing-has-RGB-pens flag := 0.
void clear_rgb_pens_flag();
// Name of the sub-drawing being read := blank.
void clear_subdrawing_name();
// Name of the drawing being read := blank.
void clear_reading_name();

// ---- DWG/DXF reader interface (dwgread/) ----

// Rebuilds the colour-to-pen table used for mark-up entities.
void load_pen_map_markup();

// Bridges to the Windows layer: NUL-terminated texts with their lengths.
void get_df3_name(char* name, int32_t& len, int32_t& item, int32_t& block, int32_t& status);
void get_layer_record(char* name, int32_t& len, int32_t& layer, int32_t& colour, int32_t& ltype,
                      int32_t& state, int32_t& weight, int32_t& current);
void dxfin_get_attrib_value(char* value, int32_t& len);
void get_ucs_record(char* name, int32_t& len, double* origin, double* x_axis, double* y_axis,
                    int32_t& status);

// ---- Drawing import (import/) ----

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
// The key of an attribute name in the name table (name(1:len), at most 32
// characters), the name being appended when missing; 0 when the table is full.
int32_t INIT_NGA(TextRef name, int32_t& len);
// Writes text(1:n) as one line to the engine's debug trace.
void TRACE_STRING(TextRef text, int32_t& n);
// The two flags under which a mark-up layer met by the import registers the
// page-number attribute: the entities section of a file is being read, and a
// point carrying the extra-data flag 0x2000 was met.
int32_t import_reading_entities();
int32_t import_met_extra_data_point();
// 1 while a DXF or DWG file is being read or written (read by the clear).
int32_t dxf_running_flag();

// For the clear.
// The two insert-name tables and their counters := 0.
void clear_insert_name_tables();
// Drawing limits of the file header: -1e8 .. +1e8 on every axis.
void reset_drawing_limits();
// The named axes (user coordinate systems) of the drawing := none.
void clear_named_axes();
// The hyperlink count := 0.
void reset_hyperlink_count();

// ---- Views and shading (views/) ----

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
// Sets the move/copy transform from three scales, three rotation angles
// (degrees) and three shifts, and flags it as set.
void TRASET(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz);
// 1 when the shaded view is on (n = -1 only asks).
int32_t IMODE_RENDER(int32_t& n);

// For the clear.
// 1 while the next drawing goes to an image (the clear then does nothing).
int32_t draw_to_image_flag();
// Zoomed-to-all flag, number of named views, view-changed flag := 0.
void reset_view_session_values();
// The shaded-view data out-of-date flag := 1.
void mark_shaded_data_out_of_date();
// The viewport-clip flag := 0.
void clear_viewport_clip_flag();
// Tolerances: base 1.0, doubled 2.0, zero 0.001 (single precision), scale
// values 1.0 and 0.0, and the further scale value 1.0.
void reset_tolerances();
// Display scale doubles := 1.0.
void reset_display_scales();
// The pixel widths of line thicknesses 1..24 at a display scale (the clear
// passes 1.0).
void SETSCU(double& scale);
// The drawing offset XJOFF := 0, 0, 0.
void reset_drawing_offset();
// Empties the view history: 30 levels, matrices the identity.
void reset_view_history();
// Display scale back to 1; back to the base display scale (not while a block
// reference is read or drawn); clip window on, sized to the view.
void XJSSC3();
void SCALCK();
void SETCLI();

// ---- Documents and settings (documents/) ----

// The Layers dialog over count positions of the sorted layer order. On OK the
// on flag of each position is written to flags[0..count-1], chosen takes the
// layer state picked in its list (-1 = none) and result is 0; on cancel result
// is -1 and nothing is written.
void layers_dialog(int32_t* flags, int32_t& count, int32_t& chosen, int32_t& result);
// Bridge to the Windows layer: copies the name of the file being opened into
// string slot 1.
void get_open_file_name_c();

// For the clear.
void close_pdf_document();
// Windows-side view state of the drawing.
void reset_view_state_c();
// Frees the layer on/off flag sets of the layer-state table.
void free_layer_flag_sets();
void set_linetypes_on(int32_t& flag);
// Placed-by-world-file 0, chosen layer state -1.
void reset_document_session_values();
// The session's active-view word := 0.
void reset_active_view_word();
// Document-kind flags of the current drawing.
void CLR_VIEWER_VARS();

// ---- Selection, inquiry and measurement (inquiry/) ----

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

// For the clear.
// The three viewer-header scale factors 1.0; drawing-has-measurements 0.
void reset_measure_header();
void clear_measure_settings_flag();
// LUPREC := 4 and its text "4".
void reset_units_precision();
// The four measure attribute keys := 0.
void CLR_MEASURE_VARS();
// The selection state: no selection list, the window decides (count -1).
void reset_selection_window_state();

// ---- Mark-up and QA symbols (markup/) ----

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
// The pen of dimension and measure entities (the first pen INIT_DIM_PENS
// stored).
int32_t dimension_pen();
// Makes page_count and current_page those of the shown document.
void set_markup_document_pages(int32_t& page_count, int32_t& current_page);

// The mark-up layer.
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

// For the clear.
// The mark-up command's placement flag and the mark-ups-being-drawn flag := 0.
void clear_markup_placement_flags();
void reset_qa_state();
// QA numbering, mark-up text offsets and pens back to their settings.
void reset_markup_qa_state();
// Mark-up-layer-exists 0, unsaved edits 0, text font slot 0, layer index -1.
void reset_markup_session_values();
// Page count 1, current page 1, QA rotation angle 0.
void reset_markup_pages();
// The QA selection-list count := -1.
void reset_qa_selection_count();
// The QA selection list store (created on the first clear).
parray_header*& qa_selection_store();
// The mark-up edits folder index := 0.
void clear_markup_edits_folder();
// The QA attribute reset flag := 0.
void clear_qa_attribute_reset_flag();
// The count of stored user QA attributes := 0.
void clear_user_qa_attribute_count();
// Reserved QA attribute tags re-created, the others blank.
void INIT_QA_NGAS();

// ---- Printing (print/) ----

// 1 while a print range of the drawing is being drawn.
int32_t print_range_switch();
// Ends it: the next drawing pass tests the drawing against its window again.
void clear_print_range_switch();

// ---- Application frame (app/) ----

// For the clear: checked state of a display toggle's toolbar button and menu
// item.
void set_toggle_button_state(int32_t& toggle, int32_t& on);
