#pragma once
// Test helper: one 16-bit tag of a TIFF file as libtiff reads it (the tag's
// default when the file does not set it); 0xffff when the file cannot be read.
#include <tiffio.h>

#include <cstdint>
#include <string>

inline uint16_t tiff_tag(const std::string& path, ttag_t tag) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return 0xffff;
  uint16_t value = 0;
  TIFFGetFieldDefaulted(tif, tag, &value);
  TIFFClose(tif);
  return value;
}
