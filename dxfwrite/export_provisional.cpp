// PROVISIONAL: dxfwrite/ stand-in: the curve pieces come with the plane,
// circle and curve export, which replaces this file.
#include "display/upcalls.h"

void DXFOUT_ADDPOL(double*, double*, int32_t&) {}
void dxfout_curve_done() {}
