#pragma once
// What the engine's kind writers share for the entity they write next: its
// line style (line-type code, width and line weight) and output pen from the
// current line state, its attributes queued as extended data; the point and
// line writers of the engine and the kit's LINE writer.
#include <cstdint>

// The current line state as the writers take it: the line-type code (the
// line-type index 0..8, else 0 continuous; 9 for a construction line), the
// width (0 for a construction line) and the line weight in hundredths of a
// millimetre (-1 by layer, -2 by block). A thickness index outside 0..31 is
// taken as 0.
void GET_ACAD_LINSTYLE(int32_t& code, double& width, int32_t& weight);
// The pen of the entity about to be written: the current pen, or 0 (by
// block) inside a block definition for the reference's own pen.
int32_t IGET_LPEN_OUT();
// Queues the attributes of entity n of the kind (1..7) from the position on,
// then "ID_ENT=" with the owner when it is above 0; position is left at the
// next free one. Nothing in the block phase.
void DXFOUT_NGAS(int32_t& kind, int32_t& n, int32_t& position, int32_t& owner);
// Queues "V_PAGE=" and the page of entity n of the kind at the position
// (which is not advanced), where the drawing keeps pages; nothing in the
// block phase.
void DXFOUT_PAGENUM_XDATA(int32_t& kind, int32_t& n, int32_t& position);
// Writes line n from point p1 to point p2 with its pen word unless the skip
// filter leaves it out.
void DXFOUT_LINE(int32_t& line, int32_t& p1, int32_t& p2, int32_t& pen_word);
// LINE, or while "ThickLines" applies to the width in model or paper space a
// POLYLINE of two vertices of that width. A layer index below 2 is taken as
// 1; a line with a coordinate that is not a finite number is left out with a
// trace line.
void wdxf_line(double* start, double* end, double& width, int16_t& lw, int32_t& pen, int32_t& ltype, int32_t& layer,
               int32_t& slot, int32_t& ps);
