#pragma once
// Where a raster image symbol lies and how many pixels its image has, as its
// symbol record holds them.
#include <cmath>
#include <cstdint>

#include "database/entity_records.h"

// The insertion point (lower left corner), the size in drawing units and the
// image's width and height in pixels of the raster symbol in record r.
inline void read_raster_placement(const SymbolRecord& r, double& x, double& y, double& width, double& height,
                                  int32_t& pixel_width, int32_t& pixel_height) {
  x = r.dbl(symbol_word::kInsertion);
  y = r.dbl(symbol_word::kInsertion + 2);
  width = r.dbl(symbol_word::kSize1);
  height = r.dbl(symbol_word::kSize2);
  pixel_width = static_cast<int32_t>(std::lround(r.dbl(symbol_word::kPixelWidth)));
  pixel_height = static_cast<int32_t>(std::lround(r.dbl(symbol_word::kPixelHeight)));
}
