#include "graphics/device_context.h"

#include "graphics/wide_line_masks.h"
#include "graphics/wide_line_spans.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

QImage pattern_texture(const uint8_t* rows, QRgb zero, QRgb one) {
  QImage tile(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.setPixel(x, y, pattern_bit(rows, x, y) ? one : zero);
  return tile;
}

namespace {

QPainter::CompositionMode composition_for(int32_t rop) {
  if (rop == kRopNot) return QPainter::RasterOp_NotDestination;
  if (rop == kRopXorPen) return QPainter::RasterOp_SourceXorDestination;
  return QPainter::CompositionMode_Source;
}

// Floor and ceiling of a / b for b > 0.
int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// One polygon edge for the scanline fill: rows first..last have their pixel
// centres within its y range; x at a row's centre is x0 + (row - first) * dx.
struct FillEdge {
  int32_t first, last;
  double x0, dx;
};
// Reused between fills: no allocation once they have grown.
std::vector<FillEdge> fill_edges;
std::vector<const FillEdge*> active_edges;
std::vector<double> crossings;

std::vector<int32_t> long_segments;

// A painter begun on the context's image with its raster operation and clip.
void begin_shape_painter(QPainter& p, DeviceContext& dc) {
  p.begin(dc.image());
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(composition_for(dc.rop()));
  if (dc.has_clip()) p.setClipRegion(dc.clip());
}

// Sets the kept shape's pixels, moved by (x, y), in the colour: those
// within the visible box b and, when clip is not null (a clip region of
// more than one rectangle), within it. A shape wholly inside a rectangular
// clip is set without a test per pixel.
void stamp_mask(const WideLineMask& mask, int64_t x, int64_t y, const QRect& b, uchar* bits, qsizetype stride,
                QRgb colour, const QRegion* clip) {
  if (clip == nullptr && x + mask.left >= b.left() && x + mask.right <= b.right() && y + mask.top >= b.top() &&
      y + mask.bottom <= b.bottom()) {
    if (const int32_t* offsets = mask_byte_offsets(mask, stride)) {
      uchar* start = bits + y * stride + x * int64_t(sizeof(QRgb));
      for (size_t i = 0, n = mask.pixels.size(); i < n; ++i)
        *reinterpret_cast<QRgb*>(start + offsets[i]) = colour;
      return;
    }
    for (const PixelOffset& o : mask.pixels) reinterpret_cast<QRgb*>(bits + (y + o.y) * stride)[x + o.x] = colour;
    return;
  }
  for (const PixelOffset& o : mask.pixels) {
    const int64_t px = x + o.x, py = y + o.y;
    if (px < b.left() || px > b.right() || py < b.top() || py > b.bottom()) continue;
    if (clip != nullptr && !clip->contains(QPoint(int32_t(px), int32_t(py)))) continue;
    reinterpret_cast<QRgb*>(bits + py * stride)[px] = colour;
  }
}

// The row-by-row stroke works in 1/65536 pixel with 64-bit products: ends
// farther than 2^24 pixels out would overflow them, and go to the painter.
bool within_exact_range(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  constexpr int32_t kLimit = 1 << 24;
  for (const int64_t v : {int64_t(x1), int64_t(y1), int64_t(x2), int64_t(y2)})
    if (v <= -kLimit || v >= kLimit) return false;
  return true;
}

// A wide polyline through a painter begun for it.
void paint_wide_polyline(DeviceContext& dc, const int32_t* xy, int32_t n) {
  QPainter p;
  begin_shape_painter(p, dc);
  p.setPen(QPen(QColor::fromRgb(dc.pen_colour()), dc.pen_width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPolygon poly(n);
  for (int32_t i = 0; i < n; ++i) poly.setPoint(i, xy[2 * i], xy[2 * i + 1]);
  p.drawPolyline(poly);
}

// A wide polyline of the copy operation on a 32-bit image, drawn with the
// pixels the painter fills for it: the kept shape of each segment's stroke
// (wide_line_masks.h) set at the segment's start, since the stroke of a
// polyline with round ends and joins covers what its segments' strokes
// cover. Segments too long to keep a shape of are set row by row
// (wide_line_spans), or, under a clip of more than one rectangle, left in
// long_segments (x1, y1, x2, y2 each) for the painter. False when the
// painter must draw the whole polyline (another raster operation or kind of
// image).
bool stamp_wide_polyline(DeviceContext& dc, const int32_t* xy, int32_t n) {
  long_segments.clear();
  QImage* image = dc.image();
  if (dc.rop() != kRopCopyPen || image->depth() != 32) return false;
  const QRect b = dc.has_clip() ? image->rect().intersected(dc.clip().boundingRect()) : image->rect();
  if (b.isEmpty()) return true;
  const bool clip_is_rect = !dc.has_clip() || dc.clip().rectCount() <= 1;
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  const QRgb colour = dc.pen_colour() | 0xff000000u;
  const int32_t width = dc.pen_width();
  const QRegion* clip = clip_is_rect ? nullptr : &dc.clip();
  const auto stamp = [&](int64_t x, int64_t y, const WideLineMask& mask) {
    stamp_mask(mask, x, y, b, bits, stride, colour, clip);
  };
  bool any_length = false;
  for (int32_t i = 1; i < n; ++i) {
    const int32_t x1 = xy[2 * i - 2], y1 = xy[2 * i - 1], x2 = xy[2 * i], y2 = xy[2 * i + 1];
    // A segment of no length adds nothing to the polyline's stroke.
    if (x1 == x2 && y1 == y2) continue;
    any_length = true;
    if (const WideLineMask* mask = wide_line_mask(int64_t(x2) - x1, int64_t(y2) - y1, width)) {
      stamp(x1, y1, *mask);
    } else if (clip == nullptr && within_exact_range(x1, y1, x2, y2)) {
      // Too long to keep a shape of: its rows of pixels, cut to the box.
      wide_line_spans(x1, y1, x2, y2, width, b.top(), b.bottom(), [&](int64_t row, int64_t first, int64_t last) {
        if (row < b.top() || row > b.bottom()) return;
        first = std::max<int64_t>(first, b.left());
        last = std::min<int64_t>(last, b.right());
        if (first <= last) std::fill_n(reinterpret_cast<QRgb*>(bits + row * stride) + first, last - first + 1, colour);
      });
    } else {
      long_segments.insert(long_segments.end(), {x1, y1, x2, y2});
    }
  }
  if (any_length) return true;
  // One point, however often given: the line of no length.
  const WideLineMask* mask = wide_line_mask(0, 0, width);
  if (mask == nullptr) return false;
  stamp(xy[0], xy[1], *mask);
  return true;
}

}  // namespace

QImage* DeviceContext::select_image(QImage* image) {
  QImage* old = image_;
  image_ = image;
  forget_pixels();
  return old;
}

void DeviceContext::set_pen(QRgb colour, int32_t width, bool visible) {
  pen_colour_ = colour | 0xff000000u;
  pen_width_ = width < 1 ? 1 : width;
  pen_visible_ = visible;
}

void DeviceContext::set_clip(const QRegion& region) {
  clip_ = region;
  clipped_ = true;
  clip_is_rect_ = region.rectCount() <= 1;
  forget_pixels();
}

void DeviceContext::clear_clip() {
  clip_ = QRegion();
  clipped_ = false;
  clip_is_rect_ = true;
  forget_pixels();
}

QRect DeviceContext::bounds() const {
  if (!image_) return {};
  QRect r = image_->rect();
  return clipped_ ? r.intersected(clip_.boundingRect()) : r;
}

bool DeviceContext::inside_clip(int32_t x, int32_t y) const {
  return clip_is_rect_ || clip_.contains(QPoint(x, y));
}

QRgb DeviceContext::pixel(int32_t x, int32_t y) const {
  if (!image_ || !image_->rect().contains(x, y)) return 0;
  return reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
}

// The same test as bounds() and inside_clip() together, without building
// rectangles: it runs for the end pixel of every line drawn.
void DeviceContext::set_pixel(int32_t x, int32_t y, QRgb colour) {
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
  if (clipped_ && !clip_.contains(QPoint(x, y))) return;
  reinterpret_cast<QRgb*>(image_->bits() + y * image_->bytesPerLine())[x] = colour | 0xff000000u;
}

void DeviceContext::rop_pixel(int32_t x, int32_t y) {
  QRect b = bounds();
  if (!b.contains(x, y) || !inside_clip(x, y)) return;
  apply(reinterpret_cast<QRgb*>(image_->scanLine(y)) + x);
}

// The pixels of a line: n = the steps along the longer axis; step i lies at
// major + i and minor + round(i * d_minor / n) (halves rounded up), the same
// pixels whichever part of the line is visible. Only the steps inside the
// visible bounds are walked, so a line far outside costs nothing.
void DeviceContext::raster_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool last) {
  // Its callers draw with a pen of one pixel: pixels_for_pen() declines only
  // a null pen or nothing visible.
  Pixels p;
  if (pixels_for_pen(p)) raster_line_in(p.box, p.bits, p.stride, x1, y1, x2, y2, last);
}

void DeviceContext::raster_line_in(const QRect& b, uchar* bits, qsizetype stride, int32_t x1, int32_t y1,
                                   int32_t x2, int32_t y2, bool last) {
  const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const int64_t n = x_major ? dx : dy, dm = x_major ? dy : dx;
  const int64_t steps = last ? n : n - 1;
  if (steps < 0) return;
  const int64_t major0 = x_major ? x1 : y1, minor0 = x_major ? y1 : x1;
  const int smaj = x_major ? sx : sy, smin = x_major ? sy : sx;
  const int64_t maj_lo = x_major ? b.left() : b.top(), maj_hi = x_major ? b.right() : b.bottom();
  const int64_t min_lo = x_major ? b.top() : b.left(), min_hi = x_major ? b.bottom() : b.right();

  int64_t lo = 0, hi = steps;
  const int64_t two_n = 2 * (n > 0 ? n : 1);
  // The minor offset of step lo and the error after it: at step 0 no offset
  // and an error of n (nothing for a point).
  int64_t m = 0, err = n;
  // A line with both ends within the bounds has every pixel within them (its
  // minor offsets run from 0 to the ends' difference): all its steps are
  // walked. Any other line walks the steps inside alone.
  const bool ends_inside = x1 >= b.left() && x1 <= b.right() && y1 >= b.top() && y1 <= b.bottom() &&
                           x2 >= b.left() && x2 <= b.right() && y2 >= b.top() && y2 <= b.bottom();
  if (!ends_inside) {
    // Steps whose major coordinate lies inside.
    if (smaj > 0) {
      lo = std::max(lo, maj_lo - major0);
      hi = std::min(hi, maj_hi - major0);
    } else {
      lo = std::max(lo, major0 - maj_hi);
      hi = std::min(hi, major0 - maj_lo);
    }
    // Steps whose minor offset m(i) = floor((2 i dm + n) / 2n) lies inside.
    if (n > 0 && dm > 0) {
      int64_t a = smin > 0 ? min_lo - minor0 : minor0 - min_hi;  // lowest offset wanted
      int64_t c = smin > 0 ? min_hi - minor0 : minor0 - min_lo;  // highest offset wanted
      if (c < 0) return;
      if (a > 0) lo = std::max(lo, ceil_div(2 * n * a - n, 2 * dm));
      hi = std::min(hi, ceil_div(2 * n * (c + 1) - n, 2 * dm) - 1);
    } else if (minor0 < min_lo || minor0 > min_hi) {
      return;
    }
    if (lo > hi) return;

    const int64_t num = 2 * lo * dm + (n > 0 ? n : 0);
    m = num / two_n;
    err = num % two_n;
  }
  if (clip_is_rect_) {
    // Every step inside the bounds is drawn: the walk goes from pixel to
    // pixel by address, a step along the major axis each time and one along
    // the minor axis where the error carries, with the raster operation and
    // the pen read once (a pixel written could otherwise be this context's
    // own words to the compiler, read again each step).
    const int64_t first_maj = major0 + smaj * lo, first_min = minor0 + smin * m;
    const int64_t first_x = x_major ? first_maj : first_min, first_y = x_major ? first_min : first_maj;
    uchar* at = bits + first_y * stride + first_x * int64_t(sizeof(QRgb));
    const int64_t maj_step = x_major ? smaj * int64_t(sizeof(QRgb)) : smaj * int64_t(stride);
    const int64_t min_step = x_major ? smin * int64_t(stride) : smin * int64_t(sizeof(QRgb));
    const int64_t err_step = 2 * dm;
    const QRgb pen = pen_colour_;
    const auto walk = [&](auto set) {
      // No step beyond the last pixel: its address could lie outside the image.
      for (int64_t left = hi - lo;; --left) {
        set(reinterpret_cast<QRgb*>(at));
        if (left == 0) break;
        at += maj_step;
        err += err_step;
        if (err >= two_n) {
          err -= two_n;
          at += min_step;
        }
      }
    };
    if (rop_ == kRopNot)
      walk([](QRgb* q) { *q = ~*q | 0xff000000u; });
    else if (rop_ == kRopXorPen)
      walk([pen](QRgb* q) { *q = (*q ^ pen) | 0xff000000u; });
    else
      walk([pen](QRgb* q) { *q = pen; });
    return;
  }
  for (int64_t i = lo; i <= hi; ++i) {
    int64_t maj = major0 + smaj * i, mn = minor0 + smin * m;
    int32_t px = static_cast<int32_t>(x_major ? maj : mn), py = static_cast<int32_t>(x_major ? mn : maj);
    if (clip_.contains(QPoint(px, py))) apply(reinterpret_cast<QRgb*>(bits + py * stride) + px);
    err += 2 * dm;
    if (err >= two_n) {
      err -= two_n;
      ++m;
    }
  }
}

void DeviceContext::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!image_) return;
  if (pen_width_ <= 1) {
    raster_line(x1, y1, x2, y2, false);
    return;
  }
  int32_t xy[4] = {x1, y1, x2, y2};
  painter_shape(0, xy, 2);
}

