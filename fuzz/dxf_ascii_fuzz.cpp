// Fuzz target: ASCII DXF files. Inputs that the kit would read as binary DXF
// or DWG are left to the other targets.
#include <cstring>

#include "dwgkit/front_ends.h"
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kBinary[] = "AutoCAD Binary DXF";
  if (size >= sizeof kBinary - 1 && std::memcmp(data, kBinary, sizeof kBinary - 1) == 0) return 0;
  if (dwgkit::looks_like_dwg(data, size)) return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
