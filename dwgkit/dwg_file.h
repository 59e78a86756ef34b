#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/dwg_classes.h"
#include "dwgkit/dwg_container.h"
#include "dwgkit/dwg_header_vars.h"
#include "dwgkit/dwg_object_map.h"

namespace dwgkit {

// A DWG file read up to its object map: container, header variables,
// classes and the map from handles to objects.
struct DwgFile {
  DwgContainer container;
  DwgHeaderVars header;
  std::vector<DwgClass> classes;
  DwgObjectMap objects;
  DwgLog log;
};

// Reads a DWG from its bytes. False, with log.error and log.error_text set,
// when nothing usable could be read; damaged parts that were skipped leave
// warnings in the log.
bool read_dwg_file(std::vector<uint8_t> bytes, DwgFile& file);

// Line weight in hundredths of a millimetre of the index DWG stores; 29, 30
// and 31 stand for by layer (-1), by block (-2) and the default weight (-3).
int32_t dwg_line_weight(int64_t index);

}  // namespace dwgkit