void DeviceContext::stamp_with_end_pixel(const WideLineMask& mask, const Pixels& p, int32_t x1, int32_t y1,
                                         int32_t x2, int32_t y2, QRgb colour) {
  stamp_mask(mask, x1, y1, p.box, p.bits, p.stride, pen_colour_ | 0xff000000u, clip_is_rect_ ? nullptr : &clip_);
  const QRect& b = p.box;
  if (x2 >= b.left() && x2 <= b.right() && y2 >= b.top() && y2 <= b.bottom() &&
      (clip_is_rect_ || clip_.contains(QPoint(x2, y2))))
    reinterpret_cast<QRgb*>(p.bits + y2 * p.stride)[x2] = colour | 0xff000000u;
}

bool DeviceContext::pixels_for_wide_pen(Pixels& p) {
  if (!image_ || pen_width_ <= 1 || !pen_visible_ || rop_ != kRopCopyPen || image_->depth() != 32) return false;
  return image_pixels(p);
}

void DeviceContext::wide_line_with_end_pixel_out_of_line(const Pixels& p, int32_t x1, int32_t y1, int32_t x2,
                                                         int32_t y2, QRgb colour) {
  if (const WideLineMask* mask = wide_line_mask(int64_t(x2) - x1, int64_t(y2) - y1, pen_width_))
    stamp_with_end_pixel(*mask, p, x1, y1, x2, y2, colour);
  else
    line_with_end_pixel(x1, y1, x2, y2, colour);
}

