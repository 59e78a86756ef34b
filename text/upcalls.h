#pragma once
// Routines that the text folder calls in folders above it. Each is defined by
// the folder that owns it (which includes this header, so the signatures stay
// one); tests of the text folder link fakes from text/fakes/.
//
// One section per owner folder, in layer order (the order of VT_LAYERS in the
// top CMakeLists.txt); a routine is declared once, in its owner's section.
// What the lower upcall headers declare (print_running, IN_REFSYM, …) is not
// repeated here.
#include <cstdint>

#include "database/upcalls.h"
#include "runtime/fixed_text.h"

// ---- Entity display (display/) ----

// The entity-inside flag of the draw walk (the line entry skips its window
// test while it is set) and the walk's default for it, which the line entry
// puts back after every line (both kept with the walk's clip flags).
int32_t& entity_inside_flag();
int32_t& entity_inside_saved();

// 1 while the contents of a block reference are being exploded into
// entities: character strokes then become line and arc entities.
int32_t explode_running();
// The accumulated scale of the block references being drawn (1.0 outside
// references).
double reference_scale();
// TrueType text mode: 1 when texts of the font (in: the text's font number;
// out: the font actually used) at this height are drawn with a TrueType face.
int32_t IUSE_TTF(int32_t& font, double& height);
// The font number the text now drawn actually uses (the record's font unless
// the text belongs to a line type, a 3-D view is active or it is too small).
int32_t IACTUAL_IFONT(int32_t& font, double& height);
// 1 when the text now drawn uses its TrueType face whatever the mode.
int32_t IS_HARD_TTF_FONT();
// Width of the first n characters of text in the TrueType face of the font;
// 1 when the width could be measured.
int32_t IGET_TTFWID(int32_t& font, TextRef text, int32_t& n, double& width, double& extent);
// The crossings of the segment (x1, y1)-(x2, y2) with the open polyline of n
// fence vertices (x, y, z each), ordered along the segment, written as (x, y)
// pairs into hits, never more than capacity of them; nhits = pairs written.
void INTSC0(int32_t& n, const double* fence, double& x1, double& y1, double& x2, double& y2, double* hits,
            int32_t& capacity, int32_t& nhits);
// 1 when (x, y) lies inside the closed polygon of the first n entries of the
// shared point buffer, else 0; crossings = boundary crossings counted.
int32_t PTIN(int32_t& n, double& x, double& y, int32_t& crossings);
// The shared point buffer: entry i (from 1) holds x, y, z at [3(i - 1)].
inline constexpr int32_t kSharedPointEntries = 48000;
double* shared_point_buffer();

// ---- DWG/DXF reader interface (dwgread/) ----

// The code of a "\U+hhhh" or "\u+hhhh" sequence held in the first n
// characters of string slot 1, else 0.
int32_t unicode_char_code(int32_t& n);
// The index (0..13) of the font named in string slot 1 among the known SHX
// fonts, negative when it is none of them.
int32_t shx_font_index();
// The left and right margins of a character in a known SHX font, times the
// height and the width factor.
void stacked_text_offsets(int32_t& font, int32_t& code, double& height, double& factor, double& left,
                          double& right);

// ---- Drawing import (import/) ----

// The stacking alignment word (block DXF): 1 + the alignment digit of the
// last stack recognised, 0 after the width pass reset it.
int32_t& stacking_alignment_word();

// ---- Views and shading (views/) ----

// A text that begins "$$:" is a field expression: it is replaced by its
// value and length becomes the value's length; other texts are left alone.
void CKDATI(TextRef text, int32_t& length);
// The view's tolerances (XJTOLE): the display scale unit and the drawing's
// arc coarseness factor (1.0 unless a drag preview is captured).
double display_scale_unit();
double arc_coarseness();
// Puts a coarseness in force.
void set_arc_coarseness(double factor);
// The current scale unit of the display: drawing units per pixel; it grows as
// the view is zoomed out. The dash-size test divides repeat lengths by it.
double current_scale_unit();
