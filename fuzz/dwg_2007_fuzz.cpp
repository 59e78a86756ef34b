// Fuzz target: DWG 2007 files (AC1021), whose Reed-Solomon coded file header
// and system pages lead to sections assembled from pages compressed the 2007
// way. Inputs with any other tag are left to the other targets.
#include "fuzz/dwg_family.h"
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fuzz::dwg_version_of(data, size) != dwgkit::DwgVersion::r2007) return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
