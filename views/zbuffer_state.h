#pragma once
// The rasteriser's image, buffers and lighting, shared by the scan
// conversion (zbuffer.cpp) and the picture output (zbuffer_output.cpp).
#include <cstddef>
#include <cstdint>

#include "views/zbuffer.h"

struct ZbufState {
  int32_t w4 = 0, rows = 0;        // image width (a multiple of 4) and height
  double right = 0, top = 0;       // clip bounds: x at most right, y at most top
  int32_t band_size = 1;           // shades per colour band
  double near = 0, far = 0;        // depth range
  int32_t* edge_table = nullptr;   // per row: the first edge filed there (-1 none)
  double* depth = nullptr;         // w4 x rows depths
  uint8_t* colour = nullptr;       // 3 bytes a pixel: unused, intensity, band
  size_t colour_pixels = 0;
  double ambient = 0, back_factor = 0;
  int32_t light_count = 0;
  double light_weight[kZbufLights] = {}, light_dx[kZbufLights] = {}, light_dy[kZbufLights] = {},
         light_dz[kZbufLights] = {};
};
extern ZbufState zbuf_state;
