#pragma once
// Queries on text entities: the kind of the symbol record in XJTEXT (a text,
// a block reference, a raster image or a PDF page, by the magnitude of its
// code word) and a text's properties and characters.
//
// Code word of a text: font number in the high half (its magnitude; 0 means
// font 1), justification in bits 0-3 of the low half. Magnitudes 990..999
// mark symbols that are not texts: 994 raster image, 995 PDF page, 998 block
// reference.
#include <cstdint>

#include "database/upcalls.h"  // IS_TEXT, IS_BITMAP, IS_PDF are declared there

// 1 when the magnitude is 998.
int32_t IS_REFSYM();
// 2 block reference, 4 raster image, 8 PDF page, else 1.
int32_t INQ_SYMTYP();
// The font number of the text in XJTEXT: the magnitude of its code word's
// high half, 0 counting as font 1.
int32_t symbol_font_number();

// Properties of text n: height 0, cosine 1, sine 0 when its code word is 0;
// else from the record, with a width factor below 1e-20 in size given (and
// written into the record buffer) as 1.
void SYM_PROPS(int32_t& n, double& height, double& width_factor, double& obliquing, double& cosine,
               double& sine, int32_t& font, int32_t& justification);
// The characters of text n into the shared text work buffer (XJTMPC) with
// their count; error 1 and length 0 when n is above the highest symbol or its
// record is empty.
void SYMSTR(int32_t& n, int32_t& length, int32_t& error);
// The height of the record in the buffer.
double SYM_HEIGHT(int32_t& n);
// Write the height or the width factor into the record buffer (the caller
// stores the record).
void SET_SYM_HEIGHT(double& height);
void SET_SYM_WDSCAL(double& width_factor);
// Width and height of text n in drawing units as it will be drawn, and its
// insertion point: its properties, font and characters go into the text
// state, the font store and the layout record, and stay there.
void XJSYWD(int32_t& n, double& width, double& height, double& x, double& y, double& z);
