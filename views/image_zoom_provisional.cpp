// PROVISIONAL: views/ stand-in: the view rotation replaces it. Image saving asks
// for the plan rotation as a quarter turn.
#include "display/upcalls.h"

void GET_VIEW_ROT(int32_t& rotation) {
  int32_t turn_3d = 0;
  GET_VIEW_ROT_IMAGE(rotation, turn_3d);
}
