// Fuzz target: the engine's own drawing files (.DTA), read as the program
// reads the sub-drawing of a drawing file.
#include "fuzz/native_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_native(fuzz::NativeFile::drawing, data, size);
  return 0;
}
