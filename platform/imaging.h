#pragma once
// Raster image files and bitmaps: reading file information and pages of
// BMP, GIF, JPEG, PNG, TIFF (several pages, CCITT G3/G4 bi-level) and CALS
// type 1 files, and the pixel operations the image display needs (invert,
// rotate, grey, paint a part scaled into a target). Over QImage and
// QImageReader; libtiff answers what Qt does not tell (the photometric
// interpretation and the resolution of a TIFF page).
#include <QImage>
#include <cstdint>
#include <string>

class QPainter;
class QRectF;
class QTransform;

// Our own codes of the formats read; the numbers are those of the image type
// words of the settings ("bmp" 1, "tif" 2, "jpg" 3, "cal" 4, "gif" 5, "png" 6).
enum class ImageFormat : int32_t { Unknown = 0, Bmp = 1, Tiff = 2, Jpeg = 3, Cals = 4, Gif = 5, Png = 6 };

// What a file says of one of its pages, without its pixels.
struct ImageFileInfo {
  ImageFormat format = ImageFormat::Unknown;
  int32_t width = 0, height = 0;  // pixels, as stored
  int32_t bits_per_pixel = 0;
  int32_t orientation = 1;  // 1 first row at the top; 5-8 rows and columns exchanged
  int32_t pages = 1;
  int32_t x_resolution = 0, y_resolution = 0;  // dots per inch; 0 = not declared
};

// Failure codes of the reads (negative, as shown in the load error box).
inline constexpr int32_t kImageNotFound = -1;
inline constexpr int32_t kImageUnknownFormat = -2;
inline constexpr int32_t kImageDamaged = -3;
inline constexpr int32_t kImageNoPage = -4;

// The file's information for page (from 1). Returns 1 on success, else a
// failure code; info is then left as it was.
int32_t read_image_file_info(const std::string& path, int32_t page, ImageFileInfo& info);
// Loads page (from 1) into image, keeping the file's bits per pixel (1-bit
// images stay 1-bit, with their own colours); info as read_image_file_info
// gives it. Returns 1 on success, else a failure code and image untouched.
int32_t load_image_bitmap(const std::string& path, int32_t page, QImage& image, ImageFileInfo& info);
// The photometric interpretation (TIFF tag 262) of page 1 of a TIFF file;
// -1 when the file has none or is no TIFF.
int32_t tiff_photometric(const std::string& path);

// Bits per pixel of a loaded image: 1 for bi-level, 8 for palette and grey
// images, 24 or 32 otherwise.
int32_t image_bits_per_pixel(const QImage& image);
// Inverts every pixel's colour in place.
void invert_image(QImage& image);
// Turns the image clockwise by hundredths of a degree; the corners it
// uncovers are filled with fill (RGB). Quarter turns are exact and keep the
// bits per pixel; other angles keep 1-bit images 1-bit (turned by their
// nearest pixels) and give the others 32 bits, smoothed.
void rotate_image(QImage& image, int32_t hundredths, QRgb fill);
// Converts the image to 8-bit grey.
void greyscale_image(QImage& image);
// A 1-bit image becomes 8 bits per pixel (grey levels of its two colours).
void widen_bilevel_image(QImage& image);

// How paint_image transfers pixels.
struct ImagePaint {
  bool smooth = false;   // enlarged smoothly instead of by repeated pixels
  int32_t level = 0;     // darkness level of smoothed bi-level images (0 none)
  bool exclusive_or = false;  // combine with the target by exclusive or
  // On a printed page (vectors, any resolution): the target's units in
  // one printed pixel. The image goes on the page with the pixels
  // page_image_size() gives it and the page scales it; 0 paints pixel for
  // pixel into the target (the screen, an image).
  int32_t page_pixel = 0;
};
// Paints the source rectangle of image (pixels, rows from the top) scaled
// into the target rectangle of the painter's device. Where the target has
// fewer pixels than the source, the source is reduced by blocks
// (reduce_image: a 1-bit image keeps its thin lines, others are averaged).
void paint_image(QPainter& painter, const QImage& image, const QRect& source, const QRect& target,
                 const ImagePaint& how);
// Paints image placed by to_target, which takes the image's pixel
// coordinates (rows from the top) to the painter's: turned, mirrored or
// slanted as it says. Only the part of the image that falls in visible (the
// painter's coordinates) is taken, and where the image lies smaller than its
// pixels it is reduced by blocks first (reduce_image): the transform's own
// sampling would take one pixel of many and drop thin lines. What the image does not cover is
// left as it was.
void paint_image_placed(QPainter& painter, const QImage& image, const QTransform& to_target, const QRectF& visible,
                        const ImagePaint& how);
// The most pixels an image put on a printed page may have: 1 GB of 32-bit
// pixels, an A4 page at 1200 dpi; an image of 2 GB cannot be made at all.
inline constexpr int64_t kMostPageImagePixels = int64_t(1) << 28;
// The size in pixels of an image of source pixels covering target units
// of a printed page whose printed pixel is pixel units: a pixel per printed
// pixel, or the image's own pixels where they are finer, up to one per
// unit; within kMostPageImagePixels (both sides reduced alike), at least
// one pixel each way. reduced, when given, tells whether the limit cut it.
QSize page_image_size(const QSize& source, const QSize& target, int32_t pixel, bool* reduced = nullptr);
// The darkness curve of a paint level: a grey value v (0..255) becomes
// 255 * (v / 255) ^ (100 / level), so 100 leaves greys as the scaling made
// them, smaller levels darken them (50: squares them) and larger ones
// lighten them. Thin black lines on white that smoothing turned grey stay
// visible at Dark and fade at Light.
uint8_t darkness_curve(int32_t level, uint8_t value);
