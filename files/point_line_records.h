#pragma once
// The point section and the line (kind 2), curve (kind 3) and circle (kind 4)
// records of the drawing stream, written from the condensed database and read
// back after the entities already loaded. The drawing-file routines use the U
// stream, the block-file routines (_DF3) the V stream.
//
// Points and entities are numbered consecutively in a file; references are
// written through the renumbering maps of condensing and read back by adding
// the numbers in use before the read (XJLAST).
#include <cstdint>

void STORE_POINTS();
void STORE_POINTS_DF3();
// written = 1 when a record was written.
void STORE_LINE(int32_t& n, int32_t& written);
void STORE_LINE_DF3(int32_t& n);
void STORE_CURVE(int32_t& n);
void STORE_CURVE_DF3(int32_t& n);
void STORE_CIRCLE(int32_t& n);
void STORE_CIRCLE_DF3(int32_t& n);

// ierr set when a point could not be created or the read failed.
void READ_POINTS(int32_t& count, int32_t& ierr);
void READ_POINTS_DF3(int32_t& count, int32_t& ierr);
// The rest of a line record (after its kind word); ierr from the line
// allocation, or 1 when the read failed.
void READ_LINE(int32_t& ierr);
void READ_LINE_DF3(int32_t& ierr);
void READ_CURVE(int32_t& bulge_mirror);
void READ_CURVE_DF3(int32_t& bulge_mirror);
void READ_CIRCLE(int32_t& circle_mirror);
void READ_CIRCLE_DF3(int32_t& circle_mirror, double& largest_scale, int32_t& nga, int32_t& version);
