#pragma once
// Curves made from lists of points, circles turned into chains of lines, and
// the sample indexes of a curve's vertex work list.
#include <cstdint>

// Curve of the given type through the points pts[0..npts-1] (point numbers;
// the sign is kept in the vertex list, the curve is entered in the user list
// of each |point|), in the dimension pen with the given thickness index, on
// the current layer and the current page; drawn once stored. ierr = 1 (and
// nothing made) when no curve number is left.
void ADD_CUR(int32_t* pts, int32_t& npts, int32_t& type, int32_t& n, int32_t& ierr,
             int32_t& thickness);

// Every circle of the latest addition drawn as points joined by lines, then
// removed for good.
void CIRTPL0();

// Six sample indexes 1 <= idx <= n of the curve drawer's vertex work list:
// first, second, a third and two thirds in, the last but one and the last,
// moved off vertices that are unset or switched off (2 to 5 forward, 6 back).
void CURVE6(int32_t& n, int32_t* idx);
