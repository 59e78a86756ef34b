// Mirrored TrueType text: the glyph outlines of a line, placed point by
// point in whole device pixels and filled as paths in the current colour,
// smoothed at their edges as the glyphs of unmirrored text are.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/painter_device_context.h"
#include "graphics/upcalls.h"
#include "text/glyph_cache.h"
#include "text/ttf_device.h"

GlyphCache glyph_cache;

namespace {

using device_shorthand::G;

// The outline of glyph i: the face's path (y down) as whole pixels with y
// up, each coordinate truncated toward zero.
void load_glyph_outline(int32_t i, quint32 glyph, int32_t height) {
  GlyphRecord& record = glyph_cache.glyphs[i];
  record.points.clear();
  const QPainterPath path = selected_glyph_outline(glyph, height);
  record.points.reserve(static_cast<size_t>(path.elementCount()));
  for (int e = 0; e < path.elementCount(); ++e) {
    const QPainterPath::Element el = path.elementAt(e);
    uint8_t kind = 1;
    if (el.type == QPainterPath::MoveToElement) kind = 0;
    if (el.type == QPainterPath::CurveToElement) kind = 2;
    if (el.type == QPainterPath::CurveToDataElement) kind = 3;
    record.points.push_back({static_cast<int32_t>(std::trunc(el.x)), static_cast<int32_t>(std::trunc(-el.y)), kind});
  }
}

// The path of a placed glyph, each contour closed.
QPainterPath glyph_path(const GlyphRecord& record) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  const std::vector<OutlinePoint>& p = record.placed;
  for (size_t k = 0; k < p.size(); ++k) {
    const QPointF at(p[k].x, p[k].y);
    if (p[k].kind == 0) {
      path.closeSubpath();
      path.moveTo(at);
    } else if (p[k].kind == 2 && k + 2 < p.size()) {
      path.cubicTo(at, QPointF(p[k + 1].x, p[k + 1].y), QPointF(p[k + 2].x, p[k + 2].y));
      k += 2;
    } else if (p[k].kind == 1) {
      path.lineTo(at);
    }
  }
  path.closeSubpath();
  return path;
}

}  // namespace

void init_glyph_cache() {
  for (GlyphRecord& g : glyph_cache.glyphs) g = GlyphRecord{};
  glyph_cache.count = 0;
}

void free_glyph_cache() {
  for (int32_t i = 0; i < glyph_cache.count; ++i) {
    GlyphRecord& g = glyph_cache.glyphs[i];
    g.points = {};
    g.placed = {};
  }
  glyph_cache.count = 0;
}

void build_text_outlines(const std::u16string& text, int32_t font_index, double height, const TtfLogFont& work) {
  TtfLogFont font = work;
  font.escapement = font.orientation = 0;
  font.width = 0;
  font.height = ttf_font_pixels(height);
  const TtfLogFont previous = ttf_select_font(font);
  free_glyph_cache();
  const auto n = static_cast<int32_t>(std::min<size_t>(text.size(), kGlyphCacheSize));
  std::vector<quint32> glyphs(static_cast<size_t>(n));
  text_glyphs(text.data(), n, glyphs.data());
  for (int32_t i = 0; i < n; ++i) load_glyph_outline(i, glyphs[static_cast<size_t>(i)], font.height);
  glyph_cache.count = n;
  ttf_select_font(previous);
}

void draw_text_outlines(double x, double y, const std::u16string& text, double font_height, double width_factor,
                        double h_shift, double v_shift, double angle, int32_t font_index, const TtfLogFont& work) {
  const double cos_a = std::cos(angle), sin_a = std::sin(angle);
  // A line mirrored in x runs backwards from its position: its right end
  // (or middle) lies ahead of the position, not behind it. The vertical shift
  // follows the signed height by itself.
  if (width_factor < 0) h_shift = -h_shift;
  x += -h_shift * cos_a + v_shift * sin_a;
  y += -h_shift * sin_a - v_shift * cos_a;

  const int32_t n = glyph_cache.count;
  std::vector<int32_t> advances(static_cast<size_t>(n));
  const TtfLogFont previous = select_ttf_font(work, font_height, width_factor, false, font_index);
  const double x0 = to_device_x(static_cast<int32_t>(std::trunc(x)));
  const double y0 = to_device_y(static_cast<int32_t>(std::trunc(y)));
  text_advances(font_height, text.data(), n, advances.data());
  ttf_select_font(previous);

  // Place the points.
  const double s = font_height >= 0 ? 1.0 : -1.0, w = width_factor;
  double h = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    GlyphRecord& g = glyph_cache.glyphs[i];
    g.placed.resize(g.points.size());
    g.min_x = g.min_y = INT32_MAX;
    g.max_x = g.max_y = INT32_MIN;
    for (size_t k = 0; k < g.points.size(); ++k) {
      const double px = g.points[k].x, py = g.points[k].y;
      const auto dx = static_cast<int32_t>(std::trunc(w * px * cos_a - s * py * sin_a + 0.5 + x0 + h * cos_a));
      const auto dy = static_cast<int32_t>(std::trunc(y0 - (w * px * sin_a + s * py * cos_a) + 0.5 - h * sin_a));
      g.placed[k] = {dx, dy, g.points[k].kind};
      g.min_x = std::min(g.min_x, dx);
      g.max_x = std::max(g.max_x, dx);
      g.min_y = std::min(g.min_y, dy);
      g.max_y = std::max(g.max_y, dy);
    }
    const int32_t advance = advances[static_cast<size_t>(i)];
    h += w >= 0 ? advance : -advance;
  }

  DeviceContext& dc = *G.output_dc;
  if (!dc.image() && !dc.page_painter()) return;
  const bool printing = is_printing() != 0;
  const QColor fill = QColor::fromRgb(printing && is_black_print_output() ? qRgb(0, 0, 0)
                                                                          : resolve_colour(get_current_colour()));
  if (&dc == &G.screen) {
    draw_crosshair(1);
    view_changed();
  }
  int32_t view_width = 0, view_height = 0, char_width = 0, char_height = 0;
  get_view_size(view_width, view_height, char_width, char_height);
  ContextPainter p(dc);
  if (!p.active()) return;
  // Filled only, with smoothed edges, as unmirrored text's glyphs are drawn:
  // an outline drawn round the fill (of any width) made every stroke of a
  // mirrored text heavier than the same text the right way round.
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setPen(Qt::NoPen);
  p->setBrush(fill);
  for (int32_t i = 0; i < n; ++i) {
    const GlyphRecord& g = glyph_cache.glyphs[i];
    if (g.placed.empty()) continue;  // a blank
    if (!printing && (g.max_x < 0 || g.max_y < 0 || g.min_x > view_width || g.min_y > view_height)) continue;
    p->drawPath(glyph_path(g));
  }
}
