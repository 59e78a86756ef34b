#pragma once

#include "dwgkit/drawing.h"
#include "dwgkit/dwg_file.h"

namespace dwgkit {

// Decodes the objects of the object map into the drawing's records, as the
// DXF front end gives the same drawing: the tables with their control
// objects, the blocks with their entity lists, and the other objects. An
// object whose data is damaged is skipped and counted in one warning.
void read_dwg_objects(const DwgFile& file, Drawing& d);

}  // namespace dwgkit
