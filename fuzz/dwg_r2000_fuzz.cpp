// Fuzz target: DWG files of R13 to 2000 (AC1012, AC1014, AC1015), whose
// sections lie where the file header's section locators say. Inputs with any
// other tag are left to the other targets.
#include "fuzz/dwg_family.h"
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using dwgkit::DwgVersion;
  const DwgVersion v = fuzz::dwg_version_of(data, size);
  if (v != DwgVersion::r13 && v != DwgVersion::r14 && v != DwgVersion::r2000) return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
