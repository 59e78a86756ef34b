#pragma once
// The image fill's parts: the pick on a raster image turned into its pixel,
// the fill greys' palette entries, the boundary search and the scan-line
// fill with its fixed stack. Columns count from the left, rows from the
// lower edge of the image, both from 0.
#include <cstdint>

// The pixel under the point of an image placed at x0, y0 with the box width
// and height and W x H pixels; 0 (after a beep) when the point lies outside.
int32_t pick_to_image_pixel(double x, double y, double x0, double y0, double width, double height, int32_t w,
                            int32_t h, int32_t& column, int32_t& row, int32_t index);
// Steps 3 to 8 of one pick of the fill command at the point: 1 when a loaded
// raster image was under it (and was filled), else 0 after a beep.
int32_t fill_image_at(double x, double y);

// Palette images: a palette entry for each of the three fill greys (the one
// that holds it, else one no pixel uses; else the nearest colour serves).
void prepare_fill_palette(int32_t index);
// The boundary and seed colours of a fill starting at the pixel.
int32_t find_fill_boundary(int32_t index, int32_t column, int32_t row, uint32_t& seed);
void scanline_fill(int32_t index, int32_t column, int32_t row, int32_t w, int32_t h, uint32_t boundary, uint32_t seed);

// The fill's stack of pending pixels (column x H + row), at most
// kFillStackPlaces of them.
inline constexpr int32_t kFillStackPlaces = 16777215;
int32_t fill_stack_push(int32_t column, int32_t row, int32_t h);
int32_t fill_stack_pop(int32_t& column, int32_t& row, int32_t h);
void fill_stack_clear(int32_t h);
// Tests: fewer places, so that a full stack can be met on a small image
// (0 restores kFillStackPlaces).
void set_fill_stack_places(int32_t places);

// The comparison value of a pixel: the colour of a palette image's pixel;
// for other images the raw bytes with their low four bits cleared.
uint32_t get_fill_pixel(int32_t index, int32_t column, int32_t row);
