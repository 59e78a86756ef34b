#pragma once
// The plane drawer. XJWPL (the walker of the redraw's plane passes) is
// declared with the redraw, XJWP1 (one plane) with the database's upcalls,
// which erase planes through it.
//
// XJWP1(n, raster_mode, colour_mode, stop, fill_mode): raster_mode 0 normal,
// 1 background colour, 2 inverting; colour_mode -999 from the walker, 0 from
// most callers, -2 the highlight colour (a solid fill drawn as its outline;
// the caller gets 0 back), -1000 also a marker at every vertex, -1001 as 0
// (flashing; the hatch's boundary walk then leaves the record unstored).
#include <cstdint>

// Works out the extents of plane n into the plane record buffer (the caller
// stores the record).
void XJWP0(int32_t& n);
