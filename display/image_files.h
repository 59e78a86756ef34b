#pragma once
// Writing images of the view and converting image files: the save bitmap that
// an image is rendered or converted into before it is written, the writer
// settings of each image format code and sub-type, and the saves themselves.
// Format codes: 1 BMP, 2 TIFF, 3 JPEG, 4 CALS, 5 GIF, 6 PNG (7 PDF is no
// image format).
#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "platform/image_writer.h"

// The save bitmap: drawn into by the render (always 32-bit RGB, so that it
// can be painted on), written with the bits per pixel of the save. palette:
// for a save made from a palette base image, the colours it is written with.
struct SaveBitmap {
  QImage image;
  bool from_base_image = false;
  QList<QRgb> palette;
};
extern SaveBitmap save_bitmap;

// The writer's code of each format and sub-type (the numbers the settings
// files and older callers know: 84 run-length BMP, 6 BMP, 87 PackBits TIFF,
// 17 LZW TIFF, 29 CCITT G4 TIFF, 3 TIFF, 10 JPEG, 130/131/129/50 CALS, 2 GIF,
// 75 PNG); 0 for a format outside 1..6.
int32_t library_format_code(int32_t format, int32_t subtype);
// The JPEG quality factor of a sub-type (0: 2, 1: 20, 3: 80, else 40; the
// smaller, the better the picture); 0 for other formats.
int32_t library_quality(int32_t format, int32_t subtype);
// Bits per pixel of a format when the save gives none.
int32_t default_bits_per_pixel(int32_t format, bool colour);
// What our writer makes of a writer's code, bits per pixel and quality
// factor: format, compression, depth and quality.
ImageWriteRequest writer_request(int32_t library_code, int32_t bits_per_pixel, int32_t quality);

// Writes bitmap as format / sub-type with the bits per pixel (0: the
// format's default) and resolution. Returns 1, -1 for a format outside 1..6
// (no message), else the writer's failure code after the box "Save image
// error occurred, code = %d".
int32_t save_image_file(const QImage& bitmap, const std::string& path, int32_t format, int32_t subtype, int32_t bpp,
                        int32_t resolution);
// The device image (the clipboard's picture, a window bitmap) written at the
// "DPI" resolution; 1 or the failure code.
int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t format, int32_t subtype, int32_t bpp);

// The palette index of colour in a palette image: its first entry of that
// colour, else the first index that no pixel uses (the pixels are counted on
// the first call of a render: counted and histogram carry that count), which
// takes the colour; -1 when every index is used or the image has no palette.
int32_t ensure_palette_colour(QImage& indexed, QRgb colour, std::array<int64_t, 256>& histogram, bool& counted);
