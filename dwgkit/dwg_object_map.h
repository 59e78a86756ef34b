#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dwgkit/dwg_container.h"

namespace dwgkit {

// One object of the object map: where it lies and what it is.
struct DwgObjectEntry {
  uint64_t handle = 0;
  uint64_t offset = 0;        // in the objects span: file offset before 2004, else section offset
  uint32_t size = 0;          // bytes of object data (after the size, before the CRC)
  uint32_t data_offset = 0;   // bytes from offset to the object data
  uint64_t handle_bits = 0;   // R2010+: size of the handle stream in bits
  int32_t type = 0;           // object type number (classes from 500)
  bool valid = false;         // offset, size and type could be read
};

// The object map: every handle with its object, in the order of the map
// (ascending handles), and a hash index by handle.
struct DwgObjectMap {
  std::vector<DwgObjectEntry> objects;
  std::unordered_map<uint64_t, size_t> index;

  const DwgObjectEntry* find(uint64_t handle) const;
};

// Decodes "AcDb:Handles" and reads each object's size and type from the
// objects span. Damaged chunks or objects are skipped with a warning naming
// the section.
bool decode_dwg_object_map(const DwgSpan& handles, const DwgSpan& objects, DwgVersion version, DwgObjectMap& map,
                           DwgLog& log);

}  // namespace dwgkit
