#pragma once
// Scripted answers of the fake DWG/DXF reader (tests of folders below dwgread).
#include <cstdint>
#include <string>

struct DwgreadFake {
  std::string text;        // name or value handed out
  int32_t len = 0;         // its reported length
  int32_t numbers[5] = {};  // layer colour, line type, state, weight, current
  int32_t status = 0;      // UCS status
  double point[9] = {};     // UCS origin, x axis, y axis
};
inline DwgreadFake dwgread_fake;
