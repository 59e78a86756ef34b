#pragma once
// The shaded view's depth-buffer rasteriser. The render pass sizes an image
// (zbuf_init), sets the lights (zbuf_set_lights) and hands over one face at a
// time in view pixels with a depth per vertex (zbuf_fill_face); the face is
// lit from its normal, clipped to the depth range and the image, and
// scan-converted into a depth buffer and a colour buffer. At the end the
// buffer becomes a 24-bit picture through the shade palette, copied to the
// view window (zbuf_show) or stretched onto the print page (zbuf_print).
//
// Pixel (x, row) is row * width + x; row 0 is the bottom row of the view
// (pixel y grows upward). A smaller depth is nearer. While faces are drawn,
// byte 2 of a pixel holds the face's band and byte 1 its intensity; output
// overwrites each pixel with blue, green and red.
#include <cstdint>

// One vertex as the render pass hands it over: pixel x, pixel y, depth, and
// a spare slot.
struct ZbufVertex {
  double x = 0, y = 0, depth = 0;
  int32_t spare[2] = {1, 1};
};

// The most vertices, pieces and edges a face may have after clipping.
inline constexpr int32_t kZbufFaceCapacity = 5000;
// The most lights.
inline constexpr int32_t kZbufLights = 4;

// Sizes the image for the pixel box (x1, y1)..(x2, y2): its width is
// x2 - x1 + 1 rounded up to a multiple of 4, its height y2 - y1 rows; the
// depth range is near..far. status 1, or -1 (edge table), -2 (depth buffer),
// -4 (colour buffer) when that buffer could not be allocated.
void zbuf_init(int32_t& band_size, int32_t& y1, int32_t& x1, int32_t& y2, int32_t& x2, double& near,
               double& far, int32_t& status);
// Ambient level, count (at most 4) of lights with their weights and
// directions (the way the light travels), and the factor of the light that
// reaches a face from behind.
void zbuf_set_lights(double& ambient, int32_t& count, const double* weight, const double* dx, const double* dy,
                     const double* dz, double& back_factor);
// Draws one face: pieces one after another in vertices, their vertex counts
// in counts; normal is the unit normal in view space; band is kept as a
// byte. status 1 when drawn, 0 when clipping removed it (or it was too large
// to draw, with a trace line).
void zbuf_fill_face(int32_t& pieces, const int32_t* counts, const ZbufVertex* vertices, const double* normal,
                    int32_t& band, int32_t& status);
// Converts the buffer and copies the picture into the view window.
void zbuf_show();
// Converts the buffer (white background) and stretches the picture onto the
// print page; fit 0 prints it twice its size.
void zbuf_print(int32_t& fit);
// Frees the buffers (each only when allocated).
void zbuf_free();

// The image's size, as zbuf_init set it.
int32_t zbuf_width();
int32_t zbuf_rows();
// Band and intensity written at a pixel (0 and 0 where nothing was drawn),
// and its depth.
void zbuf_pixel(int32_t x, int32_t row, int32_t& band, int32_t& intensity);
double zbuf_depth(int32_t x, int32_t row);
