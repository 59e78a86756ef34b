#pragma once
// Routines that the native drawing files call in folders above them. Each is
// defined by the folder that owns it (which includes this header, so the
// signatures stay one); tests of files/ link fakes from files/fakes/.
#include <cstdint>

#include "runtime/fixed_text.h"

// ---- drawing import (import/) ----
// The layer mode of the DXF/DWG import (2: every entity read makes its layer
// the current layer).
int32_t import_layer_mode();
// The extents of the circle record in the buffer (XJCIRC) from points in the
// circle's own plane (its frame set up by CIRTRA), taken into world
// coordinates: ARC_EXTENTS resets them to the counter-clockwise arc from
// start to end with the axis points it passes; STO_ELIPS_PT_TO_EXT widens
// them by one point of an ellipse. (The full circle's, CIRCLE_EXTENTS, is
// declared with the display's upcalls.)
void ARC_EXTENTS(double& cx, double& cy, double& sx, double& sy, double& ex, double& ey, double& r);
void STO_ELIPS_PT_TO_EXT(double& x, double& y);
// The named views (1..128): centre x and y, the two view sizes, two 3-D
// triples (10 doubles) and a 56-character name.
int32_t named_view_count();
void set_named_view_count(int32_t count);
void STORE_VIEW(int32_t& n, double* values, TextRef name);
void named_view(int32_t n, double* values, TextRef name);
// The hyperlink entity list (entries 0..count - 1, kind and entity number;
// a point is kind 7) and the temporary copy the drawing-file writer renumbers.
int32_t hyperlink_count();
void STORE_HYPER_ENT(int32_t& kind, int32_t& n);
void GET_HYPER_ENT(int32_t& i, int32_t& kind, int32_t& n);
void GET_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n);
void STORE_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n);

// ---- views and shading (views/) ----
// Pushes the current view onto the view history.
void GLEVEL(int32_t& mode);
// Installs the 3-D view: the view matrix (16 doubles), the eye distance kept
// with it, the nine view parameters (eye, target and up direction), the 3-D
// flag and the view's pair of words.
void PUTVI1(double* matrix, double& value, double* params, int32_t& flag3d, int32_t* pair);
// Installs the window origin, pixel scale and plan rotation (degrees).
void PUTVIE(double& x, double& y, double& size, double& angle);
// The display scale (below 1e-6 taken as 1); XJSSC2 after a drawing was read.
void XJSSC(int32_t& mode, double& scale);
void XJSSC2(double& scale);
// The current view as the drawing files' view header holds it (31 doubles:
// size, origin x, y, rotation, 16 matrix elements, the value kept with the
// matrix, the 3-D flag, nine view parameters).
void current_view_header(double* view);
// The shaded view's planes: those from first on (ierr 0 on success), all.
void INSPLA(int32_t& first, int32_t& ierr);
void INSOPL();

// ---- documents and settings (documents/) ----
// The flag the layout display sets while a layout is being shown; the layer
// reader clears it once it has added the mark-up layer.
int32_t& showing_layout_flag();

// ---- selection, inquiry and measurement (inquiry/) ----
// The measurement settings of the drawing; set_ marks them as the drawing's own.
void get_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision);
void set_measure_settings(double& scale, int32_t& use_dimlfac, int32_t& append_label, int32_t& system,
                          int32_t& length_units, int32_t& area_units, int32_t& precision);
// The drawing-has-its-own-measurement-settings flag and DIMLFAC.
int32_t& measure_own_settings();
double& measure_dimlfac();
// After a drawing was read: the keys of the measurement attributes, and the
// labels and boundaries linked again to the entities that carry them.
void INDEX_MEASURE_NGAS();
void UPDATE_MEASURE_LINKS();
// The same for what a read merged into the drawing: the entities numbered
// above before[kind - 1] only, partners found among them.
void update_measure_links_above(const int32_t before[6]);

// ---- mark-up and QA symbols (markup/) ----
// 1 while the engine extracts a mark-up text from a block file.
int32_t markup_text_extraction();
// The text being extracted for the Edit Text dialog: its height and bits 0-15
// of its code word; the text itself is in string slot 4.
void set_text_edit_source(double& height, int32_t& code_half);

// QA numbering kept with the drawing. The prefix and last text pass through
// string slot 1: get_ gives 1 (prefix) or a positive value (last text) with
// the text in the slot, else 0; set_ takes the slot's text, or clears it for 0.
void get_qa_next_number(int32_t& n);
void set_qa_next_number(int32_t& n);
int32_t get_qa_number_increment();
void set_qa_number_increment_f(int32_t& n);
int32_t get_qa_alpha_prefix();
void set_qa_alpha_prefix(int32_t& flag);
int32_t get_qa_last_text();
void set_qa_last_text(int32_t& flag);
// The QA tag table: 6 + the user tags when the QA tags are in use, else 0;
// the keys of the four special attributes (1..4) and of tags 1..100, the
// names (32 characters) and values (256) of tags 7..100; the user-tag count
// (a positive count also sets the user-tags flag).
int32_t INQ_HAS_QA_TAGS();
int32_t& qa_special_key(int32_t i);
int32_t& qa_tag_key(int32_t i);
TextRef qa_tag_name(int32_t i);
TextRef qa_tag_value(int32_t i);
void set_qa_user_tags(int32_t count);
