#pragma once
// Writing raster image files: BMP, JPEG, PNG and uncompressed or LZW TIFF
// through Qt's writers, run-length BMP (8 bits per pixel) of our own; PackBits and CCITT G4 TIFF and CALS type 1 (a text
// header over G4 data) through libtiff; GIF through giflib. The image is
// brought to the bits per pixel asked for on the way.
#include <QImage>
#include <cstdint>
#include <string>

#include "platform/imaging.h"

// PackBits, LZW and CCITT G4 for TIFF; run-length (RLE8) for BMP.
enum class ImageCompression : int32_t { None = 0, PackBits, Lzw, CcittG4, RunLength };

struct ImageWriteRequest {
  ImageFormat format = ImageFormat::Png;
  ImageCompression compression = ImageCompression::None;  // TIFF; BMP run-length
  int32_t bits_per_pixel = 24;  // 1, 8 or 24; others go to the nearest of these the format holds
  int32_t quality = -1;         // JPEG 1..100 (100 best); PNG 0 smallest file; -1 the writer's default
  int32_t resolution = 0;       // dots per inch written with the image; 0 none
};

// Failure codes of the writes (negative, as the save error box shows them).
inline constexpr int32_t kImageWriteFailed = -10;    // the file could not be written
inline constexpr int32_t kImageNothingToWrite = -11;  // a null image or no format

// Writes the image to path. Returns 1 when written, else a failure code (a
// partly written file is removed).
int32_t write_image_file(const QImage& image, const std::string& path, const ImageWriteRequest& request);

// The image at 1 (black and white by a middle threshold), 8 (grey when the
// image is grey, else a palette of at most 256 colours) or 24 bits per pixel.
QImage image_at_depth(const QImage& image, int32_t bits_per_pixel);
