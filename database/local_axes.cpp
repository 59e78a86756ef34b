// The local frames of the entity kinds.
#include "database/local_axes.h"

#include "geometry/matrices.h"
#include "geometry/vectors.h"
#include "geometry/upcalls.h"

XjLocaBlock XJLOCA;
XjCir2Block XJCIR2;

void IROTL0() {
  for (double* m : {XJLOCA.circle_inverse, XJLOCA.circle_frame, XJLOCA.plane_inverse,
                    XJLOCA.plane_frame, XJLOCA.symbol_inverse, XJLOCA.symbol_frame,
                    XJLOCA.curve_inverse, XJLOCA.curve_frame}) {
    UNITMT(m);
  }
  // The conversions test these flags before using a matrix, so at 0 points pass through unchanged.
  XJLOCA.circle_in_use = 0;
  XJLOCA.plane_in_use = 0;
  XJLOCA.symbol_in_use = 0;
  XJLOCA.curve_in_use = 0;
  // The unit inverse already matches the unit symbol_frame, so SYMLOC has nothing left to derive.
  XJLOCA.symbol_inverse_due = 0;
  XJLOCA.spare = 0;
  XJCIR2.three_point = 0;
}
