#pragma once
// Pen colours and shifting the drawing. Colours are packed RGB integers
// r x 65536 + g x 256 + b.
#include <cstdint>

inline constexpr int32_t kPenCount = 4000;
inline constexpr int32_t kStartupPens = 300;  // pens the start-up fills
inline constexpr int32_t kWhite = 16777215;
inline constexpr int32_t kBlack = 0;

// Default colours: background, foreground, and the default colour of pen p
// (entry p - 1).
struct XjColrBlock {
  int32_t background = kBlack;
  int32_t foreground = kWhite;
  int32_t pen[kPenCount] = {};
  int32_t rgb_pen_count = 0;  // the drawing's RGB pens 301..300 + count (0: none)
};
extern XjColrBlock XJCOLR;

// The colour in use for each pen (entry p - 1).
struct XjPenxBlock {
  int32_t rgb[kPenCount] = {};
};
extern XjPenxBlock XJPENX;

// Pens 1..300 get their default colour in the pen table, and the display a
// copy adjusted to stay visible on the background.
void XJSTCL();
// Adjusts rgb for the pens that would vanish on the background (pens 8 and
// 61 in the background colour show in the contrast colour; pen 62 in the
// contrast colour shows in the background colour), then sets the display's
// palette entry of the pen.
void SET_PEN_COL_1(int32_t& pen, int32_t& rgb);
// Moves the drawing by minus the offset: active points, symbol insertion
// points and the extents of every symbol, curve, circle and plane. The
// drawing extents are rebuilt from the moved points.
void XJSHF(double& dx, double& dy, double& dz);
// Subtracts the offset from an extents array; a nonzero angle makes it unset.
void SUBTXY(double* ext, double& dx, double& dy, double& dz, double& angle);
