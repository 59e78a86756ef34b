#pragma once
// The version peek of the drawing reader: what kind of drawing a file holds.
#include <cstdint>
#include <string>

// -1 for a DWG file, a positive version code for a DXF file (8 for a binary
// DXF), 0 when the file is neither (or cannot be read).
int32_t get_dxf_version(const std::string& path);
