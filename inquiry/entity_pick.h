#pragma once
// Picking one entity under a located position: the generic pick and its
// count, the per-kind pickers and the flashing of a candidate for accept or
// reject. SENTI1 is declared with its database callers, SYMSL1 and SYMSEL
// with the display's.
//
// Answers of a flash and of the locates: 1 accept (left button), 2 reject
// (middle button, or Shift with the left button), above 2 the pick ends
// (right button, or a menu command that arrived meanwhile: 4).
//
// Modes: 998 a lone candidate is taken at once, several are flashed; 999
// every candidate is flashed, even a lone one; the count modes (-8 lines,
// -9 circles, 997 curves, 99 and 100 symbols and surfaces) only count.
#include <cstdint>

#include "database/upcalls.h"
#include "display/upcalls.h"

// The number of candidates near the world position, counted kind by kind
// (lines, curves, circles, symbols, surfaces) and stopping at 2; symflag 1
// leaves the number texts of QA symbols out.
void CHECK_NUM_ENT(int32_t& symflag, double& x, double& y, double& z, int32_t& count);
// Flashes entities ids(first..last) (entity ids) in the highlight pen until
// the user answers; key = the answer.
void FLASH_ENT(int32_t* ids, int32_t& dim, int32_t& first, int32_t& last, int32_t& key);
// Blinks the highlight until a button is pressed or a menu command arrives.
void GETPUK(int32_t& key);

// The pick modes above: a lone candidate taken at once, every candidate
// flashed. Modes below kGivenPointModes locate their own position and say
// when nothing was found; from it up the caller gives the position.
inline constexpr int32_t kPickLone = 998, kConfirmEach = 999;
inline constexpr int32_t kGivenPointModes = 990;

// Lines near the position (modes 0, 998, 999, count -8).
void GGETLN(double& x, double& y, double& z, int32_t& line, int32_t& mode, int32_t& cancel);
// The interactive curve pick: key := the last key code.
void CURSEL(int32_t& curve, int32_t& key);
// Curves near the position (modes 0 interactive, 997 count, 998, 999); mode
// holds the last key code afterwards.
void CURSL0(int32_t& curve, double& x, double& y, double& z, int32_t& mode, int32_t& cancel);
// The interactive circle pick: circle in is one to leave out; key in is the
// mode for CIRSL1, out the key of the locate; x, y, z the located point moved
// onto the circle picked.
void CIRSEL(int32_t& circle, int32_t& key, double& x, double& y, double& z);
// Circles near the position (modes -9 count, 999, others: a lone one taken);
// circle in is one to leave out; mode := 1, then the last flash's answer;
// the point is moved onto the circle picked.
void CIRSL1(int32_t& circle, int32_t& mode, double& x, double& y, double& z, int32_t& cancel);
// Surfaces whose boundary holds the position (modes 9 interactive, 99
// count, 998, 999); plane in is one to leave out; the interactive locate
// writes its key into mode, an abandoned confirmation 8; cancel stays 0.
void PLASEL(int32_t& plane, double& x, double& y, double& z, int32_t& mode, int32_t& cancel);
// Boundary points 1..n of the shared point buffer to view coordinates.
void TSCRPT(int32_t& n);
