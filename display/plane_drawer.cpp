// Planes drawn: the walker over a range of planes with the filters that split
// them into the redraw's passes (highlighters first, thick-line planes after
// the lines, fills held back for the wipe-out pass), and the drawer of one
// plane: its outline, its polygon fill through the device layer, its hatch
// and text fill, and markers at its vertices.
#include "display/plane_drawer.h"

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/line_widths.h"
#include "database/link_cells.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "database/plane_patterns.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/circle_drawer.h"
#include "display/hatching.h"
#include "display/plane_boundary.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/point_transforms.h"
#include "geometry/polygon_records.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/packed_words.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kPenUp = -99999;
constexpr int32_t kNoFirst = -999;
constexpr int32_t kWalkerMode = -999;
constexpr int32_t kHighlightMode = -2;
constexpr int32_t kMarkerMode = -1000;
constexpr int32_t kTextFillBase = 1000;
constexpr int32_t kHighlighter = 13;
constexpr int32_t kHeldBack = 14;
constexpr int32_t kLastPolygonFill = 49;
constexpr double kPlaneUnsetBelow = -1.0e13;
constexpr int32_t kLastSilentPlanePoint = kPixelPolygonEntries - 4;  // 47,996

bool plane_extents_unset() { return XJPLAN.rec.dbl(plane_word::kExtents) < kPlaneUnsetBelow; }

void record_extents(double* ext) {
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
}
void put_record_extents(const double* ext) {
  for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
}

// The fill word's halves: fill code (low) and hatch pattern (high).
void split_fill(int32_t word, int32_t& code, int32_t& pattern) { BREAKF(word, code, pattern); }

bool plane_preview_capturing() { return drag_capture().count >= 0; }
bool feedback_active() { return XJFCIR.IFASKD != 0; }

// The thick-line tag of plane n is present.
bool thick_line_tagged(int32_t n) {
  int32_t kind = kPlane, plane = n, key = redraw_state.thick_line_key, len = 0;
  FixedText<256> text;
  GETNGA(kind, plane, key, text, len);
  return len >= 1;
}

// The values of the plane record that the drawer needs after the boundary
// code has reloaded the buffer.
struct PlaneFields {
  int32_t pen = 0, attr = 0, fill = 0, pattern = 0, origin = 0, angle = 0;
  double theta = 0.0;
};

PlaneFields fields_of_buffer() {
  const PlaneRecord& r = XJPLAN.rec;
  PlaneFields f;
  f.pen = r.word(plane_word::kPen);
  f.attr = r.word(plane_word::kLayer);
  split_fill(r.word(plane_word::kFill), f.fill, f.pattern);
  f.origin = r.word(plane_word::kRefPoint);
  f.angle = r.word(plane_word::kHatch);
  f.theta = r.dbl(plane_word::kFrame);
  return f;
}

void line_style(const PlaneFields& f) {
  int32_t pen = f.pen, attr = f.attr;
  LINSNT2(pen, attr);
}

// The walk over the vertex list: into the pixel polygon (fill) or as lines
// (outline), with markers at the vertices on request.
class BoundaryWalk {
 public:
  BoundaryWalk(int32_t n, bool outline, bool markers) : n_(n), outline_(outline), markers_(markers) {}

  int32_t count() const { return count_; }

  void run() {
    SETMAX(extents_);
    VertexWords words(n_);
    for (int32_t w = words.take(); w != 0; w = words.take()) {
      int32_t v = w < 0 ? -w : w;
      // The edge word after a negative vertex; a list cut short after its
      // last vertex ends with a plain vertex.
      int32_t e = w < 0 ? words.take() : 0;
      const bool invisible = e != 0 && ITHARC_INVIS(e) == 1;
      const bool plain = e == 0 || invisible;
      if (plain && (G_PTINAC(v) || v == prev_)) continue;
      double local[3];
      GETPCP(v, local[0], local[1], local[2], extents_);
      if (outline_ && (prev_ == kPenUp || invisible)) {
        prev_ = kPenUp;
        start_run(local);
      }
      if (plain ? !plain_vertex(v, local) : !edge(v, e, local)) break;
    }
  }

