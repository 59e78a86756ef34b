#pragma once
// The header section of a read: the header values the import keeps (extents,
// limits, line-type scale, attribute mode, units, precision, the dimension
// length factor, the file's version code) and the coordinate offset by which
// the engine's axes are shifted while a drawing far from the origin is read.
#include <cstdint>

#include "runtime/fixed_text.h"

// Header values of the import.
struct DxfHeaderBlock {
  double extmin[3] = {0, 0, 0};
  double extmax[3] = {0, 0, 0};
  double limits[4] = {0, 0, 0, 0};   // model limits: x min, y min, x max, y max
  double plimits[4] = {0, 0, 0, 0};  // paper-space limits, the same order
  int32_t limits_flag = 0;           // 1: the model limits differ from the extents
  int32_t plimits_flag = 0;          // 1: the paper-space limits differ from the extents
  int32_t limits_valid = 0;          // asked by the viewer's limits code
  int32_t attmode = 0;               // the header's attribute display mode
  int32_t file_version = 0;          // the reader's version code (AC1002 = 0 ...)
  int32_t lunits = 0;
  int32_t luprec = 4;
  FixedText<20> luprec_text{"4"};
  int32_t luprec_length = 1;
  int32_t fillmode = 1;              // the fill switch of the hatch builders
  double dimlfac = 1.0;              // kept as its absolute value
};
extern DxfHeaderBlock DXFHDR;

// The large-coordinates offset of one read.
struct DxfOffsetBlock {
  int32_t large = 0;                  // 1 while the axes are shifted for a read
  double saved[3] = {0, 0, 0};        // the drawing offset at the start of the read
  double negated[3] = {0, 0, 0};
};
extern DxfOffsetBlock DXFOFS;

// The axes offset that XJAXE applies, its switch (1 once applied) and the
// offset mapped into the local axes (what the inquiry subtracts).
struct XjAxe0Block {
  double offset[3] = {0, 0, 0};
  int32_t shifted = 0;
  double local_origin[3] = {0, 0, 0};
};
extern XjAxe0Block XJAXE0;

// Reads the header values (error: the reader's status; the values it set are
// taken over whatever it is). Nothing while merging.
void READ_HEADER_SECTION(int32_t& error);
// Shifts the axes by the negated drawing offset when a component of it
// exceeds 1 in size.
void CHECK_XYZ_OFS();
// Axes offset := offset, then XJAXE.
void SET_AXES_WITH_OFFSET(double* offset);
// Undoes the shift of CHECK_XYZ_OFS at the end of a read.
void SET_LARGE_VALUES_OFFSET();
// Extents, limits and the drawing limits := 0, both limits flags 0, the
// limits-valid flag 1.
void ZERO_EXTMINMAX();
void ZERO_DVALS(double* values, int32_t& n);
// The header's line-type scale becomes the drawing's own (kept with it, the
// measure complex line types are sized against) and the one the dashes are
// drawn with.
void apply_header_line_type_scale();
