#pragma once
// Inquire > Line and the pieces of it that other reports share: the layer
// line and the distance report of two points.
#include <cstdint>

// Inquire > Line: picks lines and reports each until the user ends the pick.
void INQLIN();
// The report of line number line; leaves its two ends as the vertex list.
void INFOL1(int32_t& line);
// The layer line of the layer in bits 0-11 of word (0 is the first layer);
// nothing for a layer outside the table.
void PRTLAY(int32_t& word);
// The distance report of two points (From, To, offsets, length, with area 1
// the area, and the distance projected on the XY plane) into the report the
// caller started.
void VWPRTDIS(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& area);
