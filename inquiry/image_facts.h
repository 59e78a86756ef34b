#pragma once
// The size and resolution of a raster image symbol (IMAGE_INFO, for the
// image fill, is declared in display/upcalls.h). An image whose stored width
// is 0 has 0 dots per inch.
#include <cstdint>

// Millimetres per inch as image records keep it, in single precision.
inline const double kImageMillimetresPerInch = static_cast<double>(25.4f);

// Loads the symbol: its resolution in dots per inch.
int32_t INQ_IMAGE_DPI(int32_t& symbol);
// The symbol in the buffer: resolution, pixel width and height (rounded),
// width and height in inches.
void GET_IMAGE_INFO(int32_t& dpi, int32_t& pixel_width, int32_t& pixel_height, double& width_in,
                    double& height_in);
