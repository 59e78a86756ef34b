#pragma once
// Helpers of the commands that move entities: new end points for a line, the
// group-move transform of a point, and moving a symbol.
#include <cstdint>

// Gives the line the end points pts[0], pts[1]: it leaves the user lists of
// its old points and enters those of the new ones. A point it keeps keeps its
// role: when exactly one of pts[1] = old start, pts[0] = old end holds, the
// pair is stored the other way round. The line is active afterwards.
void LENDM1(int32_t& line, int32_t* pts);
// (xo, yo, zo) := the point moved by the move/copy transform (about its
// pivot); z below 0.00001 in size becomes 0. Without a transform set the
// outputs are left as they are.
void ADJPNT(double& x, double& y, double& z, double& xo, double& yo, double& zo);
// Moves symbol |n|: its rotation word becomes rotation; n >= 0 places it at
// (x, y, z), n < 0 shifts it by (x, y, z); a1 >= -1e18 sets its three frame
// angles to a1, a2, a3 (-1e19 keeps them). Its extents are reset and it is
// drawn in the current screen mode. Neither the old image is erased nor the
// symbol's linked points moved.
void MOVEST(int32_t& n, double& x, double& y, double& z, int32_t& rotation, double& a1, double& a2,
            double& a3, int32_t& spare);
