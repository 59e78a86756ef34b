#pragma once
// Engine routines that fetch a value the Windows layer holds and hand it to
// engine code as blank-padded text with a length, or as numbers. Each blanks
// its output first, so a missing value arrives as blanks and length 0.
#include <cstdint>

#include "runtime/fixed_text.h"

// The name of the file being opened (blank and 0 when there is none).
void DB_GET_FNAME(TextRef name, int32_t& n);
// The block file name the reader gives block `block` (item code 117: "Xref "
// and the reference name); status 0.
void GETDXF_DF3NAME(TextRef name, int32_t& n, int32_t& item, int32_t& block, int32_t& status);
// Layer `layer` of the reader's layer list (name of 56 characters).
void GETDXF_LAYER(TextRef name, int32_t& n, int32_t& layer, int32_t& colour, int32_t& ltype,
                  int32_t& state, int32_t& weight, int32_t& current);
// The attribute text staged by the reader (at most 255 characters); blank
// with n = 1 when the reader reports a negative length.
void GETDXF_ATTRIB_VALUE(TextRef value, int32_t& n);
// The next user coordinate system: name cut to 8 characters, origin and axes;
// status -4 when the file has none, 1 while more follow, 0 for the last.
void GETDXF_UCS(TextRef name, int32_t& n, double* origin, double* x_axis, double* y_axis,
                int32_t& status);

// Year (two digits), month and day read from a 24-character clock text
// ("Mon Mar  7 10:00:00 2011"): year 99, day 0 and month 13 where the text
// holds no such value.
void date_from_clock_text(const char* text, int32_t& year, int32_t& month, int32_t& day);
