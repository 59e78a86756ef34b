// Fuzz target: DWG files before R13 (2.x to R12), whose header gives the
// places of the entity, block and table sections. Inputs with any other tag
// are left to the other targets.
#include <string>

#include "dwgkit/dwg_old.h"
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 || !dwgkit::old_release(std::string(reinterpret_cast<const char*>(data), 6))) return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
