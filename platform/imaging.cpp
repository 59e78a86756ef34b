// Raster image files and bitmaps over QImage, with libtiff (through the
// raster plug-in, loaded by the first TIFF page looked into) for what Qt does
// not tell of a TIFF page and a small reader of CALS type 1 files (a text
// header over CCITT G4 data, which Qt's TIFF reader decodes once the data is
// wrapped in a TIFF container).
#include "platform/imaging.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/image_reduce.h"
#include "platform/raster_libraries.h"

namespace {

QString file_name(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::vector<char> read_head(const std::string& path, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> head(size);
  in.read(head.data(), static_cast<std::streamsize>(size));
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

uint32_t le32(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}
uint32_t be32(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[3])) | static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[0])) << 24;
}
uint32_t be16(const char* p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[1])) | static_cast<uint32_t>(static_cast<uint8_t>(p[0])) << 8;
}

// ---- CALS type 1 -------------------------------------------------------------

constexpr size_t kCalsHeader = 2048;

struct CalsHeader {
  int32_t width = 0, height = 0, density = 0, rotation = 0;
};

// The value of a header record "name: value" (records of 128 bytes).
std::string cals_field(const std::vector<char>& head, const char* name) {
  const size_t n = std::strlen(name);
  for (size_t at = 0; at + 128 <= head.size() && at < kCalsHeader; at += 128) {
    if (std::memcmp(head.data() + at, name, n) != 0) continue;
    std::string value(head.data() + at + n, 128 - n);
    const size_t start = value.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : value.substr(start);
  }
  return {};
}

bool read_cals_header(const std::string& path, CalsHeader& header) {
  const std::vector<char> head = read_head(path, kCalsHeader);
  if (head.size() < kCalsHeader) return false;
  const std::string pels = cals_field(head, "rpelcnt:");
  if (pels.empty()) return false;
  if (std::sscanf(pels.c_str(), "%d,%d", &header.width, &header.height) != 2) return false;
  if (header.width < 1 || header.height < 1 || header.width > 1000000 || header.height > 1000000) return false;
  const std::string density = cals_field(head, "rdensty:");
  if (!density.empty()) header.density = std::atoi(density.c_str());
  const std::string orient = cals_field(head, "rorient:");
  int32_t a = 0, b = 0;
  if (!orient.empty() && std::sscanf(orient.c_str(), "%d,%d", &a, &b) >= 1 && a % 90 == 0) header.rotation = a % 360;
  return true;
}

// The G4 data of a CALS file as a one-strip TIFF in memory.
QByteArray cals_as_tiff(const std::string& path, const CalsHeader& header) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(kCalsHeader));
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const uint32_t entries = 9;
  const uint32_t data_offset = 8 + 2 + entries * 12 + 4;
  const Entry e[entries] = {
      {256, 4, 1, static_cast<uint32_t>(header.width)},
      {257, 4, 1, static_cast<uint32_t>(header.height)},
      {258, 3, 1, 1},
      {259, 3, 1, 4},  // CCITT group 4
      {262, 3, 1, 0},  // 0 is white
      {273, 4, 1, data_offset},
      {277, 3, 1, 1},
      {278, 4, 1, static_cast<uint32_t>(header.height)},
      {279, 4, 1, static_cast<uint32_t>(data.size())},
  };
  QByteArray tiff;
  auto put16 = [&](uint32_t v) {
    tiff.append(static_cast<char>(v & 0xff));
    tiff.append(static_cast<char>((v >> 8) & 0xff));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  tiff.append("II", 2);
  put16(42);
  put32(8);
  put16(entries);
  for (const Entry& x : e) {
    put16(x.tag);
    put16(x.type);
    put32(x.count);
    put32(x.value);  // short values sit in the low half (little-endian)
  }
  put32(0);
  tiff.append(data.data(), static_cast<qsizetype>(data.size()));
  return tiff;
}

// ---- Information ---------------------------------------------------------------

