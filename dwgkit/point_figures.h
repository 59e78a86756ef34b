#pragma once
// The figures a drawing draws at its POINT entities. The header's $PDMODE
// picks them: its low three bits a figure through the point (0 a dot, 1
// nothing, 2 a cross "+", 3 a cross "x", 4 a tick upwards), bit 32 a circle
// and bit 64 a square around it; $PDSIZE gives their size (above 0 in
// drawing units, 0 five per cent of the drawing's height, below 0 that
// percentage of the drawing's height). The circle and the square are one
// size across, the crosses reach one size from the point along each of
// their axes and the tick half a size upwards, in the plane of the point's
// normal (210), turned clockwise by the point's angle (50) - as the ezdxf
// library draws them.
//
// add_point_figures() puts these figures as LINE and CIRCLE entities with
// the point's layer, colour, line type and line weight right after each
// POINT of every block, so that a reader draws them as it draws any line or
// circle. The POINT itself stays. Points on the layer "DEFPOINTS"
// (a dimension's definition points) and a dot or nothing get no figure.
#include "dwgkit/drawing.h"

namespace dwgkit {

// The number of entities added.
size_t add_point_figures(Drawing& d);

}  // namespace dwgkit
