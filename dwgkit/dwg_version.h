#pragma once

#include <cstdint>
#include <string>

namespace dwgkit {

// DWG versions by the tag of a file's first six bytes, in release order, so
// that "R2004 and later" is a plain comparison.
enum class DwgVersion : int32_t {
  unknown = 0,
  r13 = 1012,    // AC1012
  r14 = 1014,    // AC1014
  r2000 = 1015,  // AC1015
  r2004 = 1018,  // AC1018
  r2007 = 1021,  // AC1021
  r2010 = 1024,  // AC1024
  r2013 = 1027,  // AC1027
  r2018 = 1032,  // AC1032
};

// The version of a six-byte tag ("AC1015"), or unknown for any other tag.
DwgVersion dwg_version_from_tag(const std::string& tag);
// True when the kit reads DWG files of the tag: the versions above, and
// those of 2.x to R12, which a front end of their own reads (dwg_old.h).
bool kit_reads_dwg_tag(const std::string& tag);

}  // namespace dwgkit
