#include "graphics/wide_line_masks.h"

#include "graphics/wide_line_spans.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <iterator>
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace {

// Lines kept: up to this many pixels along each axis and this wide. The
// lines of a drawing's curves and texts are mostly a few pixels long.
constexpr int32_t kLongestKept = 128;
constexpr int32_t kWidestKept = 16;
// Pixels of the shapes kept before the cache starts again (16 MB, and as
// much again for their byte offsets).
constexpr size_t kMostKeptPixels = size_t(4) << 20;

std::unordered_map<uint32_t, WideLineMask> kept_masks;
size_t kept_pixels = 0;

using wide_line_masks_near::kNearest;
static_assert(wide_line_masks_near::kWidest == kWidestKept);

uint32_t mask_key(int32_t dx, int32_t dy, int32_t width) {
  return (uint32_t(dx + kLongestKept) << 20) | (uint32_t(dy + kLongestKept) << 8) | uint32_t(width);
}

// The widths whose row walk (wide_line_spans.h) gives the painter's pixels
// for every line kept. The painter draws nothing for a line of no length.
constexpr int32_t kNarrowestWalked = 2, kWidestWalked = 9;

// The shape's pixels, read off a scratch picture of the line whose pixels
// are set where lit(x, y) (scratch coordinates) says so: row by row, left to
// right, as offsets from the line's start at (ox, oy).
template <class Lit>
WideLineMask mask_from_scratch(int32_t columns, int32_t rows, int32_t ox, int32_t oy, Lit lit) {
  WideLineMask mask;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      if (!lit(x, y)) continue;
      const PixelOffset o{int16_t(x - ox), int16_t(y - oy)};
      if (mask.pixels.empty()) {
        mask.left = mask.right = o.x;
        mask.top = mask.bottom = o.y;
      }
      mask.left = std::min<int32_t>(mask.left, o.x);
      mask.right = std::max<int32_t>(mask.right, o.x);
      mask.top = std::min<int32_t>(mask.top, o.y);
      mask.bottom = std::max<int32_t>(mask.bottom, o.y);
      mask.pixels.push_back(o);
    }
  }
  return mask;
}

// The pixels of the line from (0, 0) to (dx, dy), as the device layer's
// painter draws a wide polyline: walked row by row where the walk is the
// painter's own, else taken from Qt on a black scratch image with room
// around the line for its ends.
WideLineMask shape_of_line(int32_t dx, int32_t dy, int32_t width) {
  const int32_t margin = width + 3;
  const int32_t ox = margin + (dx < 0 ? -dx : 0), oy = margin + (dy < 0 ? -dy : 0);
  const int32_t columns = std::abs(dx) + 2 * margin + 1, rows = std::abs(dy) + 2 * margin + 1;
  if (width >= kNarrowestWalked && width <= kWidestWalked && (dx != 0 || dy != 0)) {
    std::vector<unsigned char> lit(size_t(columns) * size_t(rows), 0);
    wide_line_spans(ox, oy, ox + dx, oy + dy, width, 0, rows - 1, [&](int64_t row, int64_t first, int64_t last) {
      if (row < 0 || row >= rows) return;
      for (int64_t x = std::max<int64_t>(first, 0); x <= std::min<int64_t>(last, columns - 1); ++x)
        lit[size_t(row) * size_t(columns) + size_t(x)] = 1;
    });
    return mask_from_scratch(columns, rows, ox, oy,
                             [&](int32_t x, int32_t y) { return lit[size_t(y) * size_t(columns) + size_t(x)] != 0; });
  }
  QImage scratch(columns, rows, QImage::Format_RGB32);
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
  return mask_from_scratch(columns, rows, ox, oy, [&](int32_t x, int32_t y) {
    return (reinterpret_cast<const QRgb*>(scratch.constScanLine(y))[x] & 0xffffffu) != 0;
  });
}

}  // namespace

const WideLineMask* wide_line_masks_near::masks[size_t(kNearSide) * kNearSide * (kWidest + 1)] = {};

const WideLineMask* wide_line_mask(int64_t dx, int64_t dy, int32_t width) {
  if (dx < -kLongestKept || dx > kLongestKept || dy < -kLongestKept || dy > kLongestKept || width < 1 ||
      width > kWidestKept)
    return nullptr;
  const bool near = dx >= -kNearest && dx <= kNearest && dy >= -kNearest && dy <= kNearest;
  if (near) {
    if (const WideLineMask* kept = wide_line_masks_near::mask(int32_t(dx), int32_t(dy), width)) return kept;
  }
  const uint32_t key = mask_key(int32_t(dx), int32_t(dy), width);
  auto found = kept_masks.find(key);
  if (found == kept_masks.end()) {
    WideLineMask mask = shape_of_line(int32_t(dx), int32_t(dy), width);
    if (kept_pixels + mask.pixels.size() > kMostKeptPixels) {
      kept_masks.clear();
      std::fill(std::begin(wide_line_masks_near::masks), std::end(wide_line_masks_near::masks), nullptr);
      kept_pixels = 0;
    }
    kept_pixels += mask.pixels.size();
    found = kept_masks.emplace(key, std::move(mask)).first;
  }
  if (near) wide_line_masks_near::mask(int32_t(dx), int32_t(dy), width) = &found->second;
  return &found->second;
}

const int32_t* mask_byte_offsets(const WideLineMask& mask, int64_t stride) {
  if (mask.offsets_stride == stride) return mask.offsets.data();
  const int64_t rows = std::max(std::abs(int64_t(mask.top)), std::abs(int64_t(mask.bottom)));
  if (stride <= 0 || rows * stride + (int64_t(kLongestKept) + kWidestKept + 8) * 4 > INT32_MAX) return nullptr;
  mask.offsets.resize(mask.pixels.size());
  for (size_t i = 0; i < mask.pixels.size(); ++i)
    mask.offsets[i] = int32_t(mask.pixels[i].y * stride + mask.pixels[i].x * int64_t(4));
  mask.offsets_stride = stride;
  return mask.offsets.data();
}
