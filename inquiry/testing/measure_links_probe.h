#pragma once
// Test helper: an entity's measurement links as its attributes hold them.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "database/attributes.h"
#include "inquiry/measure_links.h"

// The measurement attributes of an entity by key name (absent ones left out).
inline std::map<std::string, int32_t> measure_links_of(int32_t kind, int32_t n) {
  std::map<std::string, int32_t> found;
  const MeasureComBlock& m = MEASURE_COM;
  for (const auto& [name, key] : {std::pair{"M_LENG", m.key_leng}, {"M_LABEL", m.key_label},
                                  {"M_AREA", m.key_area}, {"M_BOUNDARY", m.key_boundary}}) {
    int32_t k = key, mode = 0, notfound = 0, kd = kind, nn = n;
    if (k == 0) continue;
    const int32_t v = IGETNGA(kd, nn, k, mode, notfound);
    if (notfound == 0) found[name] = v;
  }
  return found;
}