  // Back to the start of the last outline run.
  void close_outline() {
    if (prev_ == kPenUp) return;
    DRAWL3(run_start_[0], run_start_[1], run_start_[2]);
  }

 private:
  void start_run(const double* local) {
    double g[3] = {local[0], local[1], local[2]};
    PLAGLO(g[0], g[1], g[2]);
    for (int32_t i = 0; i < 3; ++i) run_start_[i] = g[i];
    LINST3(g[0], g[1], g[2]);
  }

  // A vertex reached by a straight edge; false when the pixel polygon is full.
  bool plain_vertex(int32_t p, const double* local) {
    prev_ = p;
    double g[3] = {local[0], local[1], local[2]};
    PLAGLO(g[0], g[1], g[2]);
    if (outline_) {
      DRAWL3(g[0], g[1], g[2]);
    } else {
      double sx = 0.0, sy = 0.0;
      SCRPTY(g[0], g[1], g[2], sx, sy);
      int32_t full = 0;
      STOREI(count_, sx, sy, full);
      if (full != 0) return false;
    }
    after_vertex(p, local);
    return true;
  }

  // The arc, circle or curve edge e that ends at vertex v; false when the
  // pixel polygon is full.
  bool edge(int32_t& v, int32_t e, const double* local) {
    double p[3] = {last_[0], last_[1], last_[2]}, q[3] = {local[0], local[1], local[2]};
    int32_t prev = prev_ == kPenUp ? 0 : prev_, word = e, n = n_;
    if (outline_) {
      outline_edge(prev, v, word, p, q);
    } else {
      int32_t mode = 2;
      CHKCR1(mode, n, count_, prev, v, word, p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    prev_ = v;
    double at[3] = {local[0], local[1], local[2]};
    int32_t point = v;
    if (!G_PTINAC(point)) {
      double spare[6];
      SETMAX(spare);
      GETPCP(point, at[0], at[1], at[2], spare);
    }
    if (outline_) {
      double g[3] = {at[0], at[1], at[2]};
      PLAGLO(g[0], g[1], g[2]);
      LINST3(g[0], g[1], g[2]);
    }
    after_vertex(v, at);
    return outline_ || count_ <= kLastSilentPlanePoint;
  }

  // An edge drawn as lines: a circle edge by the circle drawer (which widens
  // the plane's extents by its points, the dash run kept across it), a bulge
  // or curve edge through its points in the plane frame.
  void outline_edge(int32_t& prev, int32_t& v, int32_t& e, double* p, double* q) {
    if (NOT_BULGE(e) == 1 && e > 0) {
      const int32_t continuation = XJCML1.continuation;
      circle_draw_modes.plane_extents = 1;
      int32_t circle = e, start = prev, keep = 1;
      XJWCA2(circle, start, keep);
      circle_draw_modes.plane_extents = 0;
      XJCML1.continuation = continuation;
      return;
    }
    int32_t mode = 3, n = n_, count = 0;
    CHKCR1(mode, n, count, prev, v, e, p[0], p[1], p[2], q[0], q[1], q[2]);
    const double* buffer = shared_point_buffer();
    for (int32_t i = 0; i < count; ++i) {
      double g[3] = {buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]};
      PLAGLO(g[0], g[1], g[2]);
      DRAWL3(g[0], g[1], g[2]);
    }
  }

  void after_vertex(int32_t p, const double* local) {
    if (markers_ && p != first_) {
      double g[3] = {local[0], local[1], local[2]};
      PLAGLO(g[0], g[1], g[2]);
      int32_t size = 2;
      DRAWPT_BOX(g[0], g[1], g[2], size);
    }
    if (first_ == kNoFirst) first_ = p;
    for (int32_t i = 0; i < 3; ++i) last_[i] = local[i];
  }

  int32_t n_;
  bool outline_, markers_;
  int32_t count_ = 0, prev_ = kPenUp, first_ = kNoFirst;
  double last_[3] = {}, run_start_[3] = {}, extents_[6] = {};
};

// The hatch of the plane's pattern over its boundary, around the area label
// that is attached to it (not inside a block reference).
void hatch(int32_t n, int32_t mode, const PlaneFields& f) {
  int32_t count = 0, status = 0, plane = n, walk_mode = mode;
  XJWP_2(plane, walk_mode, count, status);
  int32_t code = f.pattern, fill = f.fill, origin = f.origin, angle = f.angle;
  HATSET(code, fill, origin, angle);
  double theta = f.theta;
  // A hatch with pattern lines of its own is drawn with them.
  const std::vector<PatternFamily>* families = plane_pattern(n);
  auto draw = [&](int32_t& points) {
    if (families != nullptr)
      hatch_pattern_families(points, *families);
    else
      HATCH(points, theta);
  };
  const int32_t label = IN_REFSYM() != 0 ? 0 : INQ_PLA_HAS_M_LABEL(plane);
  if (label == 0) {
    draw(count);
    return;
  }
  int32_t l = label, contours = 0;
  const double z = count > 0 ? shared_point_buffer()[2] : 0.0;
  UNCOVER_LABEL(l, count, contours);
  for (int32_t k = 0; k < contours; ++k) {
    int32_t index = k, room = kSharedPointEntries, points = 0;
    double* buffer = shared_point_buffer();
    poly_get_result_contour(index, buffer, room, points);
    for (int32_t i = 0; i < points; ++i) buffer[3 * i + 2] = z;
    if (points > 0) draw(points);
  }
}

// The pattern road: the text fill and the hatch.
void pattern_step(int32_t n, int32_t raster_mode, int32_t colour_mode, int32_t saved_mode, const PlaneFields& f,
                  int32_t& stop) {
  line_style(f);
  if (f.fill == 0 && saved_mode == kHighlightMode) {
    int32_t contrast = 0;
    STLNCL(contrast);
  }
  int32_t raster = raster_mode;
  LINMOD(raster);
  if (f.fill > kTextFillBase && !feedback_active()) {
    int32_t count = 0, status = 0, plane = n, mode = kWalkForSelection;
    XJWP_2(plane, mode, count, status);
    int32_t text = f.fill - kTextFillBase;
    PLASYH(count, text, stop);
  }
  if (f.pattern != 0) hatch(n, colour_mode, f);
}

}  // namespace

