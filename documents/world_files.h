#pragma once
// World files: the six lines of text that place a raster image in world
// units (".tfw" and its kin beside a TIFF).
#include <cstdint>
#include <istream>
#include <string>

// What a world file says: the size of a pixel in world units (a across, e
// down: negative for a north-up image), the upper-left corner (c, f) and the
// rotation in radians (the file gives degrees).
struct WorldFile {
  double a = 0.0, e = 0.0, c = 0.0, f = 0.0, rotation = 0.0;
};

// The longest line a world file may have: a number needs far less, and a
// file without line breaks is not read whole.
inline constexpr size_t kWorldLineBytes = 4096;

// Reads a world file's first six lines, each read as "%lf" reads it (leading
// blanks, then a finite number). 1 when all six gave a number and the pixel
// has a size; 0 when they did not (error says why when the pixel has no
// size); -1 when a line is longer than kWorldLineBytes, which is no world
// file (error names the line). world is all 0 unless 1 is returned.
int32_t parse_world_file(std::istream& in, WorldFile& world, std::string& error);