ImageFormat format_of(const QByteArray& name) {
  const QByteArray n = name.toLower();
  if (n == "bmp") return ImageFormat::Bmp;
  if (n == "tif" || n == "tiff") return ImageFormat::Tiff;
  if (n == "jpg" || n == "jpeg") return ImageFormat::Jpeg;
  if (n == "gif") return ImageFormat::Gif;
  if (n == "png") return ImageFormat::Png;
  return ImageFormat::Unknown;
}

int32_t bits_of(QImage::Format f) {
  switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
      return 8;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBA64:
      return 32;
    case QImage::Format_Invalid:
      return 0;
    default:
      return 24;
  }
}

// Resolution that a file declares, in dots per inch (0 = none), read from
// the headers: BMP pixels per metre, the PNG pHYs chunk, the JPEG JFIF
// density.
void declared_resolution(const std::string& path, ImageFormat format, int32_t& xres, int32_t& yres) {
  xres = yres = 0;
  const std::vector<char> head = read_head(path, 65536);
  auto per_metre = [](uint32_t v) { return static_cast<int32_t>(std::lround(v * 0.0254)); };
  if (format == ImageFormat::Bmp && head.size() >= 46) {
    xres = per_metre(le32(head.data() + 38));
    yres = per_metre(le32(head.data() + 42));
  } else if (format == ImageFormat::Png) {
    for (size_t at = 8; at + 8 <= head.size();) {
      const uint32_t len = be32(head.data() + at);
      if (std::memcmp(head.data() + at + 4, "IDAT", 4) == 0) break;
      if (std::memcmp(head.data() + at + 4, "pHYs", 4) == 0 && len == 9 && at + 17 <= head.size()) {
        if (head[at + 16] == 1) {
          xres = per_metre(be32(head.data() + at + 8));
          yres = per_metre(be32(head.data() + at + 12));
        }
        break;
      }
      if (len > head.size()) break;
      at += 12 + len;
    }
  } else if (format == ImageFormat::Jpeg && head.size() >= 18 && std::memcmp(head.data() + 6, "JFIF", 4) == 0) {
    const int32_t units = static_cast<uint8_t>(head[13]);
    const int32_t x = static_cast<int32_t>(be16(head.data() + 14)), y = static_cast<int32_t>(be16(head.data() + 16));
    if (units == 1) xres = x, yres = y;
    if (units == 2) xres = static_cast<int32_t>(std::lround(x * 2.54)), yres = static_cast<int32_t>(std::lround(y * 2.54));
  }
  if (xres < 0) xres = 0;
  if (yres < 0) yres = 0;
}

// TIFF information of one page through libtiff; false when it cannot be read
// (or libtiff cannot be loaded).
bool tiff_page_info(const std::string& path, int32_t page, ImageFileInfo& info) {
  const RasterLibraries* lib = raster_libraries();
  if (lib == nullptr) return false;
  TIFF* tif = lib->TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return false;
  info.pages = static_cast<int32_t>(lib->TIFFNumberOfDirectories(tif));
  bool ok = page >= 1 && page <= info.pages && lib->TIFFSetDirectory(tif, static_cast<tdir_t>(page - 1)) != 0;
  if (ok) {
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, orient = ORIENTATION_TOPLEFT, unit = RESUNIT_INCH;
    float xr = 0.0f, yr = 0.0f;
    lib->TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    lib->TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    lib->TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    lib->TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    lib->TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orient);
    lib->TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    const bool has_x = lib->TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xr) != 0;
    const bool has_y = lib->TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yr) != 0;
    const double per_inch = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_NONE ? 0.0 : 1.0;
    info.width = static_cast<int32_t>(w);
    info.height = static_cast<int32_t>(h);
    info.bits_per_pixel = bps * spp;
    info.orientation = orient;
    info.x_resolution = has_x ? static_cast<int32_t>(std::lround(xr * per_inch)) : 0;
    info.y_resolution = has_y ? static_cast<int32_t>(std::lround(yr * per_inch)) : 0;
    ok = w > 0 && h > 0;
  }
  lib->TIFFClose(tif);
  return ok;
}

}  // namespace

