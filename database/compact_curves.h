#pragma once
// Compact curves: in a run that only draws what it reads (a hidden image
// save), a long polyline's vertices need not be points of the database.
// Each such vertex costs a 32-byte point slot, the head and end cells of the
// point's user list and a cell of the curve's vertex list; kept here it is
// a pair of 32-bit multiples of a unit (8 bytes) when its coordinates are
// exact multiples of it, else a pair of doubles. The curve record itself
// stays, with its pen, layer, type, extents and place in the draw order; its
// vertex list is empty and the curve's vertices are read from here.
//
// A compact curve draws as it would with its vertex list: its entries are
// the coordinates the list's points would give, with repeated points left
// out as the vertex walk leaves them out. Nothing picks, edits, saves or
// stores away a drawing of such a run; expand_compact_curves() gives every
// compact curve its points and vertex list back when a drawing must be kept
// whole after all.
#include <cstdint>

// How far the database's numbers had come before an addition.
struct DatabaseMark {
  int32_t points = 0, lines = 0, circles = 0, curves = 0, planes = 0, symbols = 0;
  int32_t next_cell = 0;
};
DatabaseMark database_mark();

// When the addition since before made exactly one new entity, a curve of
// type 6 (a polyline) through points with z = 0 and nothing but points and
// link cells besides, the curve becomes compact: its vertices go to the
// compact store, the points it made are dropped except its last three
// (moved down to follow before's points, so that the next addition's merge
// with the latest points finds what it would have found), the link cells it
// took are cleared and given back, and the points it keeps, and those it
// shared with earlier entities, list it as their user again. Coordinates
// that are exact multiples of unit (unit > 0) are kept as such. True when
// the curve became compact.
bool compact_added_curve(const DatabaseMark& before, double unit);

// The number of vertices of compact curve n; 0 when n is not compact.
int32_t compact_curve_size(int32_t n);
// Vertex i (0 <= i < size) of compact curve n.
void compact_curve_vertex(int32_t n, int32_t i, double& x, double& y);

// Every compact curve gets points and a vertex list again (new points, each
// listing the curve as its user), and the compact store is emptied.
void expand_compact_curves();

// The compact store emptied and released (the database clear).
void clear_compact_curves();
