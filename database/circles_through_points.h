#pragma once
// Circles, arcs and ellipses built from points of the drawing, and the set-up
// of a circle's local frame before its coordinates are used.
//
// An arc is always stored so that it runs counter-clockwise in its own frame
// from its start point to its end point; a clockwise request is stored with
// the two exchanged.
#include <cstdint>

// Segment count given to every new circle (32 after a clear) and the default
// axis ratio x 10000 (reset by every XJCAD1; a ratio argument of 0 stands for
// 10000 directly).
struct XjCirComBlock {
  int32_t segments = 32;
  int32_t ratio = 10000;
};
extern XjCirComBlock XJCIR_COM;

// Work record that XJCAD1 hands to XJCIR: centre x, y, z, start x, y, z and
// the swept angle in radians (negative: clockwise).
constexpr int32_t kCircleWorkSize = 7;

// Circle or arc about the centre point from the start point to the end point
// (point numbers), drawn once created; n = the new circle, 0 when none.
// fourth 0 means the start point; ratio 0 means 10000 (a circle). segments is
// handed on; the record always takes the XJCIR_COM count. mode > 0: the minor
// arc; mode < 0: the circle takes the frame angles of the symbol in the symbol
// buffer; 0: the counter-clockwise arc from start to end.
void XJCAD1(int32_t& centre, int32_t& start, int32_t& end, int32_t& fourth, int32_t& segments,
            int32_t& ratio, int32_t& n, int32_t& mode);

// Creates and stores circle n from the work record: centre and start become
// points (merging with existing ones); end 0 becomes the start point (a full
// circle). segments and count receive the XJCIR_COM count. swapped = 1 when
// start and end were exchanged to make the stored arc run counter-clockwise.
// Centre and start on one point: message 1143 and n = 0; no circle number
// left: n = 0.
void XJCIR(double* work, int32_t& end, int32_t& fourth, int32_t& ratio, int32_t& segments,
           int32_t& count, int32_t& n, int32_t& swapped, int32_t& opacity);

// Loads circle n and makes its frame the current circle frame (frame angles
// and centre z all 0: no frame); k is always 0. While a block display list is
// recorded the frame goes into it (127 origin, 128 angles, or 129 off).
void CIRTRA(int32_t& n, int32_t& k);
// CIRTRA of the circle that XJCPTS has just loaded for drawing, its centre
// point given (not 0): the same frame without loading the circle again.
void circle_frame_of_loaded(int32_t centre);

// Frame angles (degrees) for a new circle: those of the current local axes,
// or of the circle frame when that was made from three points.
void GCTRAN(double& a1, double& a2, double& a3);

// k = the segment count for new circles.
void CIRNSD(int32_t& k);

// Hatch state for circle drawing: mode 0 resets it, any other sets it up.
void CIRARC(int32_t& mode);
