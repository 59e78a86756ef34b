#pragma once
// The raster drawer of the Windows layer: paints a raster symbol's image into
// the current drawing target (the view, an image being rendered or the
// printer page), loading it on first use, turning it by quarter turns with
// the view, inverting it as Image > Invert asks, clipping it to its boundary
// polygon and transferring only the visible part. Qt-free, for the engine.
#include <cstdint>

// Arguments: the box x, y, width, height (width and height scaled inside
// references), the unscaled box, the image's pixel width and height, its slot
// (in and out; 0 = not loaded), bits 0-8 and the placement bits of its image
// flags (in and out), the
// clip curve, the target viewport (1), the symbol's angle (radians) and the
// page of the file. The file's path is in string slot 1.
void paint_raster_symbol(double& x, double& y, double& width, double& height, double& x2, double& y2,
                         double& width2, double& height2, int32_t& pixel_width, int32_t& pixel_height,
                         int32_t& slot, int32_t& flags, int32_t& clip_curve, int32_t& viewport, double& angle,
                         int32_t& page);

// 1 while drawing to the window is switched off (a file is being read) and
// no print runs: raster images and PDF pages are not drawn then.
int32_t image_drawing_suspended();

// Image > menu state: the radio mark among items 156-159 (156 with smoothing
// off, else 157 + level; level 3 marks none).
void check_image_display_menu();

// Bits of a raster symbol's image flags.
namespace image_flag {
inline constexpr int32_t kClipped = 1;
inline constexpr int32_t kKeepBilevel = 4;
inline constexpr int32_t kInvertedAtLoad = 8;
inline constexpr int32_t kBilevel = 16;
inline constexpr int32_t kTurn90 = 32, kTurn180 = 64, kTurn270 = 128;
inline constexpr int32_t kTurns = 32 | 64 | 128;
inline constexpr int32_t kInverted = 256;
inline constexpr int32_t kDrawBits = 0x1ff;           // bits 0-8, the drawer's
inline constexpr int32_t kFileBits = 0x3f << 9;       // bits 9-14: bits per pixel of the file
// An image of a drawing placed by its own axes: the box is the image's own
// rectangle turned by the rotation about its corner (not the bounds of a
// bitmap turned at load), and with kMirrored its rows go up on the clockwise
// side of its width. Kept by every draw, as the file's bits are.
inline constexpr int32_t kOwnAxes = 1 << 15;
inline constexpr int32_t kMirrored = 1 << 16;
inline constexpr int32_t kPlacementBits = kOwnAxes | kMirrored;
}  // namespace image_flag