void DeviceContext::line_with_end_pixel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour) {
  if (!image_) return;
  if (pen_width_ > 1 && pen_visible_ && rop_ == kRopCopyPen && image_->depth() == 32) {
    // The lines of an image render: the kept shape of the line's stroke set
    // in the kept pixels, as the wide polyline of two points sets it,
    // without taking the image's pixels again for each line.
    if (const WideLineMask* mask = wide_line_mask(int64_t(x2) - x1, int64_t(y2) - y1, pen_width_)) {
      Pixels p;
      if (!image_pixels(p)) return;  // nothing of the image is visible
      stamp_with_end_pixel(*mask, p, x1, y1, x2, y2, colour);
      return;
    }
  }
  if (pen_width_ > 1 || !pen_visible_) {
    line(x1, y1, x2, y2);
    set_pixel(x2, y2, colour);
    return;
  }
  Pixels p;
  if (pixels_for_pen(p)) line_with_end_pixel_in(p, x1, y1, x2, y2, colour);
}

bool DeviceContext::pixels_for_pen(Pixels& p) {
  if (!image_ || pen_width_ > 1 || !pen_visible_) return false;
  return image_pixels(p);
}

bool DeviceContext::image_pixels(Pixels& p) {
  if (!image_) return false;
  // The kept pixels while the image object, its cache key and the clip are
  // the same and the image shares its data with no other (bits() would
  // detach it first).
  if (kept_image_ == image_ && image_->cacheKey() == kept_key_ && image_->isDetached()) {
    p = kept_pixels_;
    return true;
  }
  p.box = bounds();
  if (p.box.isEmpty()) return false;
  p.bits = image_->bits();
  p.stride = image_->bytesPerLine();
  kept_pixels_ = p;
  kept_image_ = image_;
  kept_key_ = image_->cacheKey();  // bits() has detached: the key after it
  return true;
}

