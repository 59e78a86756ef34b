// PROVISIONAL: import/ stand-in: the drawing import's own routines replace it.
// The angle of the header's UCS x direction that the reader asks while it
// reads a drawing's header.
#include <cmath>

#include "dwgread/upcalls.h"

void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle) { angle = std::atan2(dy, dx); }
