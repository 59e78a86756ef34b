#pragma once
// Engine start-up: FOR_SET_INIFILE takes the ini file names and folders into
// the engine and starts its trace; J6INIT (once the view window exists) runs
// XJ0000, which sets the database bases, colours, dash patterns and defaults,
// reads the engine's ini settings, opens the graphics device and clears the
// database for a first, empty drawing.
#include <cstdint>

void FOR_SET_INIFILE();
void J6INIT();
void XJ0000();
// Reads "ThickLines" (user ini) and "ThickFactor" (main ini, 0.005..20.0,
// else 0.5).
void READ_HPGL_PREFS(int32_t& thick_lines, double& thick_factor);
// Empty-block mode of a "DelEmptyBlocks" value: 1 gives 0, 2 gives 2, any
// other value 1.
int32_t empty_block_mode(int32_t del_empty_blocks);
// Splits a packed colour r x 65536 + g x 256 + b.
void UNPACK_RGB(int32_t& packed, int32_t& red, int32_t& green, int32_t& blue);
// Today as YYMMDD.
void IXDATE(int32_t& date);
// Clears the view window, IXDATE, then collects the message lines.
void IXDAT1(int32_t& date);
