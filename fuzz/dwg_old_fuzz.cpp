// Fuzz target: DWG files before R13 (AC1006, AC1009), whose header gives the
// places of the entity, block and table sections. Inputs with any other tag
// are left to the other targets.
#include <cstring>

#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || (std::memcmp(data, "AC1009", 6) != 0 && std::memcmp(data, "AC1006", 6) != 0)) return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
