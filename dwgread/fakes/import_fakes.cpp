// Test fakes of the import's routines that the reader calls.
#include <cmath>

#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"
#include "runtime/string_slots.h"

void CBELLZ_DXF(int32_t& id) { reader_fakes.log.push_back("CBELLZ_DXF " + std::to_string(id)); }
void SET_FROZEN_STATUS(int32_t& flag) { reader_fakes.frozen_status = flag; }
void SET_PSPACE_STATUS(int32_t& flag) { reader_fakes.pspace_status = flag; }
void GET_ANGLE_WITH_X_AXIS(double& dx, double& dy, double& angle) { angle = std::atan2(dy, dx); }
void DXFIN_SET_SCALE(double& scale) { reader_fakes.linetype_scale = scale; }
void ZERO_LAYERS_LIST() { reader_fakes.log.push_back("ZERO_LAYERS_LIST"); }
void ADD_LAYERS(int32_t& n) { reader_fakes.log.push_back("ADD_LAYERS " + std::to_string(n)); }
void ADD_LAYERS1(int32_t& first, int32_t& count) {
  reader_fakes.log.push_back("ADD_LAYERS1 " + std::to_string(first) + " " + std::to_string(count));
}
void STORE_VIEW(double* values, int32_t& n) {
  reader_fakes.views.push_back(get_cstring(1));
  reader_fakes.view_values.emplace_back(values, values + 10);
  reader_fakes.log.push_back("STORE_VIEW " + std::to_string(n));
}
void ADD_LTYPE_SCALED(int32_t& ltype, double& scale, int32_t& index) {
  index = reader_fakes.scaled_next++;
  reader_fakes.log.push_back("ADD_LTYPE_SCALED " + std::to_string(ltype) + " " + get_cstring(1));
}
