// DWG entities that cover an area, as DXF writes them: HATCH, IMAGE,
// WIPEOUT, VIEWPORT and OLE2FRAME.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

bool DwgObjectDecoder::area_entity(Record&, DwgDecoded&) { return false; }

}  // namespace dwgkit
