// Fuzz target: binary DXF files. The input is what follows the 22-byte
// sentinel (which the target puts in front when the input lacks it), so every
// mutation reaches the binary tag reader.
#include <cstring>
#include <vector>

#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const unsigned char kSentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ', 'B', 'i', 'n',
                                              'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 0x1a, 0};
  if (size >= sizeof kSentinel && std::memcmp(data, kSentinel, sizeof kSentinel) == 0) {
    fuzz::load_and_walk(data, size);
    return 0;
  }
  std::vector<uint8_t> file(kSentinel, kSentinel + sizeof kSentinel);
  file.insert(file.end(), data, data + size);
  fuzz::load_and_walk(file.data(), file.size());
  return 0;
}
