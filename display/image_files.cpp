// The image formats and sub-types of image saving, what our writer makes of
// them, and writing a bitmap in one of them.
#include "display/image_files.h"

#include <algorithm>

#include "display/image_saving.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/upcalls.h"
#include "runtime/message_box.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

// Saving works by two lookups: a format and sub-type become a writer code, and writer_request
// turns that code into the format, compression, depth and quality given to write_image_file. The
// saves differ in how they report failure: the bitmap save shows a message box, the slot save only
// traces. save_bitmap is shared state: a palette left in it changes how save_image_file writes
// 8-bit images.
SaveBitmap save_bitmap;

namespace {

// One row of the way back from a writer code to our settings. Each code that library_format_code
// returns, except 0, needs a row, or writer_request leaves the format Unknown.
struct LibraryFormat {
  int32_t code;
  ImageFormat format;
  ImageCompression compression;
};
// The four CALS codes (raster, G4, fax G4, tiled G4) are all written as
// type 1: G4 data in one block.
constexpr LibraryFormat kLibraryFormats[] = {
    {84, ImageFormat::Bmp, ImageCompression::RunLength}, {6, ImageFormat::Bmp, ImageCompression::None},
    {87, ImageFormat::Tiff, ImageCompression::PackBits},  {17, ImageFormat::Tiff, ImageCompression::Lzw},
    {29, ImageFormat::Tiff, ImageCompression::CcittG4},   {3, ImageFormat::Tiff, ImageCompression::None},
    {10, ImageFormat::Jpeg, ImageCompression::None},      {130, ImageFormat::Cals, ImageCompression::None},
    {131, ImageFormat::Cals, ImageCompression::None},     {129, ImageFormat::Cals, ImageCompression::None},
    {50, ImageFormat::Cals, ImageCompression::None},      {2, ImageFormat::Gif, ImageCompression::None},
    {75, ImageFormat::Png, ImageCompression::None},
};

}  // namespace

// A sub-type without a case of its own falls to the last code of its format, so TIFF sub-types 0
// and 7 both give 3.
int32_t library_format_code(int32_t format, int32_t subtype) {
  switch (format) {
    case 1: return subtype == 1 ? 84 : 6;
    case 2: return subtype == 1 ? 87 : subtype == 2 ? 17 : subtype == 3 ? 29 : 3;
    case 3: return 10;
    case 4: return subtype == 1 ? 130 : subtype == 2 ? 131 : subtype == 3 ? 129 : 50;
    case 5: return 2;
    case 6: return 75;
    default: return 0;
  }
}

// writer_request subtracts the factor from 100, so sub-types 0, 1, 2 and 3 end as Qt qualities 98,
// 80, 60 and 20.
int32_t library_quality(int32_t format, int32_t subtype) {
  if (format != 3) return 0;
  return subtype == 0 ? 2 : subtype == 1 ? 20 : subtype == 3 ? 80 : 40;
}

int32_t default_bits_per_pixel(int32_t format, bool colour) {
  switch (format) {
    case 1: return colour ? 8 : 1;
    case 3: return colour ? 24 : 8;
    case 4: return 1;
    case 5: return colour ? 8 : 1;
    default: return colour ? 24 : 1;
  }
}

ImageWriteRequest writer_request(int32_t library_code, int32_t bits_per_pixel, int32_t quality) {
  ImageWriteRequest r;
  r.format = ImageFormat::Unknown;
  for (const LibraryFormat& f : kLibraryFormats) {
    if (f.code != library_code) continue;
    r.format = f.format;
    r.compression = f.compression;
  }
  r.bits_per_pixel = bits_per_pixel;
  // G4 data is bilevel, so the compression overrides the caller's depth here and in the next line:
  // 24 asked for with code 84 becomes 8.
  if (r.format == ImageFormat::Cals || r.compression == ImageCompression::CcittG4) r.bits_per_pixel = 1;
  if (r.compression == ImageCompression::RunLength) r.bits_per_pixel = 8;
  // JPEG: the quality factor counts compression (2 nearly lossless .. 255);
  // Qt's quality counts fidelity (100 best).
  if (r.format == ImageFormat::Jpeg) r.quality = std::clamp(100 - quality, 1, 100);
  // PNG: 9 asks for the smallest file.
  if (r.format == ImageFormat::Png) r.quality = quality == 9 ? 0 : -1;
  return r;
}

int32_t save_image_file(const QImage& bitmap, const std::string& path, int32_t format, int32_t subtype, int32_t bpp,
                        int32_t resolution) {
  if (format < 1 || format > 6) return -1;
  const ImageSaveRequest& cmd = image_save_state;
  const bool colour = graphics_device.black_white == 0 && cmd.black_and_white == 0 && cmd.monochrome == 0;
  int32_t bits = bpp != 0 ? bpp : default_bits_per_pixel(format, colour);
  // JPEG has no 1-bit form, so bpp is ignored: a request for 1 becomes 8 or 24.
  if (format == 3) bits = colour ? 24 : 8;
  if (format == 4 || (format == 2 && subtype == 3)) bits = 1;
  QImage image = bitmap;
  // "color" 1 on the command line: a grey picture.
  if (colour && save_image_settings().colour == 1 && image_save_request() != 0) {
    image = image_at_depth(image.convertToFormat(QImage::Format_Grayscale8), 8);
    bits = std::min(bits, 8);
  }
  // Must follow the depth rules above, since only a final depth of 8 uses the palette.
  // ThresholdDither takes the closest colour without dithering; an image already indexed keeps its
  // own table.
  if (bits == 8 && !save_bitmap.palette.isEmpty() && image.format() != QImage::Format_Indexed8)
    image = image.convertToFormat(QImage::Format_Indexed8, save_bitmap.palette, Qt::ThresholdDither);
  ImageWriteRequest request = writer_request(library_format_code(format, subtype), bits, library_quality(format, subtype));
  request.resolution = resolution;
  const int32_t result = write_image_file(image, path, request);
  if (result < 1)
    msg_box(view_window(), str_printf("Save image error occurred, code = %d: %s", result, path.c_str()), "Error",
            kMbIconStop);
  return result;
}

// Empties save_bitmap first, so that a palette left by an earlier save can't recolour this
// picture, and again at the end to release the copy.
int32_t save_ddb_image(const QImage& image, const std::string& file, int32_t format, int32_t subtype, int32_t bpp) {
  save_bitmap = SaveBitmap{};
  if (image.isNull()) {
    ctrace_printf("Err:changefromddb:%d\n", kImageNothingToWrite);
    return kImageNothingToWrite;
  }
  save_bitmap.image = image.convertToFormat(QImage::Format_RGB32);
  const int32_t result = save_image_file(save_bitmap.image, file, format, subtype, bpp, save_image_settings().dpi);
  save_bitmap = SaveBitmap{};
  return result >= 1 ? 1 : result;
}

// Slots count from 1, the table from 0. The factor 0 gives JPEG quality 100, where sub-type 0 of
// the other save gives 98. A writer failure returns 0 here, not its code.
int32_t save_image_file(int32_t slot, const char* path, int32_t format) {
  if (slot < 1 || slot > image_table_count()) return 0;
  const ImageSlot& s = image_slot_at(slot - 1);
  if (s.bitmap.isNull()) return 0;
  ImageWriteRequest request = writer_request(library_format_code(format, 0), image_bits_per_pixel(s.bitmap), 0);
  request.resolution = s.x_resolution;
  const int32_t result = write_image_file(s.bitmap, path, request);
  if (result >= 1) return 1;
  ctrace_printf("Save image error occurred, code = %d\n", result);
  return 0;
}
