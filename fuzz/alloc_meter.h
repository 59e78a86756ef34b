#pragma once
// Counts the bytes the program holds through operator new, so that a fuzz
// target can tell how much a load took at its peak. The kit must never take
// more than a fixed multiple of the file's length plus a constant: a count
// read from a damaged file may not make it allocate what the file cannot hold.
#include <cstddef>

namespace fuzz {

// Bytes held now, and the peak since the last reset_peak().
size_t bytes_held();
size_t peak_bytes_held();
void reset_peak();

// What a load of a file of n bytes may take: the multiple and the constant.
inline constexpr size_t kBytesPerFileByte = 256;
inline constexpr size_t kBytesBeyondFile = size_t(4) << 20;
inline size_t allowed_bytes(size_t n) { return kBytesPerFileByte * n + kBytesBeyondFile; }

}  // namespace fuzz
