#pragma once
// A paper-space viewport whose view is kept in the ACAD application's
// extended data ("MVIEW", as R12 files and R13/R14 drawings keep it) gets it
// as the groups later DXF writes (12 to 17, 42 to 45, 50, 51, 72, 331 for
// its frozen layers, 90), and that data is taken out. A record without such
// data is left as it is.
#include "dwgkit/drawing.h"
#include "dwgkit/record.h"

namespace dwgkit {

void view_from_mview_data(Record& r, const Drawing& d);

}  // namespace dwgkit
