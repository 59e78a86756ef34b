// Image files written through Qt, and libtiff and giflib (through the raster
// plug-in, loaded by the first file that needs one). Every file is written
// under a temporary name in its target's folder and renamed over the target
// only when the whole write succeeded, so a failed write leaves the old file
// (which may be the image being converted) as it was.
#include "platform/image_writer.h"

#include "platform/raster_libraries.h"
#include "platform/run_deflater.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

QString qt_file_name(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

bool is_grey(const QImage& image) {
  if (image.format() == QImage::Format_Grayscale8) return true;
  if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
      image.format() == QImage::Format_MonoLSB) {
    for (QRgb c : image.colorTable())
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
    return true;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x])) return false;
  }
  return true;
}

// An 8-bit grey image as a palette image whose entry i is grey i.
QImage grey_indexed(const QImage& grey) {
  QImage out(grey.size(), QImage::Format_Indexed8);
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i) table[i] = qRgb(i, i, i);
  out.setColorTable(table);
  for (int y = 0; y < grey.height(); ++y) std::memcpy(out.scanLine(y), grey.constScanLine(y), grey.width());
  return out;
}

// The resolution in dots per metre as Qt's writers take it.
void set_resolution(QImage& image, int32_t dpi) {
  if (dpi <= 0) return;
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
}

bool write_with_qt(QImage image, const std::string& path, const char* kind, const ImageWriteRequest& r) {
  set_resolution(image, r.resolution);
  QImageWriter writer(qt_file_name(path), kind);
  if (r.format == ImageFormat::Tiff) writer.setCompression(r.compression == ImageCompression::Lzw ? 1 : 0);
  if (r.quality >= 0) writer.setQuality(r.quality);
  return writer.write(image);
}

// A 24-bit PNG at the default compression, written here: every row but the
// first is filtered by its difference from the row above (a drawing's rows
// mostly repeat the row above, so the filtered rows are mostly runs of
// zeros, and a row that repeats the one above wholly is a row of zeros at
// once), and the rows are compressed by runs within the row (run_deflater.h)
// instead of by searching earlier rows for matches. Qt's writer let libpng
// try all five row filters on every row and deflate search for matches
// (about 1.9 billion instructions for a 2400 x 1500 image); zlib's own
// run-length strategy still read every byte of the filtered rows and
// summed its check byte by byte (about 0.2 billion for a blank image of that
// size). The pixels, the colour type (8-bit RGB) and the resolution (pHYs,
// as Qt writes it) are the same.
class PngChunkFile {
 public:
  explicit PngChunkFile(std::FILE* file) : file_(file) {}
  void chunk(const char* type, const uint8_t* data, uint32_t size) {
    uint8_t head[8];
    put_be32(head, size);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, size);
    uint8_t tail[4];
    put_be32(tail, static_cast<uint32_t>(crc));
    ok_ = ok_ && std::fwrite(head, 1, 8, file_) == 8 && (size == 0 || std::fwrite(data, 1, size, file_) == size) &&
          std::fwrite(tail, 1, 4, file_) == 4;
  }
  bool ok() const { return ok_; }
  static void put_be32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
  }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// The pixels [from, to) of a row where it differs from the row above: the
// row's first and last differing pixels, found by comparing blocks of
// kBlock pixels before single ones (a drawing's row mostly differs from the
// one above only where a line crosses it). An empty span when the rows are
// the same; the whole row when there is no row above.
struct PixelSpan {
  int from = 0, to = 0;
};
PixelSpan changed_pixels(const QRgb* row, const QRgb* above, int width) {
  if (above == nullptr) return {0, width};
  constexpr int kBlock = 64;
  constexpr size_t kBlockBytes = kBlock * sizeof(QRgb);
  int from = 0;
  while (from + kBlock <= width && std::memcmp(row + from, above + from, kBlockBytes) == 0) from += kBlock;
  while (from < width && row[from] == above[from]) ++from;
  if (from == width) return {};
  int to = width;
  while (to - kBlock >= from && std::memcmp(row + to - kBlock, above + to - kBlock, kBlockBytes) == 0) to -= kBlock;
  while (row[to - 1] == above[to - 1]) --to;
  return {from, to};
}

// The PNG row bytes of pixels [from, to) of a row of 32-bit pixels
// (0xffRRGGBB): red, green and blue of each pixel, less those of the pixel
// above where there is a row above (filter "Up").
void filtered_pixels(const QRgb* row, const QRgb* above, PixelSpan span, uint8_t* out) {
  for (int x = span.from; x < span.to; ++x, out += 3) {
    const QRgb p = row[x], q = above != nullptr ? above[x] : 0;
    out[0] = static_cast<uint8_t>(qRed(p) - qRed(q));
    out[1] = static_cast<uint8_t>(qGreen(p) - qGreen(q));
    out[2] = static_cast<uint8_t>(qBlue(p) - qBlue(q));
  }
}