void XJWP0(int32_t& n) {
  int32_t status = 0;
  VTPLA(n, status);
  if (status != 0) return;
  double ext[6];
  record_extents(ext);
  if (ext[0] < kPlaneUnsetBelow) SETMAX(ext);
  VertexWords words(n);
  for (int32_t w = words.take(); w != 0; w = words.take()) {
    int32_t v = w < 0 ? -w : w;
    double x = 0.0, y = 0.0, z = 0.0;
    GETPCP(v, x, y, z, ext);
    if (w < 0) words.take();  // the edge word: arc and curve edges do not widen the extents
  }
  put_record_extents(ext);
}

void XJWP1(int32_t& n, int32_t& raster_mode, int32_t& colour_mode, int32_t& stop, int32_t& fill_mode) {
  XJLOCA.plane_in_use = 0;
  const int32_t saved_mode = colour_mode;
  SAMXXX(stop);
  if (stop != 0) return;
  const int32_t target = IGETVP();
  int32_t status = 0;
  VTPLA(n, status);
  if (status != 0) return;
  GSTPLA(n);
  PlaneFields f = fields_of_buffer();
  bool outline = false, no_fill = false;
  if (colour_mode == kHighlightMode) {
    colour_mode = 0;
    outline = f.fill == 1;
    int32_t contrast = 0;
    STLNCL(contrast);
  }
  if (plane_preview_capturing()) outline = true;
  const bool markers = colour_mode == kMarkerMode;
  const bool polygon_fill = f.fill >= 1 && f.fill <= kLastPolygonFill;
  bool walk = true;
  if (f.fill == 0 && f.pattern == 0) {
    if (IQ_COLOUR() == kHighlightMode) outline = true;
    else no_fill = !markers;
  } else if (!polygon_fill) {
    walk = markers;
  }
  if (walk) {
    // An outline is drawn in the plane's own pen and line type, unless the
    // highlight colour was set above.
    if (outline) {
      if (saved_mode != kHighlightMode) line_style(f);
      int32_t raster = raster_mode;
      LINMOD(raster);
    }
    BoundaryWalk boundary(n, outline, markers);
    if (!no_fill) boundary.run();
    if (no_fill) {
      if (IGETVP() != target) {
        int32_t t = target;
        SELVP(t);
      }
      return;
    }
    if (outline) {
      boundary.close_outline();
    } else if (polygon_fill && XJDMOD.opaque_planes == 0) {
      if (!feedback_active()) {
        int32_t raster = raster_mode;
        LINMOD(raster);
        line_style(f);
        int32_t solid = 0;
        LINSN3(solid);
        if (!plane_preview_capturing()) {
          int32_t owner = 0, plane = n;
          int32_t leader = G_DRAWING_MARKUPS() != 0 ? INQ_IS_QA_LEADER(plane, owner) : 0;
          int32_t count = boundary.count(), code = f.fill;
          POLYFL_FOR(count, code, leader, fill_mode);
        }
      }
    } else {
      pattern_step(n, raster_mode, colour_mode, saved_mode, f, stop);
    }
  } else {
    pattern_step(n, raster_mode, colour_mode, saved_mode, f, stop);
  }
  int32_t normal = 0;
  LINMOD(normal);
  flush_polyline();
  if (IGETVP() != target) {
    int32_t t = target;
    SELVP(t);
  }
}

