// Test fakes of the measurement routines that the reader calls.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

void FLG_HAS_MEAS() { reader_fakes.log.push_back("FLG_HAS_MEAS"); }