bool write_png_by_rows_above(const QImage& image, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  bool ok = std::fwrite(kSignature, 1, 8, file) == 8;
  PngChunkFile png(file);
  const int width = image.width(), height = image.height();
  uint8_t header[13];
  PngChunkFile::put_be32(header, static_cast<uint32_t>(width));
  PngChunkFile::put_be32(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, not interlaced
  png.chunk("IHDR", header, sizeof header);
  if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
    uint8_t phys[9];
    PngChunkFile::put_be32(phys, static_cast<uint32_t>(std::max(image.dotsPerMeterX(), 0)));
    PngChunkFile::put_be32(phys + 4, static_cast<uint32_t>(std::max(image.dotsPerMeterY(), 0)));
    phys[8] = 1;  // per metre
    png.chunk("pHYs", phys, sizeof phys);
  }
  RunDeflater deflater;
  // The compressed rows go out in IDAT chunks of about kChunk bytes.
  constexpr size_t kChunk = 1 << 16;
  const auto put_out = [&](bool all) {
    if (deflater.pending_output() == 0 || (!all && deflater.pending_output() < kChunk)) return;
    const std::vector<uint8_t> out = deflater.take_output();
    png.chunk("IDAT", out.data(), static_cast<uint32_t>(out.size()));
  };
  // Each row is its filter type, zeros up to the pixels that differ from the
  // row above, those pixels' differences, zeros to its end.
  std::vector<uint8_t> changed(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height && ok; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const QRgb* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
    const uint8_t filter = above != nullptr ? 2 : 0;
    const PixelSpan span = changed_pixels(line, above, width);
    filtered_pixels(line, above, span, changed.data());
    deflater.add(&filter, 1);
    deflater.add_repeated(0, static_cast<size_t>(span.from) * 3);
    deflater.add(changed.data(), static_cast<size_t>(span.to - span.from) * 3);
    deflater.add_repeated(0, static_cast<size_t>(width - span.to) * 3);
    put_out(false);
    ok = ok && png.ok();
  }
  deflater.finish();
  put_out(true);
  png.chunk("IEND", nullptr, 0);
  ok = ok && png.ok();
  return std::fclose(file) == 0 && ok;
}

