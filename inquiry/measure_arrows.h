#pragma once
// The arrow heads of dimensions and path lengths: block references to the
// arrow blocks that ship beside the program, scaled with the mark-up text
// height and turned to lie along their line.
#include <cstdint>

// Arrow styles: 0 filled arrow 1, 1 filled arrow 2, 2 oblique, 3 none.
inline constexpr int32_t kNoArrows = 3;

// An arrow at (x, y, z): the block of the arrowhead style, or the path's
// "DIMARRP|" when iforce is 1; isym the new symbol (0 at the symbol limit).
void ADD_DIM_ARROW1(int32_t& isym, int32_t& iforce, double& x, double& y, double& z);
void ADD_DIM_ARROW2(int32_t& isym, int32_t& iforce, double& x, double& y, double& z);
// The arrow gets the page number and is drawn.
void PLACE_ARROW(int32_t& isym);
// Turns arrow isym to point from its insertion point towards (x, y); angle
// the direction in radians (upright on the screen when the two coincide).
void SET_ROT_ANGLE(int32_t& isym, double& x, double& y, double& z, double& angle);
// The direction from point 1 to point 2 in radians, the same way.
void GET_ROT_ANGLE(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& angle);
// The block name of an arrow: the program folder and the block's name.
void arrow_block_name(int32_t iforce, char* name256);
