#pragma once
// Thin accessors through which the engine reads and writes points, lines,
// draw-order entries and the rotation word. Point and line numbers are
// checked against 0..20,000,000 before they index a store: outside it a read
// gives zeros and a write is refused.
#include <cstdint>

#include "database/entity_ids.h"
#include "runtime/paged_store.h"

// x, y, z of point n (inline: every line end and circle point of a redraw is
// read through it).
void PUTXYZ(int32_t& n, double* xyz);
inline void GETXYZ(int32_t& n, double* xyz) {
  xyz[0] = xyz[1] = xyz[2] = 0.0;
  if (n < 0 || n > kMaxPerKind) return;
  pnt_get(n, xyz[0], xyz[1], xyz[2]);
}

// End-point pair of a line; DISABLE_LINE makes the start point -|p1|.
void PUTLNP(int32_t& line, int32_t& p1, int32_t& p2);
void GETLNP(int32_t& line, int32_t& p1, int32_t& p2);
void DISABLE_LINE(int32_t& line);
// The pair, and for p1 above 0 the coordinates of both points (else zeros).
void GETLPC(int32_t& line, int32_t& p1, int32_t& p2, double& x1, double& y1, double& z1, double& x2,
            double& y2, double& z2);
// Coordinates of |p1| and p2; line := 0 when the line has no start point.
void GETLNC(int32_t& line, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);
// The same in 2-D as the view shows the points.
void GETLN0(int32_t& line, double& x1, double& y1, double& x2, double& y2);

// Attribute pair of a line into XJLLAY words 1 and 2 (returns word 1), and back.
int32_t NSTLIN(int32_t& line);
void PNSTLI(int32_t& line);
// Layer into XJLLAY word 2 and made current (0 = the current layer).
void SLINLA(int32_t& layer);

// Entry i of the draw order as kind (a line for family 1) and number.
void GET_DRAW_ORDER_ENT(int32_t& i, int32_t& n, int32_t& kind);
void GET_DRAW_ORDER_DF3(int32_t& i, int32_t& n, int32_t& kind);

// One integer on integer stack 1.
void PUSHL(int32_t& v);
void POPL(int32_t& v);

// Rotation word: cosine x 10000 in bits 0-15, sine x 10000 in bits 16-31.
void PCOSSI(int32_t& word, double& cos, double& sin);
void GCOSSI(int32_t& word, double& cos, double& sin);
