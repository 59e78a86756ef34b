#pragma once
// The kit writers of texts, block inserts and solid-fill hatches, and the
// fixed contents of the QA symbol blocks. Every argument by reference; texts
// and block names come in string slot 1. Plane angles are three angles in
// degrees (about Z, about X, about Y), as for the other entity writers.
#include <cstdint>
#include <string>

// ---- TEXT ----

// The string as a TEXT holds it: "[[" runs (with any "[" that follows) are
// dropped, the first, third, ... run also drops the one character after it
// (the code character of the run it opens), and "^" becomes "^ ".
std::string wdxf_clean_text(const std::string& text);
// A TEXT of the string in slot 1 at the point: alignment code 0..8 (left,
// right, centre, each on the baseline, in the middle and at the top; any
// other code left/baseline), rotation in radians, obliquing factor (the
// shear of the text's frame), height and width factor (a negative one is
// written as its size, upside down or backwards), in the ARIAL style, or in
// the style that keeps engine font `style` where the export made one
// (wdxf_keep_font_style).
// A justified text's first point lies the text length (or half of it) back
// from the point along the rotation; the point is its second point.
void wdxf_text(double* point, double& length, double& unused, int32_t& underline, int32_t& alignment,
               double* angles, double& rotation, double& obliquing, double& height, double& width_factor,
               int32_t& style, int32_t& ltype, int32_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps);

// ---- INSERT ----

// An INSERT of the block named in slot 1 (cleaned as a block name); a block
// not written yet gets a place holder with the insertion point as its base,
// which its definition replaces later. The scales are made positive (in the
// caller's variables too). The symbol's attributes go with it as extended
// data, with "ID_ENT=" of the entity number when with_id is set and
// "FLAGS=" when the flags are not 0. Status 0, or -3 when the place holder
// cannot be recorded (nothing is written).
// The kind word of the reference the next wdxf_insert writes (mark-up,
// framed text, background: the reader gives it back), written with it as
// "KIND=" when it is not 0 and forgotten after.
void wdxf_set_insert_kind(int32_t kind_word);
void wdxf_insert(double* point, double& rotation, double* angles, double& sx, double& sy, double& sz, int32_t& ltype,
                 int32_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps, int16_t& attributes_follow,
                 int32_t& entity, int32_t& flags, int32_t& with_id, int32_t& status);

// ---- Solid-fill HATCH, streamed path by path and edge by edge ----

// lw is the line weight (the plane's thickness).
void wdxf_begin_hatch(int16_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps);
void wdxf_hatch_begin_path(int32_t& edges);
void wdxf_hatch_line_edge(double* start, double* end);
// A circular arc from start to end about the centre; its radius is the
// distance of the start from the centre.
void wdxf_hatch_arc_edge(double* start, double* end, double* centre, int16_t& counter_clockwise);
void wdxf_hatch_end_path();
// Appends the HATCH with the paths written since wdxf_begin_hatch.
void wdxf_end_hatch(int32_t& paths, int32_t& slot);

// ---- The QA symbol blocks (after wdxf_begin_block of the block, slot 2) ----

// The balloon: a solid HATCH of a disc and a pointed ring, and two LINEs.
void wdxf_hatch_symbol_block();
// The ring: one closed LWPOLYLINE of width 0.05, a circle of radius 0.5.
void wdxf_ring_symbol_block();

// The symbol in the buffer: its pen, thickness and line type into XJCML, and
// its layer, or -1 when the export leaves that layer out.
int32_t unpack_symbol_output_layer();
