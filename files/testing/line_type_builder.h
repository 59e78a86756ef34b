#pragma once
// Test helper: a line type put into the engine's line-type table.
#include <cstdint>
#include <string>
#include <vector>

#include "files/line_type_sections.h"
#include "text/line_types.h"

// Adds line type name with that many equal dash elements and, as a multi-line
// type, the line types of the slots in components; returns its slot.
inline int32_t add_line_type(const std::string& name, int32_t elements, std::vector<int32_t> components = {}) {
  LineTypeRecord& rec = XJLTYP.current;
  rec.clear();
  XJLTYP.current_name.assign(name);
  XJLTYP.current_text.ref().fill_blank();
  rec.count() = elements;
  for (int32_t k = 1; k <= elements; ++k) rec.set_fraction(k, 1.0 / elements);
  rec.word(ltype_word::kMultiLine) = static_cast<int32_t>(components.size());
  for (size_t j = 0; j < components.size(); ++j) rec.word(kComponentWord + static_cast<int32_t>(j)) = components[j];
  int32_t idx = 1000000, mode = -1;
  ADD_LTYPE(idx, mode);
  return idx;
}