int32_t read_image_file_info(const std::string& path, int32_t page, ImageFileInfo& info) {
  if (!QFile::exists(file_name(path))) return kImageNotFound;
  ImageFileInfo out;
  CalsHeader cals;
  if (read_cals_header(path, cals)) {
    if (page != 1) return kImageNoPage;
    out.format = ImageFormat::Cals;
    out.width = cals.width;
    out.height = cals.height;
    out.bits_per_pixel = 1;
    out.x_resolution = out.y_resolution = cals.density;
    if (cals.rotation == 90 || cals.rotation == 270) std::swap(out.width, out.height);
    info = out;
    return 1;
  }
  QImageReader reader(file_name(path));
  reader.setDecideFormatFromContent(true);
  out.format = format_of(reader.format());
  if (out.format == ImageFormat::Unknown) return kImageUnknownFormat;
  if (out.format == ImageFormat::Tiff) {
    if (!tiff_page_info(path, page, out)) return page > 1 ? kImageNoPage : kImageDamaged;
    info = out;
    return 1;
  }
  if (page != 1) return kImageNoPage;
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return kImageDamaged;
  out.width = size.width();
  out.height = size.height();
  out.bits_per_pixel = bits_of(reader.imageFormat());
  if (out.bits_per_pixel == 0) out.bits_per_pixel = 24;
  declared_resolution(path, out.format, out.x_resolution, out.y_resolution);
  info = out;
  return 1;
}

namespace {

// Qt's readers refuse an image whose pixels would take more memory than a
// limit, 128 MB by default, and its TIFF reader counts 4 bytes a pixel
// whatever the file holds: a scanned A1 drawing at 300 dpi (7,016 x 9,933
// pixels, 8.7 MB at 1 bit a pixel) would not open. The limit guards against
// damaged sizes; ours lets through images of up to 2^30 pixels (a 1-bit A0
// at 600 dpi has 0.56 G). An image that is too large for the memory still
// fails to load and is reported as damaged.
constexpr int kReadLimitMegabytes = 4096;

void allow_large_images() {
  if (QImageReader::allocationLimit() < kReadLimitMegabytes) QImageReader::setAllocationLimit(kReadLimitMegabytes);
}

}  // namespace

int32_t load_image_bitmap(const std::string& path, int32_t page, QImage& image, ImageFileInfo& info) {
  allow_large_images();
  ImageFileInfo read;
  const int32_t status = read_image_file_info(path, page, read);
  if (status < 1) return status;
  QImage loaded;
  if (read.format == ImageFormat::Cals) {
    CalsHeader cals;
    read_cals_header(path, cals);
    QByteArray tiff = cals_as_tiff(path, cals);
    QBuffer buffer(&tiff);
    QImageReader reader(&buffer, "tiff");
    loaded = reader.read();
    if (!loaded.isNull() && cals.rotation != 0) rotate_image(loaded, cals.rotation * 100, qRgb(255, 255, 255));
  } else {
    QImageReader reader(file_name(path));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (page > 1 && !reader.jumpToImage(page - 1)) return kImageNoPage;
    loaded = reader.read();
  }
  if (loaded.isNull()) return kImageDamaged;
  read.bits_per_pixel = read.bits_per_pixel == 1 ? 1 : image_bits_per_pixel(loaded);
  if (read.bits_per_pixel == 1 && image_bits_per_pixel(loaded) != 1) loaded = loaded.convertToFormat(QImage::Format_Mono);
  image = std::move(loaded);
  info = read;
  return 1;
}

int32_t tiff_photometric(const std::string& path) {
  const RasterLibraries* lib = raster_libraries();
  if (lib == nullptr) return -1;
  TIFF* tif = lib->TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return -1;
  uint16_t value = 0;
  const int32_t result = lib->TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &value) != 0 ? value : -1;
  lib->TIFFClose(tif);
  return result;
}