// One 1-bit row of a black-and-white image, bit 1 for black (min-is-white).
void bilevel_row(const QImage& mono, int y, std::vector<uint8_t>& row) {
  std::fill(row.begin(), row.end(), 0);
  for (int x = 0; x < mono.width(); ++x)
    if (qGray(mono.pixel(x, y)) < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

bool write_with_libtiff(const QImage& image, const std::string& path, const ImageWriteRequest& r) {
  const RasterLibraries* lib = raster_libraries();
  if (lib == nullptr) return false;
  TIFF* tif = lib->TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return false;
  const uint32_t w = static_cast<uint32_t>(image.width()), h = static_cast<uint32_t>(image.height());
  const int32_t bpp = r.compression == ImageCompression::CcittG4 ? 1 : image_bits_per_pixel(image);
  lib->TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  lib->TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  lib->TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  lib->TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  lib->TIFFSetField(tif, TIFFTAG_COMPRESSION,
               r.compression == ImageCompression::CcittG4 ? COMPRESSION_CCITTFAX4 : COMPRESSION_PACKBITS);
  if (r.resolution > 0) {
    lib->TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(r.resolution));
    lib->TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(r.resolution));
    lib->TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  std::vector<uint8_t> row;
  QImage source = image;
  if (bpp == 1) {
    lib->TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    lib->TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    lib->TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    row.resize((w + 7) / 8);
  } else if (bpp == 8) {
    lib->TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    lib->TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    const bool grey = is_grey(image);
    lib->TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
    if (grey) {
      source = image.convertToFormat(QImage::Format_Grayscale8);
    } else {
      std::vector<uint16_t> red(256, 0), green(256, 0), blue(256, 0);
      const QList<QRgb> table = image.colorTable();
      for (int i = 0; i < table.size() && i < 256; ++i) {
        red[i] = static_cast<uint16_t>(qRed(table[i]) * 257);
        green[i] = static_cast<uint16_t>(qGreen(table[i]) * 257);
        blue[i] = static_cast<uint16_t>(qBlue(table[i]) * 257);
      }
      lib->TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    row.resize(w);
  } else {
    lib->TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    lib->TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    lib->TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    source = image.convertToFormat(QImage::Format_RGB888);
    row.resize(w * 3);
  }
  lib->TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, bpp == 1 ? h : lib->TIFFDefaultStripSize(tif, 0));
  bool ok = true;
  for (uint32_t y = 0; y < h && ok; ++y) {
    if (bpp == 1)
      bilevel_row(source, static_cast<int>(y), row);
    else
      std::memcpy(row.data(), source.constScanLine(static_cast<int>(y)), row.size());
    ok = lib->TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
  }
  lib->TIFFClose(tif);
  return ok;
}

// A CALS type 1 file: sixteen 128-byte header records, then the image as
// one block of CCITT G4 data (min-is-white, first row at the top).
bool write_cals(const QImage& image, const std::string& path, const ImageWriteRequest& r) {
  const std::string g4 = path + ".g4";
  ImageWriteRequest tiff = r;
  tiff.compression = ImageCompression::CcittG4;
  if (!write_with_libtiff(image, g4, tiff)) {
    std::remove(g4.c_str());
    return false;
  }
  std::vector<char> data;
  const RasterLibraries* lib = raster_libraries();  // loaded by the write above
  TIFF* tif = lib->TIFFOpen(g4.c_str(), "r");
  if (tif != nullptr) {
    const tmsize_t size = lib->TIFFRawStripSize(tif, 0);
    if (size > 0) {
      data.resize(static_cast<size_t>(size));
      if (lib->TIFFReadRawStrip(tif, 0, data.data(), size) != size) data.clear();
    }
    lib->TIFFClose(tif);
  }
  std::remove(g4.c_str());
  if (data.empty()) return false;
  const int32_t density = r.resolution > 0 ? r.resolution : 200;
  char fields[11][128];
  std::snprintf(fields[0], 128, "srcdocid: NONE");
  std::snprintf(fields[1], 128, "dstdocid: NONE");
  std::snprintf(fields[2], 128, "txtfilid: NONE");
  std::snprintf(fields[3], 128, "figid: NONE");
  std::snprintf(fields[4], 128, "srcgph: NONE");
  std::snprintf(fields[5], 128, "doccls: NONE");
  std::snprintf(fields[6], 128, "rtype: 1");
  std::snprintf(fields[7], 128, "rorient: 000,270");
  std::snprintf(fields[8], 128, "rpelcnt: %06d,%06d", image.width(), image.height());
  std::snprintf(fields[9], 128, "rdensty: %04d", density);
  std::snprintf(fields[10], 128, "notes: NONE");
  std::vector<char> header(2048, ' ');
  for (int i = 0; i < 11; ++i) std::memcpy(header.data() + i * 128, fields[i], std::strlen(fields[i]));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out.flush());
}

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// An 8-bit BMP compressed by runs (BI_RLE8): rows from the bottom, each a
// list of (count, index) runs closed by 0 0; the bitmap closed by 0 1.
bool write_bmp_run_length(const QImage& indexed, const std::string& path, int32_t dpi) {
  std::string runs;
  for (int y = indexed.height() - 1; y >= 0; --y) {
    const uchar* line = indexed.constScanLine(y);
    for (int x = 0; x < indexed.width();) {
      int n = 1;
      while (x + n < indexed.width() && n < 255 && line[x + n] == line[x]) ++n;
      runs += static_cast<char>(n);
      runs += static_cast<char>(line[x]);
      x += n;
    }
    runs += std::string("\0\0", 2);
  }
  runs[runs.size() - 1] = 1;  // the last row's end closes the bitmap
  const QList<QRgb> table = indexed.colorTable();
  const uint32_t colours = 256, offset = 14 + 40 + colours * 4;
  const uint32_t per_metre = dpi > 0 ? static_cast<uint32_t>(std::lround(dpi / 0.0254)) : 0;
  std::string head;
  head += "BM";
  put32(head, offset + static_cast<uint32_t>(runs.size()));
  put32(head, 0);
  put32(head, offset);
  put32(head, 40);
  put32(head, static_cast<uint32_t>(indexed.width()));
  put32(head, static_cast<uint32_t>(indexed.height()));
  put16(head, 1);
  put16(head, 8);
  put32(head, 1);  // BI_RLE8
  put32(head, static_cast<uint32_t>(runs.size()));
  put32(head, per_metre);
  put32(head, per_metre);
  put32(head, colours);
  put32(head, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    const QRgb c = static_cast<int>(i) < table.size() ? table[static_cast<int>(i)] : 0;
    head += static_cast<char>(qBlue(c));
    head += static_cast<char>(qGreen(c));
    head += static_cast<char>(qRed(c));
    head += '\0';
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.write(runs.data(), static_cast<std::streamsize>(runs.size()));
  return static_cast<bool>(out.flush());
}

bool write_gif(const QImage& image, const std::string& path) {
  QImage indexed = image;
  if (indexed.format() != QImage::Format_Indexed8) {
    indexed = image_bits_per_pixel(image) == 1 ? image.convertToFormat(QImage::Format_Indexed8)
                                               : image_at_depth(image, 8);
    if (indexed.format() != QImage::Format_Indexed8) indexed = indexed.convertToFormat(QImage::Format_Indexed8);
  }
  const QList<QRgb> table = indexed.colorTable();
  int entries = 2;
  while (entries < table.size() && entries < 256) entries *= 2;
  std::vector<GifColorType> colours(static_cast<size_t>(entries), GifColorType{0, 0, 0});
  for (int i = 0; i < table.size() && i < entries; ++i)
    colours[i] = GifColorType{static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                              static_cast<GifByteType>(qBlue(table[i]))};
  const RasterLibraries* lib = raster_libraries();
  if (lib == nullptr) return false;
  int error = 0;
  GifFileType* gif = lib->EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  ColorMapObject* map = lib->GifMakeMapObject(entries, colours.data());
  bool ok = map != nullptr && lib->EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
            lib->EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(indexed.width()));
  for (int y = 0; y < indexed.height() && ok; ++y) {
    std::memcpy(line.data(), indexed.constScanLine(y), line.size());
    ok = lib->EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
  }
  if (map != nullptr) lib->GifFreeMapObject(map);
  return lib->EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// The image at a depth the format holds, as the request asks.
QImage prepared(const QImage& image, const ImageWriteRequest& r) {
  int32_t bpp = r.bits_per_pixel;
  if (r.format == ImageFormat::Cals || r.compression == ImageCompression::CcittG4) bpp = 1;
  if (r.format == ImageFormat::Jpeg) bpp = bpp <= 8 ? 8 : 24;
  if (r.format == ImageFormat::Gif && bpp > 8) bpp = 8;
  if (r.format == ImageFormat::Bmp && r.compression == ImageCompression::RunLength) bpp = 8;
  QImage out = image_at_depth(image, bpp <= 1 ? 1 : bpp <= 8 ? 8 : 24);
  if (r.format == ImageFormat::Bmp && bpp == 8 && out.format() != QImage::Format_Indexed8)
    out = out.convertToFormat(QImage::Format_Indexed8);
  if (r.format == ImageFormat::Jpeg && bpp == 8) out = out.convertToFormat(QImage::Format_Grayscale8);
  return out;
}

bool write_to(const QImage& image, const std::string& path, const ImageWriteRequest& r) {
  switch (r.format) {
    case ImageFormat::Bmp:
      if (r.compression == ImageCompression::RunLength) return write_bmp_run_length(image, path, r.resolution);
      return write_with_qt(image, path, "bmp", r);
    case ImageFormat::Jpeg:
      return write_with_qt(image, path, "jpg", r);
    case ImageFormat::Png:
      // Texts of the image are written by Qt's writer, as is the maximum compression.
      if (r.quality < 0 && image.format() == QImage::Format_RGB32 && image.textKeys().isEmpty()) {
        QImage placed = image;
        set_resolution(placed, r.resolution);
        return write_png_by_rows_above(placed, path);
      }
      return write_with_qt(image, path, "png", r);
    case ImageFormat::Tiff:
      if (r.compression == ImageCompression::None || r.compression == ImageCompression::Lzw)
        return write_with_qt(image, path, "tiff", r);
      return write_with_libtiff(image, path, r);
    case ImageFormat::Cals:
      return write_cals(image, path, r);
    case ImageFormat::Gif:
      return write_gif(image, path);
    case ImageFormat::Unknown:
      break;
  }
  return false;
}

}  // namespace