void DeviceContext::polyline(const int32_t* xy, int32_t n) {
  if (!image_ || n < 2) return;
  if (pen_width_ <= 1) {
    for (int32_t i = 1; i < n; ++i) raster_line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], false);
    return;
  }
  painter_shape(0, xy, n);
}

// kind 0: wide polyline; 2: ellipse (xy = the box).
void DeviceContext::painter_shape(int kind, const int32_t* xy, int32_t n) {
  if (!image_) return;
  if (kind == 0) {
    if (!stamp_wide_polyline(*this, xy, n)) return paint_wide_polyline(*this, xy, n);
    // The long segments each alone: a segment's pixels are the same
    // wherever it sits in the polyline.
    for (size_t i = 0; i + 3 < long_segments.size(); i += 4) paint_wide_polyline(*this, &long_segments[i], 2);
    return;
  }
  QPainter p;
  begin_shape_painter(p, *this);
  p.setPen(Qt::NoPen);
  QBrush brush(Qt::NoBrush);
  if (brush_.kind == DeviceBrush::Solid)
    brush = QBrush(QColor::fromRgb(brush_.colour));
  else if (brush_.kind == DeviceBrush::Pattern && brush_.pattern)
    brush = QBrush(pattern_texture(brush_.pattern, text_colour_, background_colour_));
  p.setBrush(brush);
  {
    QRect box(QPoint(std::min(xy[0], xy[2]), std::min(xy[1], xy[3])),
              QPoint(std::max(xy[0], xy[2]) - 1, std::max(xy[1], xy[3]) - 1));
    if (brush_.kind != DeviceBrush::Null) p.drawEllipse(box);
    if (pen_visible_) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor::fromRgb(pen_colour_), pen_width_ > 1 ? pen_width_ : 0));
      p.drawEllipse(box);
    }
  }
}