int32_t image_bits_per_pixel(const QImage& image) { return bits_of(image.format()); }

void invert_image(QImage& image) {
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    // The bits stay, the two colours change places: the picture inverts.
    QList<QRgb> table = image.colorTable();
    for (QRgb& c : table) c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
    image.setColorTable(table);
    return;
  }
  if (image.format() == QImage::Format_Indexed8) {
    QList<QRgb> table = image.colorTable();
    for (QRgb& c : table) c = qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c));
    image.setColorTable(table);
    return;
  }
  image.invertPixels();
}

void rotate_image(QImage& image, int32_t hundredths, QRgb fill) {
  int32_t h = hundredths % 36000;
  if (h < 0) h += 36000;
  if (h == 0 || image.isNull()) return;
  if (h % 9000 == 0) {
    QImage turned = image.transformed(QTransform().rotate(h / 100.0));
    if (image_bits_per_pixel(image) == 1 && image_bits_per_pixel(turned) != 1) {
      turned = turned.convertToFormat(QImage::Format_Mono, image.colorTable());
    }
    image = std::move(turned);
    return;
  }
  const QTransform turn = QTransform().rotate(h / 100.0);
  const QRect box = turn.mapRect(QRectF(0, 0, image.width(), image.height())).toAlignedRect();
  // A 1-bit image is turned by its nearest pixels and stays 1-bit with its
  // colours (the corners take the nearer of them): smoothing would make its
  // thin lines grey, and a reduced view of them would then fade.
  const bool bilevel = image_bits_per_pixel(image) == 1;
  QImage turned(box.size(), image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  turned.fill(fill);
  QPainter painter(&turned);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !bilevel);
  painter.translate(-box.left(), -box.top());
  painter.setTransform(turn, true);
  painter.drawImage(0, 0, image);
  painter.end();
  if (bilevel) turned = turned.convertToFormat(QImage::Format_Mono, image.colorTable(), Qt::ThresholdDither);
  image = std::move(turned);
}

void greyscale_image(QImage& image) { image = image.convertToFormat(QImage::Format_Grayscale8); }

void widen_bilevel_image(QImage& image) {
  if (image_bits_per_pixel(image) == 1) image = image.convertToFormat(QImage::Format_Grayscale8);
}

