#pragma once
// The block move of mark-ups (QA > Block Move, Markup > Move): the pieces
// besides BLOCK_MOVE itself (declared with the QA operations).
#include <cstdint>

// Locates a base point and a destination, the selection following the
// cursor as a drag preview. When both were located (key below 3), dx, dy, dz
// is the displacement and x0, y0, z0 the base point, in the current local
// axes; key is the code of the last locate.
void QSHIF8(double& dx, double& dy, double& dz, double& x0, double& y0, double& z0, int32_t& key);
// Draws the entities of the selection list (up to its point entries);
// status := 0.
void DRWENL(int32_t& status);
// Hands entity id (a line, curve, circle, symbol or plane id) to its kind's
// delete routine with the mode; an id of 0 or less does nothing.
void DELENT(int32_t& id, int32_t& mode);
// Stores the circle buffer as circle n.
void XJCIR9(int32_t& n, int32_t& mode);
