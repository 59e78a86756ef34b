#pragma once
// Arc and circle strokes of characters: an arc entry of a stroke font (centre,
// start and end in hundredths, the character's origin offsets added) drawn
// as a polyline in the text's frame, with a segment count that follows the
// arc's size on the output. Start and end at one place make a full circle;
// an end farther from the centre than the start makes a spiral (or, over a
// quarter or three quarters of a turn, an elliptic arc). While a block
// reference is exploded the arc also becomes a circle or arc entity.
#include <cstdint>

// The arc mode that draws circular arcs.
inline constexpr int32_t kCircularArcs = 10000;

// Draws the arc through the points X, Y (1: centre, 2: start, 3: end, 4:
// work) with the character origin (x, y, z), the text state's steps and, with
// the transform flag, its obliquing and rotation. The arc is drawn from its
// start forwards when the previous arc ended there, else from its end
// backwards. segments 1..24 are used as they are, others follow the output;
// mode / 10000 is the axis ratio (characters pass 10000, circular arcs).
void SYMCIR(int32_t& previous_x, int32_t& previous_y, int32_t* X, int32_t* Y, double& x, double& y, double& z,
            double& x_step, double& y_step, int32_t& transform, int32_t& segments, int32_t& mode);
