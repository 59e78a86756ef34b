#pragma once
// What every fuzz target does with one input: load it from memory through
// the kit's ordinary load code, walk all of the drawing, and stop the program
// (a finding) when the load held more memory than the file's length allows.
#include <cstddef>
#include <cstdint>

namespace fuzz {

void load_and_walk(const uint8_t* data, size_t size);

}  // namespace fuzz
