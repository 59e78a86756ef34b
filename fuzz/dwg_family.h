#pragma once
// Which DWG container family a fuzz input belongs to, by the version tag of
// its first six bytes, so that each DWG target keeps to the inputs of its own
// container and leaves the others to their targets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dwgkit/dwg_version.h"

namespace fuzz {

inline dwgkit::DwgVersion dwg_version_of(const uint8_t* data, size_t size) {
  if (size < 6) return dwgkit::DwgVersion::unknown;
  return dwgkit::dwg_version_from_tag(std::string(reinterpret_cast<const char*>(data), 6));
}

}  // namespace fuzz
