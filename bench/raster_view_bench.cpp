// The redraw of a large raster opened as a document and fitted to the view
// (1280 x 800 pixels), as View > Zoom All redraws it: a scanned-drawing-like
// 1-bit picture of 10,000 x 7,000 pixels (thin lines on white) as a CCITT G4
// TIFF and as a CALS file, and a colour photograph-like PNG of 4,000 x 3,000
// pixels, shown about 9 and 4 times smaller than their pixels, so each
// iteration reduces the picture into the view. The files are written once
// per process; the open is not timed. Then the same with smoothing on.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>
#include <string>

#include "display/imaging_settings.h"
#include "platform/image_writer.h"
#include "views/toggle_settings.h"
#include "views/view_commands.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_document.h"

namespace {

constexpr int kWide = 10000, kHigh = 7000;

// One-pixel lines on white: a grid every 50 pixels, diagonals, and short
// ticks between the grid lines.
QImage drawing_scan() {
  QImage image(kWide, kHigh, QImage::Format_Mono);
  image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  image.fill(0);
  for (int y = 0; y < kHigh; ++y) {
    for (int x = y % 50 == 0 ? 0 : 25; x < kWide; x += y % 50 == 0 ? 1 : 50) image.setPixel(x, y, 1);
    for (int x = y % 997; x < kWide; x += 997) image.setPixel(x, y, 1);
  }
  return image;
}

QImage photograph() {
  QImage image(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = (x % 40 == 0 || y % 40 == 0) ? qRgb(20, 20, 20) : qRgb(x % 256, y % 256, (x + y) % 256);
  }
  return image;
}

class Rasters {
 public:
  Rasters() {
    const QImage scan = drawing_scan();
    ImageWriteRequest tiff{ImageFormat::Tiff, ImageCompression::CcittG4, 1};
    ImageWriteRequest cals{ImageFormat::Cals, ImageCompression::None, 1};
    ImageWriteRequest png{ImageFormat::Png, ImageCompression::None, 24};
    ok_ = write_image_file(scan, paths_[0], tiff) == 1 && write_image_file(scan, paths_[1], cals) == 1 &&
          write_image_file(photograph(), paths_[2], png) == 1;
  }
  Rasters(const Rasters&) = delete;
  Rasters& operator=(const Rasters&) = delete;
  // Opens file k unless it is the one open; empty when it shows, else what
  // went wrong.
  std::string show(int k) {
    if (!ok_) return "the pictures could not be written";
    if (open_ == k) return "";
    if (doc_.open(paths_[k]) != 0) return "the picture did not open";
    open_ = k;
    ZOOM_ALL();
    int dark = 0;
    const QImage& view = graphics_device.front;
    for (int y = 0; y < view.height(); y += 2)
      for (int x = 0; x < view.width(); x += 2) dark += qGray(view.pixel(x, y)) < 128;
    return dark > 100 ? "" : "the view shows no picture";
  }

 private:
  BenchDocument doc_{1280, 800};
  std::string paths_[3] = {doc_.file("scan.tif"), doc_.file("scan.cal"), doc_.file("photo.png")};
  bool ok_ = false;
  int open_ = -1;
};

Rasters& rasters() {
  static Rasters made;
  return made;
}

// arg 0 the 1-bit G4 TIFF, 1 the same as CALS, 2 the colour PNG.
void BM_RasterFitRedraw(benchmark::State& state) {
  const std::string fault = rasters().show(static_cast<int>(state.range(0)));
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) ZOOM_ALL();
}
BENCHMARK(BM_RasterFitRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same with Image > Smooth (Normal): the 1-bit scan painted as 8-bit grey
// with its darkness level, the PNG averaged.
void BM_RasterFitRedrawSmooth(benchmark::State& state) {
  const std::string fault = rasters().show(static_cast<int>(state.range(0)));
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  imaging_settings.smoothing = 1;
  for (auto _ : state) ZOOM_ALL();
  imaging_settings.smoothing = 0;
}
BENCHMARK(BM_RasterFitRedrawSmooth)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