void DeviceContext::apply_brush(QRgb* p, int32_t x, int32_t y) const {
  QRgb c = brush_.colour;
  if (brush_.kind == DeviceBrush::Pattern) c = pattern_bit(brush_.pattern, x, y) ? background_colour_ : text_colour_;
  if (rop_ == kRopNot)
    *p = ~*p | 0xff000000u;
  else if (rop_ == kRopXorPen)
    *p = (*p ^ c) | 0xff000000u;
  else
    *p = c | 0xff000000u;
}

void DeviceContext::fill_polygon_spans(const int32_t* xy, int32_t n) {
  if (brush_.kind == DeviceBrush::Null || (brush_.kind == DeviceBrush::Pattern && !brush_.pattern)) return;
  const QRect b = bounds();
  if (b.isEmpty()) return;
  fill_edges.clear();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    double xa = xy[2 * i], ya = xy[2 * i + 1], xb = xy[2 * j], yb = xy[2 * j + 1];
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    // Rows whose centre y + 0.5 lies in [ya, yb).
    const double first = std::ceil(ya - 0.5), last = std::ceil(yb - 0.5) - 1;
    if (last < first || last < b.top() || first > b.bottom()) continue;
    const double slope = (xb - xa) / (yb - ya);
    fill_edges.push_back({static_cast<int32_t>(first), static_cast<int32_t>(last),
                          xa + (first + 0.5 - ya) * slope, slope});
  }
  if (fill_edges.empty()) return;
  std::sort(fill_edges.begin(), fill_edges.end(), [](const FillEdge& a, const FillEdge& c) { return a.first < c.first; });
  int32_t top = std::max(fill_edges.front().first, b.top()), bottom = b.bottom();
  size_t next = 0;
  active_edges.clear();
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  const bool solid_copy = clip_is_rect_ && rop_ == kRopCopyPen && brush_.kind == DeviceBrush::Solid;
  for (int32_t y = top; y <= bottom; ++y) {
    while (next < fill_edges.size() && fill_edges[next].first <= y) active_edges.push_back(&fill_edges[next++]);
    active_edges.erase(std::remove_if(active_edges.begin(), active_edges.end(),
                                      [y](const FillEdge* e) { return e->last < y; }),
                       active_edges.end());
    if (active_edges.empty()) {
      if (next >= fill_edges.size()) break;
      continue;
    }
    crossings.clear();
    for (const FillEdge* e : active_edges) crossings.push_back(e->x0 + (y - e->first) * e->dx);
    std::sort(crossings.begin(), crossings.end());
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Pixels whose centre x + 0.5 lies in [left, right).
      const double l = std::max(std::ceil(crossings[k] - 0.5), double(b.left()));
      const double r = std::min(std::ceil(crossings[k + 1] - 0.5) - 1, double(b.right()));
      if (l > r) continue;
      const int32_t xl = static_cast<int32_t>(l), xr = static_cast<int32_t>(r);
      if (solid_copy) {
        std::fill(row + xl, row + xr + 1, brush_.colour | 0xff000000u);
        continue;
      }
      for (int32_t x = xl; x <= xr; ++x)
        if (clip_is_rect_ || clip_.contains(QPoint(x, y))) apply_brush(row + x, x, y);
    }
  }
}

