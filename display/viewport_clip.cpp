#include "display/viewport_clip.h"

#include <algorithm>
#include <vector>

#include "database/entity_records.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "geometry/polygon_records.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "runtime/int_stacks.h"
#include "runtime/upcalls.h"

XjVpdfBlock XJVPDF;

namespace {

bool printing_now() { return print_running() != 0; }

bool is_shaped(int32_t clip) {
  return clip > kFirstCurveId && clip < kLastCurveId && clip != kViewportCircleBase;
}

// The viewport's boundary drawn into the point list instead of the output:
// the circle or the curve of the layout that the clip word names.
void collect_boundary(int32_t clip) {
  flush_drawing();
  const int32_t inside = XJNOCH.ent_inside;
  XJNOCH.ent_inside = 1;
  viewport_points.count = 0;
  viewport_collecting() = 1;
  if (clip > kViewportCircleBase) {
    int32_t circle = clip - kViewportCircleBase;
    XJWCA(circle);
  } else {
    int32_t curve = clip - kFirstCurveId, mode = 0, stop = 0;
    XJWC1(curve, mode, stop);
  }
  viewport_collecting() = 0;
  XJNOCH.ent_inside = inside;
}

// The collected boundary intersected with the clip rectangle (the page part
// while printing, else the view window), left in the device's polygon buffer
// for the clip region. False when nothing of it remains.
bool intersect_boundary(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t n = std::min(viewport_points.count, kViewportPointCapacity);
  double wx1 = 0.0, wy1 = 0.0, wx2 = 0.0, wy2 = 0.0;
  if (printing_now()) {
    ZCNIXY(x1, y1, wx1, wy1);
    ZCNIXY(x2, y2, wx2, wy2);
  } else {
    int32_t read = 0;
    OPWIN(wx1, wy1, wx2, wy2, read);
  }
  if (n < 3) return false;
  std::vector<double> points(2 * static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    points[2 * k] = viewport_points.x[k];
    points[2 * k + 1] = viewport_points.y[k];
  }
  poly_free_all();
  double cx1 = std::min(wx1, wx2), cy1 = std::min(wy1, wy2), cx2 = std::max(wx1, wx2), cy2 = std::max(wy1, wy2);
  poly_set_clip_rect(cx1, cy1, cx2, cy2);
  int32_t count = n, intersection = 1;
  poly_set_subject_pts(points.data(), count);
  if (poly_run_op(intersection) > 0) return true;
  poly_free_all();
  return false;
}

// The kernel's clip window in drawing units from two pixel corners.
void clip_window_from_pixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  ZCNIXY(x1, y1, ax, ay);
  ZCNIXY(x2, y2, bx, by);
  XJCLPX.WXMIN = std::min(ax, bx);
  XJCLPX.WXMAX = std::max(ax, bx);
  XJCLPX.WYMIN = std::min(ay, by);
  XJCLPX.WYMAX = std::max(ay, by);
}

void set_symbol_extents_to_rect(int32_t i) {
  int32_t symbol = i;
  GSTSTR(symbol);
  SymbolRecord& r = XJTEXT.rec;
  for (int32_t k = 0; k < 4; ++k) r.set_dbl(symbol_word::kExtents + 2 * k, XJVPDF.rect_saved[k]);
  r.set_dbl(symbol_word::kExtents + 8, 0.0);
  r.set_dbl(symbol_word::kExtents + 10, 0.0);
  PSTSTR(symbol);
}

// Model-space mark-ups are not drawn inside viewports: the mark-up layer is
// off while the model drawing is drawn. Only its own state is kept and put
// back, not the shared map of all layer states: the walk of the model drawing
// saves and restores that map itself (its highlight pass), which would give
// the mark-up layer back inside the viewport, or keep it off after it.
void markup_layer_off() {
  XJVPDF.markup_layer = 0;
  int32_t markup = markup_layer_index();
  if (markup_layer_exists() == 0 || !XJLAY0.in_table(markup)) return;
  const int32_t* state = XJLAY0.state_entry(markup);
  if (state == nullptr) return;
  XJVPDF.markup_layer = markup;
  XJVPDF.markup_shown = *state & kLayerShown;
  int32_t off = 0;
  IDX_ACTIVATE_LAY(markup, off);
}

