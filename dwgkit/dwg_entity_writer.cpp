// The entities of an AutoCAD 2000 DWG file, written from the drawing's
// records in the order the kit's decoder reads them.
#include "dwgkit/dwg_object_encoder.h"

namespace dwgkit {

int16_t DwgObjectEncoder::entity_type(const Record&) const { return 0; }

void DwgObjectEncoder::entity_body(const Record&, const DwgEntityPlace&) {}

std::vector<uint8_t> DwgObjectEncoder::encode_entity(const Record& r, const DwgEntityPlace& place) {
  const int16_t type = entity_type(r);
  if (type == 0) return {};
  begin(r, type);
  common_entity(r, place);
  entity_body(r, place);
  return end();
}

}  // namespace dwgkit
