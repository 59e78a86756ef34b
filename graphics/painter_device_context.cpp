#include "graphics/painter_device_context.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// Printer pixel (x, y) as a point of a vector. The pixel code sets whole
// pixels, so a vector could go through their middles; half a printer dot is
// far below what paper shows, and whole numbers keep a PDF's paths short
// (each coordinate written in a few digits instead of with six decimals).
QPointF centre(int32_t x, int32_t y) { return QPointF(x, y); }

// The square of the distance of p from the segment from a to b: compared
// with a squared tolerance, it needs no square root for each point of a run.
double squared_distance_to_segment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a, v = p - a;
  const double length2 = QPointF::dotProduct(d, d);
  double t = length2 > 0.0 ? QPointF::dotProduct(v, d) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF off = v - t * d;
  return QPointF::dotProduct(off, off);
}

// Two points of a run are the same dot. The run's points are whole printer
// units, so they compare exactly (QPointF's own == compares with a relative
// tolerance, out of line, and was a tenth of the run's work).
bool same(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

// At most this many points of a run are left out in a row.
constexpr int kMostLeftOut = 64;

QPolygonF centres(const int32_t* xy, int32_t n) {
  QPolygonF poly;
  poly.reserve(n);
  for (int32_t i = 0; i < n; ++i) poly.append(centre(xy[2 * i], xy[2 * i + 1]));
  return poly;
}

}  // namespace

void PainterDeviceContext::flush() {
  if (run_.empty()) return;
  if (painter_) {
    painter_->setPen(run_pen_);
    if (run_.size() == 2 && same(run_[0], run_[1]))
      dot(run_[0]);
    else
      draw_run();
  }
  run_.clear();
  dropped_.clear();
}

// The run as an open path with no fill. One path object is emptied and
// filled again for each run, keeping its storage: the painter's polyline
// built and freed a path of its own for every run it was given.
void PainterDeviceContext::draw_run() {
  path_.clear();
  path_.moveTo(run_[0]);
  for (size_t i = 1; i < run_.size(); ++i) path_.lineTo(run_[i]);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPath(path_);
}

void PainterDeviceContext::extend_run(QPointF next) {
  const int n = int(run_.size());
  if (n >= 2 && int(dropped_.size()) < kMostLeftOut) {
    const double tolerance = 0.25 * pixel_, tolerance2 = tolerance * tolerance;
    const QPointF from = run_[n - 2], last = run_[n - 1];
    bool close = squared_distance_to_segment(last, from, next) <= tolerance2;
    for (size_t i = 0; close && i < dropped_.size(); ++i)
      close = squared_distance_to_segment(dropped_[i], from, next) <= tolerance2;
    if (close) {
      dropped_.push_back(last);
      run_[n - 1] = next;
      return;
    }
  }
  dropped_.clear();
  run_.push_back(next);
}

// A line of no length is the pen's mark at that point, filled: vector
// outputs such as PDF paint no stroke for a path of one point with square
// ends, so dots and single points would vanish on paper.
void PainterDeviceContext::dot(QPointF at) {
  if (run_pen_.style() == Qt::NoPen) return;
  const double w = std::max(run_pen_.widthF(), double(pixel_));
  const QRectF mark(at.x() - w / 2, at.y() - w / 2, w, w);
  painter_->save();
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(run_pen_.color());
  if (run_pen_.capStyle() == Qt::RoundCap)
    painter_->drawEllipse(mark);
  else
    painter_->drawRect(mark);
  painter_->restore();
}

void PainterDeviceContext::attach(QPainter* painter, double units, QSize size, int32_t pixel) {
  flush();
  painter_ = painter;
  units_ = units > 0.0 ? units : 1.0;
  pixel_ = std::max(pixel, 1);
  size_ = size;
  if (!painter_) return;
  painter_->resetTransform();
  painter_->scale(units_, units_);
  painter_->setRenderHint(QPainter::Antialiasing, true);
  if (has_clip())
    painter_->setClipRegion(clip());
  else
    painter_->setClipping(false);
}

void PainterDeviceContext::set_clip(const QRegion& region) {
  flush();
  DeviceContext::set_clip(region);
  if (painter_) painter_->setClipRegion(region);
}

void PainterDeviceContext::clear_clip() {
  flush();
  DeviceContext::clear_clip();
  if (painter_) painter_->setClipping(false);
}

QPen PainterDeviceContext::pen() const {
  if (!pen_visible()) return QPen(Qt::NoPen);
  QPen p(QColor::fromRgb(pen_colour()), std::max(pen_width(), pixel_));
  // A one-pixel pen covers both end pixels as the pixel code's line and end
  // pixel do; wider pens are round, as the screen's wide lines are.
  if (pen_width() > pixel_) {
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
  } else {
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
  }
  return p;
}

