// Fuzz target: DWG files of 2004 and later that the kit reads (AC1018,
// AC1024, AC1027, AC1032), whose sections are assembled from compressed pages
// through the page and section maps. AC1021 files (their own container) and
// older files are left to the other targets.
#include "fuzz/dwg_family.h"
#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using dwgkit::DwgVersion;
  const DwgVersion v = fuzz::dwg_version_of(data, size);
  if (v != DwgVersion::r2004 && v != DwgVersion::r2010 && v != DwgVersion::r2013 && v != DwgVersion::r2018)
    return 0;
  fuzz::load_and_walk(data, size);
  return 0;
}