void DeviceContext::polygon(const int32_t* xy, int32_t n) {
  if (!image_ || n < 2) return;
  fill_polygon_spans(xy, n);
  if (!pen_visible_) return;
  // The outline closes the figure with the pixel code (wide pens by Qt).
  if (pen_width_ <= 1) {
    for (int32_t i = 0; i < n; ++i) {
      int32_t j = (i + 1) % n;
      raster_line(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], false);
    }
  } else {
    int32_t closed[2 * 3];
    for (int32_t i = 0; i < n; ++i) {
      int32_t j = (i + 1) % n;
      closed[0] = xy[2 * i];
      closed[1] = xy[2 * i + 1];
      closed[2] = xy[2 * j];
      closed[3] = xy[2 * j + 1];
      painter_shape(0, closed, 2);
    }
  }
}

void DeviceContext::ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int32_t box[4] = {x1, y1, x2, y2};
  painter_shape(2, box, 2);
}

void DeviceContext::text(int32_t x, int32_t y, const QString& s) {
  if (!image_ || s.isEmpty()) return;
  QPainter p(image_);
  if (clipped_) p.setClipRegion(clip_);
  p.setFont(font_);
  QFontMetrics fm(font_);
  if (opaque_) {
    QRect box(x, y - fm.ascent(), fm.horizontalAdvance(s), fm.ascent() + fm.descent());
    p.fillRect(box, QColor::fromRgb(background_colour_));
  }
  p.setPen(QColor::fromRgb(text_colour_));
  p.drawText(QPoint(x, y), s);
}

