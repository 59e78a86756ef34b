#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/dwg_container.h"

namespace dwgkit {

// One class of the "AcDb:Classes" section: objects whose type number is the
// class number are of this DXF kind.
struct DwgClass {
  int32_t number = 0;       // object type number (500 and up)
  int32_t proxy_flags = 0;
  std::string app_name;
  std::string cpp_name;
  std::string dxf_name;
  bool was_zombie = false;
  int32_t item_class_id = 0;  // 0x1F2 entities, 0x1F3 objects
  int32_t instance_count = 0;  // R2004 and later
  bool is_entity() const { return item_class_id == 0x1F2; }
};

// Decodes the classes section; a damaged one gives the classes read before
// the damage and a warning naming the section.
bool decode_dwg_classes(const DwgSpan& section, DwgVersion version, int32_t maintenance, int32_t code_page,
                        std::vector<DwgClass>& classes, DwgLog& log);

}  // namespace dwgkit
