// PROVISIONAL: inquiry/ stand-in: the measure command and measurement links (FGET_DIMLFAC, INDEX_MEASURE_NGAS) replace it.
// The drawing's DIMLFAC as the native drawing files keep it; the
// measurement attributes are not indexed or linked yet.
#include "database/upcalls.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"

namespace {
double dimlfac = 1.0;
int32_t has_measurements = 0;
}  // namespace

double& measure_dimlfac() { return dimlfac; }
void FLG_HAS_MEAS() { has_measurements = 1; }
void INDEX_MEASURE_NGAS() {}
void UPDATE_MEASURE_LINKS() {}

// The drawing clear: the factor is 1 again and there are no measurements.
void reset_measure_header() {
  dimlfac = 1.0;
  has_measurements = 0;
}