QImage image_at_depth(const QImage& image, int32_t bits_per_pixel) {
  if (image.isNull()) return image;
  if (bits_per_pixel <= 1) {
    if (image_bits_per_pixel(image) == 1) return image;
    // qGray's weights (not Qt's gamma-corrected grey): full red and blue lines stay black.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      uchar* out = mono.scanLine(y);
      for (int x = 0; x < rgb.width(); ++x)
        if (qGray(in[x]) < 128) out[x / 8] |= static_cast<uchar>(0x80 >> (x % 8));
    }
    return mono;
  }
  if (bits_per_pixel <= 8) {
    if (image.format() == QImage::Format_Indexed8) return image;
    if (is_grey(image)) return grey_indexed(image.convertToFormat(QImage::Format_Grayscale8));
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

int32_t write_image_file(const QImage& image, const std::string& path, const ImageWriteRequest& request) {
  if (image.isNull() || request.format == ImageFormat::Unknown || path.empty()) return kImageNothingToWrite;
  // A file its owner made read-only is not replaced: the rename below would
  // pass over its protection.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && (::access(path.c_str(), W_OK) != 0 || (target.st_mode & 0222) == 0))
    return kImageWriteFailed;
  const QImage ready = prepared(image, request);
  // The temporary name lies beside the target, so the rename stays on one file system.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  const bool written = write_to(ready, temporary, request);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return kImageWriteFailed;
  }
  return 1;
}
