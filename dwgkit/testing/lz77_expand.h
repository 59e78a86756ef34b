#pragma once
// Test helper: runs the 2004 or the 2007 LZ77 decompressor over exact-size
// heap copies of its input and output (the sanitizers catch any access beyond
// them) and hands back the result with the bytes produced.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/dwg_lz77.h"

namespace dwgkit {

struct Expanded {
  DwgLz77Result result;
  std::string out;
};

using Lz77Decompressor = DwgLz77Result (*)(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size,
                                           size_t& produced);

inline Expanded expand_with(Lz77Decompressor decompress, const std::vector<uint8_t>& in, size_t room) {
  std::vector<uint8_t> input(in);
  std::vector<uint8_t> out(room);
  size_t produced = 0;
  const DwgLz77Result r = decompress(input.data(), input.size(), out.data(), out.size(), produced);
  return {r, std::string(out.begin(), out.begin() + long(produced))};
}

inline Expanded expand_2004(const std::vector<uint8_t>& in, size_t room = 64) {
  return expand_with(dwg_decompress_2004, in, room);
}

inline Expanded expand_2007(const std::vector<uint8_t>& in, size_t room = 128) {
  return expand_with(dwg_decompress_2007, in, room);
}

}  // namespace dwgkit
