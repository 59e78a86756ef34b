#include "graphics/wide_line_masks.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <cstdlib>
#include <unordered_map>

namespace {

// Lines kept: up to this many pixels along each axis and this wide. The
// lines of a drawing's curves and texts are mostly a few pixels long.
constexpr int32_t kLongestKept = 128;
constexpr int32_t kWidestKept = 16;
// Pixels of the shapes kept before the cache starts again (16 MB).
constexpr size_t kMostKeptPixels = size_t(4) << 20;

std::unordered_map<uint32_t, std::vector<PixelOffset>> kept_masks;
size_t kept_pixels = 0;

uint32_t mask_key(int32_t dx, int32_t dy, int32_t width) {
  return (uint32_t(dx + kLongestKept) << 20) | (uint32_t(dy + kLongestKept) << 8) | uint32_t(width);
}

// Qt's pixels of the line, drawn as the device layer's painter draws a wide
// polyline, on a black scratch image with room around it for the ends.
std::vector<PixelOffset> mask_from_painter(int32_t dx, int32_t dy, int32_t width) {
  const int32_t margin = width + 3;
  const int32_t ox = margin + (dx < 0 ? -dx : 0), oy = margin + (dy < 0 ? -dy : 0);
  QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1, QImage::Format_RGB32);
  scratch.fill(0xff000000u);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor::fromRgb(0xffffffffu), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPoint ends[2] = {QPoint(ox, oy), QPoint(ox + dx, oy + dy)};
    p.drawPolyline(ends, 2);
  }
  std::vector<PixelOffset> mask;
  for (int32_t y = 0; y < scratch.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int32_t x = 0; x < scratch.width(); ++x)
      if ((row[x] & 0xffffffu) != 0) mask.push_back({int16_t(x - ox), int16_t(y - oy)});
  }
  return mask;
}

}  // namespace

const std::vector<PixelOffset>* wide_line_mask(int64_t dx, int64_t dy, int32_t width) {
  if (dx < -kLongestKept || dx > kLongestKept || dy < -kLongestKept || dy > kLongestKept || width < 1 ||
      width > kWidestKept)
    return nullptr;
  const uint32_t key = mask_key(int32_t(dx), int32_t(dy), width);
  auto found = kept_masks.find(key);
  if (found != kept_masks.end()) return &found->second;
  std::vector<PixelOffset> mask = mask_from_painter(int32_t(dx), int32_t(dy), width);
  if (kept_pixels + mask.size() > kMostKeptPixels) {
    kept_masks.clear();
    kept_pixels = 0;
  }
  kept_pixels += mask.size();
  return &kept_masks.emplace(key, std::move(mask)).first->second;
}