void XJWPL(int32_t& first, int32_t& last, int32_t& stop, int32_t& tag_mode, int32_t& wipeout_pass,
           int32_t& highlight_pass) {
  stop = 0;
  if (import_running() != 0 && print_running() == 0) return;
  int32_t normal = 0, suspend = 1, resume = 0;
  LINMOD(normal);
  SUSPEND_TTF(suspend);
  const bool printing = print_running() != 0;
  const bool held_back = redraw_state.has_wipeouts != 0 && G_DRAWING_MARKUPS() == 0 && wipeout_pass != 1;
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    GSTPLA(n);
    const PlaneRecord& r = XJPLAN.rec;
    int32_t pen = r.word(plane_word::kPen), attr = r.word(plane_word::kLayer);
    if (pen < 0) continue;
    int32_t layer = IGETLAY(attr), kind = kPlane;
    if (PENCHK(pen, layer) || !G_ON_CURRENT_PAGE(n, kind)) continue;
    if (tag_mode != 0) {
      const bool tagged = redraw_state.thick_line_key > 0 && thick_line_tagged(n);
      if (tag_mode == 1 ? !tagged : tagged) continue;
      GSTPLA(n);
    }
    // A plane that is never drawn (fill word 0) gets its extents worked out
    // the first time it is met. A drawn plane whose extents were never set
    // passes the window test below and widens them by its arc and curve
    // edges as it is drawn: extents from its vertices alone could miss an
    // arc that bulges into the view and cull a plane that shows.
    const int32_t word = r.word(plane_word::kFill);
    if (word == 0) {
      if (plane_extents_unset()) {
        XJWP0(n);
        PSTPLA(n);
      }
      continue;
    }
    int32_t code = 0, pattern = 0;
    split_fill(word, code, pattern);
    if (held_back && code == kHeldBack && pattern == 0) continue;
    if ((code == kHighlighter) != (highlight_pass == 1)) continue;
    entity_inside_flag() = entity_inside_saved();
    const int32_t depth = viewport_clip_depth();
    if (!((inside_window_flag() != 0 || printing) && depth == 0)) {
      double ext[6];
      record_extents(ext);
      int32_t result = 1;
      GCHEC3(ext, result);
      if (result == 0) continue;
      if (result < 0 && depth == 0) entity_inside_flag() = 1;
    }
    if (XJDMOD.opaque_planes != 0) {
      int32_t a = attr;
      if (IGETOPA(a) == 0) continue;
    }
    int32_t raster = 0, colour_mode = kWalkerMode, fill_mode = 0;
    XJWP1(n, raster, colour_mode, stop, fill_mode);
    entity_inside_flag() = entity_inside_saved();
    if (stop != 0) break;
  }
  SUSPEND_TTF(resume);
}
