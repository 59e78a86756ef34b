// Fuzz target: the engine's own block files, read as a block reference.
#include "fuzz/native_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_native(fuzz::NativeFile::block, data, size);
  return 0;
}