QBrush PainterDeviceContext::brush_of() const {
  const DeviceBrush& b = brush();
  if (b.kind == DeviceBrush::Solid) return QBrush(QColor::fromRgb(b.colour));
  if (b.kind == DeviceBrush::Pattern && b.pattern) {
    // The pattern's cells are printed pixels.
    QImage cells = pattern_texture(b.pattern, text_colour(), background_colour());
    if (pixel_ > 1) cells = cells.scaled(cells.size() * pixel_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QBrush(cells);
  }
  return QBrush(Qt::NoBrush);
}

void PainterDeviceContext::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!painter_ || !pen_visible()) return;
  const QPointF a = centre(x1, y1), b = centre(x2, y2);
  // The run's pen is made again only when the pen's colour or width has
  // changed: a redraw sends most segments with the pen of the one before.
  const bool same_pen =
      run_pen_made_ && run_pen_colour_ == pen_colour() && run_pen_width_ == pen_width() && run_pen_pixel_ == pixel_;
  // A run back at its start is a closed figure and goes on no further: a
  // path that went on through its start would show faint in some readers.
  const bool closed = run_.size() > 2 && same(run_.back(), run_.front());
  const bool no_length = same(a, b);
  if (!run_.empty() && same(run_.back(), a) && same_pen && (no_length || !closed)) {
    if (!no_length) {
      // A run that so far is a dot becomes the segment.
      if (run_.size() == 2 && same(run_[0], run_[1])) run_.pop_back();
      extend_run(b);
    }
    return;
  }
  flush();
  if (!same_pen) {
    run_pen_ = pen();
    run_pen_made_ = true;
    run_pen_colour_ = pen_colour();
    run_pen_width_ = pen_width();
    run_pen_pixel_ = pixel_;
  }
  run_.push_back(a);
  run_.push_back(b);
}

void PainterDeviceContext::line_with_end_pixel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb) {
  // The pen's square (or round) end already covers the end pixel.
  line(x1, y1, x2, y2);
}

void PainterDeviceContext::polyline(const int32_t* xy, int32_t n) {
  flush();
  if (!painter_ || !pen_visible() || n < 2) return;
  painter_->setPen(pen());
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPolyline(centres(xy, n));
}

void PainterDeviceContext::set_pixel(int32_t x, int32_t y, QRgb colour) {
  flush();
  if (!painter_) return;
  // A printed pixel about the pixel's point.
  const double half = 0.5 * pixel_;
  painter_->fillRect(QRectF(x - half, y - half, pixel_, pixel_), QColor::fromRgb(colour));
}

void PainterDeviceContext::rop_pixel(int32_t x, int32_t y) { set_pixel(x, y, pen_colour()); }

void PainterDeviceContext::polygon(const int32_t* xy, int32_t n) {
  flush();
  if (!painter_ || n < 2) return;
  painter_->setPen(pen());
  painter_->setBrush(brush_of());
  painter_->drawPolygon(centres(xy, n), Qt::OddEvenFill);
}

void PainterDeviceContext::ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  flush();
  if (!painter_) return;
  const QRectF box(centre(std::min(x1, x2), std::min(y1, y2)), centre(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  painter_->setPen(pen());
  painter_->setBrush(brush_of());
  painter_->drawEllipse(box);
}

void PainterDeviceContext::text(int32_t x, int32_t y, const QString& s) {
  flush();
  if (!painter_ || s.isEmpty()) return;
  painter_->setFont(font());
  const QFontMetricsF fm(font(), painter_->device());
  if (opaque_background())
    painter_->fillRect(QRectF(x, y - fm.ascent(), fm.horizontalAdvance(s), fm.ascent() + fm.descent()),
                       QColor::fromRgb(background_colour()));
  painter_->setPen(QColor::fromRgb(text_colour()));
  painter_->drawText(QPointF(x, y), s);
}

void PainterDeviceContext::pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, PatOp op) {
  flush();
  if (!painter_ || w <= 0 || h <= 0) return;
  // Inverting paper has nothing to invert: it is left alone.
  if (op == PatOp::DstInvert) return;
  const QRectF box(x, y, w, h);
  if (op == PatOp::Blackness)
    painter_->fillRect(box, Qt::black);
  else
    painter_->fillRect(box, brush_of());
}

void PainterDeviceContext::bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const DeviceContext& source,
                                   int32_t sx, int32_t sy, BlockOp op) {
  flush();
  // Only a copy shows on paper: OR and XOR of a picture onto white paper
  // would leave it white or draw it inverted, which no print wants.
  if (!painter_ || op != BlockOp::Copy || !source.image() || w <= 0 || h <= 0) return;
  painter_->drawImage(QRectF(x, y, w, h), *source.image(), QRectF(sx, sy, w, h));
}

ContextPainter::ContextPainter(DeviceContext& dc) {
  if (QPainter* page = dc.page_painter()) {
    painter_ = page;
    page_ = true;
    painter_->save();
    return;
  }
  if (!dc.image() || !own_.begin(dc.image())) return;
  painter_ = &own_;
  if (dc.has_clip()) own_.setClipRegion(dc.clip());
}

ContextPainter::~ContextPainter() {
  if (page_)
    painter_->restore();
  else if (painter_)
    own_.end();
}
