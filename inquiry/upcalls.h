#pragma once
// Routines of folders above the inquiry and measuring tools that they call.
#include <cstdint>

class QFont;
class QPaintDevice;

// ---- Markup and QA symbols (markup/) ----

// Builds a one-line label block from the staged text item and inserts it:
// kind 0 mark-up, 1 dimension, 2 path, 3 area; centred 1 puts it centred at
// (x, y) turned by angle (radians), 0 lets the user place it. status 1: no
// symbol; symbol the new reference; key how the placement ended (4 or more:
// ended, nothing left).
void ADD_MARKUP_TEXT_BLOCK(int32_t& status, int32_t& symbol, int32_t& kind, int32_t& centred, double& x, double& y,
                           double& angle, int32_t& key);
// Switches the mark-up layer on or off.
void TOGGLE_MARKUP_LAYER();
// 1 while a dimension text is being made (its pens are the dimension pens).
void set_dimension_text_flag(int32_t flag);
// The 22 pen colours the pickers offer: the colour number at a position
// (0..21), and the position of a colour number (0 when it is none of them).
int32_t markup_colour(int32_t position);
int32_t pen_colour_index(int32_t colour);
// The working dimension pens that the Measurement Styles dialog edits; 0 as
// text background means none.
int32_t& working_dim_pen();
int32_t& working_dim_text_pen();
int32_t& working_dim_text_bg();
// The working pens become the active ones.
void restore_markup_pens();
// The preview font of the settings dialogs: Arial of the given points on
// the device.
QFont create_preview_font(QPaintDevice* device, int32_t points);
// 1 when the text (a symbol) has a positive owner, which owner receives.
int32_t INQ_IS_QA_NUM(int32_t& text, int32_t& owner);

// The drawing's 2-D extents: those stored when valid, else its computed range.
void GET_EXTENTS(double& xmin, double& ymin, double& xmax, double& ymax);
// The number text of QA symbol `symbol` unpacked into the text work area
// (XJTMPC); its length, 0 when the symbol has none.
int32_t IGET_QA_NUM_VAL(int32_t& symbol);

// ---- DXF and DWG writing (dxfwrite/) ----

// Appends the boundary vertices of plane `surface` to the vertex list after
// entry count, advancing count (a last vertex repeating the first is dropped
// when more than three were collected), and makes count the list's count.
void UNPACK_HATCH_VERTS(int32_t& surface, int32_t& count);

// ---- Application frame (app/) ----

// 1 when a menu command arrived while a pick waited for its answer (set by
// the frame's message handling, cleared by set_pick_abort).
int32_t get_pick_abort();
