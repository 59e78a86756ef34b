#pragma once
// What the fuzz targets of the engine's own files do with one input: the
// bytes become the file in a private folder and are read exactly as the
// program reads a drawing file (its sub-drawing "MAIN" as the drawing) or a
// block file (as a reference kept with its attributes, once from the file and
// once more from the record cache that first read filled), into a database as a
// clear leaves it. A read that leaves the engine's integer stack deeper or
// shallower than it found it stops the program (a finding).
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class NativeFile { drawing, block };

void load_native(NativeFile kind, const uint8_t* data, size_t size);

}  // namespace fuzz