uint8_t darkness_curve(int32_t level, uint8_t value) {
  if (level <= 0 || level == 100) return value;
  const double v = std::pow(value / 255.0, 100.0 / level);
  return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

QSize page_image_size(const QSize& source, const QSize& target, int32_t pixel, bool* reduced) {
  const double p = std::max(pixel, 1);
  const auto side = [p](int own, int units) {
    const double most = std::max(units, 1);
    return std::clamp(double(own), std::ceil(most / p), most);
  };
  double w = side(source.width(), target.width()), h = side(source.height(), target.height());
  if (reduced) *reduced = w * h > double(kMostPageImagePixels);
  if (w * h > double(kMostPageImagePixels)) {
    const double f = std::sqrt(double(kMostPageImagePixels) / (w * h));
    w = std::floor(w * f);
    h = std::floor(h * f);
  }
  return QSize(std::max(int(w), 1), std::max(int(h), 1));
}

namespace {

// The darkness curve of a paint level over a grey image's pixels.
void apply_darkness(QImage& part, int32_t level) {
  if (level <= 0 || level == 100 || part.format() != QImage::Format_Grayscale8) return;
  uint8_t curve[256];
  for (int32_t v = 0; v < 256; ++v) curve[v] = darkness_curve(level, static_cast<uint8_t>(v));
  for (int y = 0; y < part.height(); ++y) {
    uint8_t* row = part.scanLine(y);
    for (int x = 0; x < part.width(); ++x) row[x] = curve[row[x]];
  }
}

}  // namespace

void paint_image(QPainter& painter, const QImage& image, const QRect& source, const QRect& target,
                 const ImagePaint& how) {
  if (source.isEmpty() || target.isEmpty() || image.isNull()) return;
  const QSize size = how.page_pixel > 0 ? page_image_size(source.size(), target.size(), how.page_pixel) : target.size();
  // Fewer pixels than the source has: each stands for the block it covers
  // (thin lines stay); more: the source's pixels are enlarged.
  const bool shrinks = size.width() < source.width() || size.height() < source.height();
  QImage part = shrinks ? reduce_image(image, source, size) : image.copy(source);
  if (part.size() != size && !part.isNull())
    part = part.scaled(size, Qt::IgnoreAspectRatio, how.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  if (part.isNull()) return;
  apply_darkness(part, how.level);
  painter.save();
  if (how.exclusive_or) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (part.size() == target.size())
    painter.drawImage(target.topLeft(), part);
  else
    painter.drawImage(QRectF(target), part);
  painter.restore();
}

void paint_image_placed(QPainter& painter, const QImage& image, const QTransform& to_target, const QRectF& visible,
                        const ImagePaint& how) {
  if (image.isNull() || visible.isEmpty()) return;
  bool invertible = false;
  const QTransform back = to_target.inverted(&invertible);
  if (!invertible) return;
  // The image's pixels under the visible area, one more around for the
  // sampling at its edges.
  const QRect source = back.mapRect(visible).toAlignedRect().adjusted(-1, -1, 1, 1) & image.rect();
  if (source.isEmpty()) return;
  QImage part = source == image.rect() ? image : image.copy(source);
  QTransform place = QTransform::fromTranslate(source.x(), source.y()) * to_target;
  // A mirror image is painted from the part with its rows turned over, so
  // that the painter's transform keeps its sides' order: the painter samples
  // a mirroring scale half a pixel off.
  if (place.determinant() < 0) {
    part = part.mirrored(false, true);
    place = QTransform(1, 0, 0, -1, 0, part.height()) * place;
  }
  // Target units (printed pixels on a page) per image pixel along its rows
  // and its columns.
  const double unit = how.page_pixel > 0 ? how.page_pixel : 1.0;
  double per_x = std::hypot(to_target.m11(), to_target.m12()) / unit;
  double per_y = std::hypot(to_target.m21(), to_target.m22()) / unit;
  if (how.page_pixel > 0) {
    // A page takes no more pixels than it prints, nor more than the most.
    const double most = static_cast<double>(kMostPageImagePixels);
    const double pixels = part.width() * std::min(per_x, 1.0) * part.height() * std::min(per_y, 1.0);
    if (pixels > most) {
      const double cut = std::sqrt(most / pixels);
      per_x = std::min(per_x, 1.0) * cut;
      per_y = std::min(per_y, 1.0) * cut;
    }
  }
  if (per_x < 1.0 || per_y < 1.0) {
    // Reduced by blocks first, so that thin lines stay: the transform's
    // nearest pixels would drop them. On the screen without smoothing the
    // reduced picture is no smaller than it lies, so that the transform
    // repeats a pixel here and there but leaves none out.
    const auto side = [&how](int pixels, double per) {
      const double reduced = pixels * std::min(per, 1.0);
      return std::max(1, static_cast<int>(how.smooth || how.page_pixel > 0 ? std::ceil(reduced) : std::floor(reduced)));
    };
    const QSize size(side(part.width(), per_x), side(part.height(), per_y));
    part = reduce_image(part, part.rect(), size);
    if (part.isNull()) return;
    place = QTransform::fromScale(static_cast<double>(source.width()) / size.width(),
                                  static_cast<double>(source.height()) / size.height()) *
            place;
  }
  apply_darkness(part, how.level);
  painter.save();
  if (how.exclusive_or) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, how.smooth);
  painter.setTransform(place, true);
  painter.drawImage(QPointF(0.0, 0.0), part);
  painter.restore();
}
