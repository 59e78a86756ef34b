// Fuzz target: ESRI shapefiles opened as the program opens them (shapelib
// reading, our checks of the header and the records, and the DXF text they
// become). One input holds the three files: the lengths of the .shp and .shx
// parts (32-bit little-endian each), those parts, and the .dbf part as the
// rest; a length past the input's end takes what is left.
#include <algorithm>

#include "documents/shapefile_import.h"
#include "fuzz/private_folder.h"

namespace {

uint32_t length_at(const uint8_t* data, size_t size, size_t at) {
  if (at + 4 > size) return 0;
  return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = size < 8 ? size : 8;
  const uint8_t* parts[3];
  size_t lengths[3];
  for (int i = 0; i < 3; ++i) {
    const size_t left = size - at;
    lengths[i] = i < 2 ? std::min<size_t>(length_at(data, size, size_t(i) * 4), left) : left;
    parts[i] = data + at;
    at += lengths[i];
  }
  const std::string source = fuzz::write_private_file("input.shp", parts[0], lengths[0]);
  fuzz::write_private_file("input.shx", parts[1], lengths[1]);
  fuzz::write_private_file("input.dbf", parts[2], lengths[2]);
  int32_t type = 0;
  const int32_t info = info_shapefile(source, type);
  fuzz::require(info == 0 ? shape_type_index(type) != 0 : type == 0, "a shapefile's type is known or refused");
  std::string dxf;
  int32_t skipped = 0;
  const int32_t status = shapefile_dxf_text(source, "", "input", dxf, skipped);
  fuzz::require(status == info, "the conversion refuses what the type check refuses");
  const std::string end = "  0\nEOF\n";
  if (status == 0)
    fuzz::require(skipped >= 0 && dxf.size() > end.size() && dxf.compare(dxf.size() - end.size(), end.size(), end) == 0,
                  "a converted shapefile is a whole DXF text");
  else
    fuzz::require(dxf.empty(), "a refused shapefile gives no text");
  return 0;
}
