#pragma once
// The plot import driver's engine side: the sheet state of the file being
// read and the engine routines that the reader and its tests call.
#include <cstdint>
#include <string>

#include "plotimport/hpgl_interpreter.h"

struct PltinBlock {
  int32_t sheets = 0;     // sheets of the file in the session list (1 while the first is read)
  int32_t more = 0;       // 0 no further sheet, 1 another follows, -1 a later sheet ended with the file
  std::string sheet_name; // the file's name, under which every sheet is listed
  int32_t zoom_mode = 1;  // the start-up zoom mode of the read (3: the stored start-up view)
};
extern PltinBlock PLTIN;

// Header extents (x min, y min, z min, x max, y max, z max) and limits (x
// min, y min, x max, y max) of the sheet read: the drawing's extents widened
// by valid extents, else cleared.
void SET_EXTENTS(double* ext, double* rlim);
// Curves (or a line, for two vertices) from the vertex runs of the outline
// supplier; ktype the curve type (34 a spline of the staged degree); ierr 1
// when no curve number was left, else the supplier's status.
void DXFIN_LWPOLYLINE2(int32_t& ktype, int32_t& ierr);
