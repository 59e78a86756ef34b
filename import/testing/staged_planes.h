#pragma once
// Test helpers of the plane and hatch builders: a DXF of entities alone, the
// staged entity's properties set as the reader sets them, and what a plane
// record and its vertex list hold.
#include <cstdint>
#include <string>
#include <vector>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/testing/entity_builders.h"
#include "dwgread/entity_props.h"
#include "dwgread/testing/dxf_groups.h"

// An R2000 DXF of a header and the entities given.
inline std::string entities_dxf(const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// A fresh staged entity on layer 1 with pen 3, line type 0 and weight 25.
inline void stage_plain_entity() {
  staged_entity = StagedEntity{};
  int32_t layer = 1, pen = 3, ltype = 0, weight = 25;
  set_entity_layer(layer);
  set_entity_pen(pen);
  set_entity_linetype(ltype);
  set_entity_lineweight(weight);
}

inline PlaneRecord plane_record(int32_t n) {
  GSTPLA(n);
  return XJPLAN.rec;
}
inline bool plane_removed(int32_t n) { return plane_record(n).word(plane_word::kPen) == kRemovedStatus; }
// The words of plane n's vertex list.
inline std::vector<int32_t> plane_words(int32_t n) { return build::list_of(NSHIFT.plane_base + n); }