void DeviceContext::pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, PatOp op) {
  if (!image_ || w <= 0 || h <= 0) return;
  QRect r = QRect(x, y, w, h).intersected(bounds());
  if (r.isEmpty()) return;
  const bool pattern = brush_.kind == DeviceBrush::Pattern && brush_.pattern;
  if (op == PatOp::PatCopy && !pattern && brush_.kind == DeviceBrush::Null) return;
  // One colour within a rectangular clip (clearing a view): whole rows at once.
  if (clip_is_rect_ && op != PatOp::DstInvert && !(op == PatOp::PatCopy && pattern)) {
    const QRgb v = op == PatOp::Blackness ? 0xff000000u : brush_.colour | 0xff000000u;
    for (int32_t row = r.top(); row <= r.bottom(); ++row)
      std::fill_n(reinterpret_cast<QRgb*>(image_->scanLine(row)) + r.left(), r.width(), v);
    return;
  }
  for (int32_t row = r.top(); row <= r.bottom(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(row));
    for (int32_t col = r.left(); col <= r.right(); ++col) {
      if (!inside_clip(col, row)) continue;
      QRgb& p = line[col];
      if (op == PatOp::Blackness)
        p = 0xff000000u;
      else if (op == PatOp::DstInvert)
        p = ~p | 0xff000000u;
      else if (pattern)
        p = (pattern_bit(brush_.pattern, col, row) ? background_colour_ : text_colour_) | 0xff000000u;
      else
        p = brush_.colour | 0xff000000u;
    }
  }
}

void DeviceContext::bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source,
                            int32_t sx, int32_t sy, BlockOp op) {
  if (!image_ || !source.image_ || w <= 0 || h <= 0) return;
  // Cut the block to the source image, then to the destination bounds.
  QRect src = QRect(sx, sy, w, h).intersected(source.image_->rect());
  QRect dst = src.translated(x - sx, y - sy).intersected(bounds());
  if (dst.isEmpty()) return;
  const bool same = source.image_ == image_;
  // A copy within one image may overlap: walk rows and columns away from the overlap.
  const int dir_y = (same && y > sy) ? -1 : 1;
  const int dir_x = (same && x > sx) ? -1 : 1;
  int32_t r0 = dir_y > 0 ? dst.top() : dst.bottom(), r1 = dir_y > 0 ? dst.bottom() + 1 : dst.top() - 1;
  int32_t c0 = dir_x > 0 ? dst.left() : dst.right(), c1 = dir_x > 0 ? dst.right() + 1 : dst.left() - 1;
  // A plain copy within a rectangular clip (restoring the background under
  // a view): whole rows at once, moved as memmove does when they overlap.
  if (clip_is_rect_ && op == BlockOp::Copy) {
    const int32_t n = dst.width();
    for (int32_t row = r0; row != r1; row += dir_y) {
      QRgb* d = reinterpret_cast<QRgb*>(image_->scanLine(row)) + dst.left();
      const QRgb* s = reinterpret_cast<const QRgb*>(source.image_->constScanLine(row - y + sy)) + dst.left() - x + sx;
      std::memmove(d, s, n * sizeof(QRgb));
      for (int32_t i = 0; i < n; ++i) d[i] |= 0xff000000u;
    }
    return;
  }
  for (int32_t row = r0; row != r1; row += dir_y) {
    QRgb* d = reinterpret_cast<QRgb*>(image_->scanLine(row));
    const QRgb* s = reinterpret_cast<const QRgb*>(source.image_->constScanLine(row - y + sy));
    for (int32_t col = c0; col != c1; col += dir_x) {
      if (!inside_clip(col, row)) continue;
      QRgb v = s[col - x + sx];
      if (op == BlockOp::Copy)
        d[col] = v | 0xff000000u;
      else if (op == BlockOp::Invert)
        d[col] = (d[col] ^ v) | 0xff000000u;
      else
        d[col] = d[col] | v | 0xff000000u;
    }
  }
}
