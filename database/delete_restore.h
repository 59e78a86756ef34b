#pragma once
// Deleting entities (undoably, by making them inactive, or for good) and
// restoring the inactive ones of the latest addition.
//
// The deleters take a mode. Below 2 they act on the screen and on the active
// state; from 2 up they unlink the entity from the user lists of its points
// and, up to 90 (up to 4 for symbols), also mark it removed and drop its
// attributes; higher modes only unlink. Screen modes: 0 normal, 1 erase
// (background colour), 2 highlight (inverting pen). An entity already removed
// is left alone.
#include <cstdint>

// Lines: 2 removes; -22 highlights an active line (state unchanged); any other
// mode erases an active line and makes it inactive.
void GDELLN(int32_t& line, int32_t& mode);
// Curves: 0 restores (and draws), 1 erases and inactivates, -1 erases, -2
// erases, highlights and inactivates, -99 nothing, other modes below 2 draw in
// screen mode |mode|.
void CURDL1(int32_t& n, int32_t& mode);
// Circles, arcs and ellipses: as curves, but -99 inactivates without drawing
// and -22 erases and highlights without inactivating.
void CIRDL1(int32_t& n, int32_t& mode);
// Planes: -1 erases, -2 erases, highlights and inactivates, -99 inactivates
// without drawing, other modes below 2 change nothing.
void PLADL1(int32_t& n, int32_t& mode);
// Symbols: every mode below 2 erases (-1 first marks the insertion point);
// 1 also erases the marker and inactivates. 2 to 4 unlink a text from its
// points and remove any symbol; 5 and up only unlink a text.
void XJDSY1(int32_t& n, int32_t& mode);

// Removes point p and every entity that uses it (planes, symbols and curves
// first, then circles and lines); nothing for a point out of range or inactive.
void GDELPT2(int32_t& p);
// Removes point p when nothing uses it and it is active.
void GDELPZ(int32_t& p);
// Makes the inactive entities of the latest addition active again (drawing
// them when redraw is not 0); removed ones stay removed. Nothing when flag is
// 0; flag is set to 0.
void REGENR(int32_t& flag, int32_t& redraw);
// The interactive delete: every entity picked is erased and removed at once,
// until a key above 2 ends the picking (key returns it); then the view is
// redrawn when anything was picked.
void DEL_ENT(int32_t& key);