void markup_layer_back() {
  int32_t markup = XJVPDF.markup_layer;
  if (markup == 0) return;
  int32_t shown = XJVPDF.markup_shown;
  IDX_ACTIVATE_LAY(markup, shown);
  INIBLK_LAY();
  XJVPDF.markup_layer = 0;
}

}  // namespace

void CLPSTX_FALSE() {
  inside_window_flag() = 0;
  no_clipping_flag() = 0;
  XJNOCH.ent_inside = 0;
  XJNOCH.ent_inside_default = 0;
}

void CLIP_VP_TO_XJ_WIN(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& skip) {
  skip = 1;
  const int32_t w = XJMCDP.IVWID, h = XJMCDP.IVHGT;
  if (x1 > w || y1 > h || x2 < 0 || y2 < 0) return;
  skip = 0;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, w);
  y2 = std::min(y2, h);
}

void CLIP_SYM_RANGE_TO_VPORT(int32_t& i, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t& skip) {
  const SymbolRecord& r = XJTEXT.rec;
  for (int32_t k = 0; k < 4; ++k) XJVPDF.rect_saved[k] = r.dbl(symbol_word::kClipBox + 2 * k);
  double xmax = XJVPDF.rect_saved[0], xmin = XJVPDF.rect_saved[1], ymax = XJVPDF.rect_saved[2],
         ymin = XJVPDF.rect_saved[3];
  int32_t ax = 0, ay = 0, bx = 0, by = 0;
  ZCONXY(xmin, ymin, ax, ay);
  ZCONXY(xmax, ymax, bx, by);
  set_symbol_extents_to_rect(i);
  x1 = std::min(ax, bx);
  y1 = std::min(ay, by);
  x2 = std::max(ax, bx);
  y2 = std::max(ay, by);
  XJVPDF.pixels[0] = x1;
  XJVPDF.pixels[1] = y1;
  XJVPDF.pixels[2] = x2;
  XJVPDF.pixels[3] = y2;
  if (printing_now())
    clip_rect_to_vport(x1, y1, x2, y2, skip);
  else
    CLIP_VP_TO_XJ_WIN(x1, y1, x2, y2, skip);
}

void XJ_SET_VPORT_CLIP(int32_t& i, int32_t& skip) {
  skip = 0;
  // One viewport clip at a time: a viewport inside another's model drawing
  // is cut by the outer one.
  if (viewport_clip_flag() != 0) return;
  viewport_clip_flag() = i;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  CLIP_SYM_RANGE_TO_VPORT(i, x1, y1, x2, y2, skip);
  if (skip == 1) {
    viewport_clip_flag() = 0;
    return;
  }
  const int32_t clip = XJTEXT.rec.word(symbol_word::kPoint2);
  const bool shaped = is_shaped(clip);
  if (shaped) {
    collect_boundary(clip);
    const bool meets = intersect_boundary(x1, y1, x2, y2);
    int32_t symbol = i;
    GSTSTR(symbol);
    if (!meets) {
      skip = 1;
      viewport_clip_flag() = 0;
      return;
    }
  }
  int32_t polygons = shaped ? 1 : 0;
  set_clip_region(polygons, x1, y1, x2, y2);
  ++viewport_clip_depth();
  CLPSTX_FALSE();
  ipush2(XJCLPX.WXMIN);
  ipush2(XJCLPX.WYMIN);
  ipush2(XJCLPX.WXMAX);
  ipush2(XJCLPX.WYMAX);
  clip_window_from_pixels(x1, y1, x2, y2);
  flush_drawing();
  markup_layer_off();
}

void USE_VP_NOT_SCREEN() {
  clip_window_from_pixels(XJVPDF.pixels[0], XJVPDF.pixels[1], XJVPDF.pixels[2], XJVPDF.pixels[3]);
}

void CLR_VPORT_CLIP(int32_t& i) {
  if (viewport_clip_flag() == 0 || viewport_clip_flag() != i) return;
  // What the model drawing left in the polyline buffer is drawn while the
  // viewport's clip is still in force.
  flush_drawing();
  viewport_clip_depth() = std::max(viewport_clip_depth() - 1, 0);
  clear_clip_region();
  set_symbol_extents_to_rect(i);
  ipop2(XJCLPX.WYMAX);
  ipop2(XJCLPX.WXMAX);
  ipop2(XJCLPX.WYMIN);
  ipop2(XJCLPX.WXMIN);
  CLIDEF();
  markup_layer_back();
  viewport_clip_flag() = 0;
}
