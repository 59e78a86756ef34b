// Hatching of planes: a pattern code decoded into one or two families of
// parallel lines (eight directions, five spacing schemes, an optional cross
// family), each family cut at the boundary by a scan line per hatch line and
// drawn piece by piece in the plane's pen and line type; an area label's box
// cut out of the boundary first so that the label stays readable.
#include "display/hatching.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/plane_boundary.h"
#include "display/upcalls.h"
#include "geometry/plane_geometry.h"
#include "geometry/polygon_records.h"
#include "geometry/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"
#include "text/character_strokes.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/upcalls.h"

XjHatBlock XJHAT;

namespace {

constexpr double kDegree = 0.017453292519943;
constexpr int32_t kMaxCrossingsPerLine = 100;
constexpr double kMaxHatchLines = 1e6;  // far beyond the lines of any screen
constexpr int32_t kPatternCycle = 512;
constexpr int32_t kPatternsPerFamily = 40;
constexpr int32_t kHighestPattern = 320;  // 40 patterns x 8 cross directions

constexpr double kBaseSpacing[8] = {2, 4, 6, 4, 2, 6, 4, 2};
constexpr int32_t kLinesPerDensity[5] = {1, 1, 1, 2, 3};
constexpr int32_t kFirstSpacing[5] = {1, 2, 3, 4, 6};
struct Direction {
  double degrees, cosine, sine;
};
constexpr Direction kDirections[8] = {
    {0, 1, 0},
    {30, 0.866025403784443, 0.5},
    {45, 0.7071067811865569, 0.7071067811865569},
    {60, 0.5, 0.866025403784443},
    {-90, 0, -1},
    {120, -0.5, 0.866025403784443},
    {135, -0.7071067811865569, 0.7071067811865569},
    {150, -0.866025403784443, 0.5},
};

double single(float f) { return static_cast<double>(f); }

// K of the display scale S = 1 / (K x scale).
double device_constant() { return XJMCDP.PIXMM; }

void no_hatch() {
  XJHAT.pattern = 0;
  XJHAT.lines[0] = XJHAT.lines[1] = 0;
}

// One family's direction (cosine, sine) and spacings.
struct Family {
  int32_t lines = 0;
  double c = 1.0, s = 0.0;
  const double* spacing = nullptr;
};

// An edge of the boundary in the family's turned frame, lower end first.
struct Edge {
  double x0, y0, x1, y1;
};

// The boundary turned so that the family's direction (c, s) is the x axis.
void turn(double c, double s, double x, double y, double& tx, double& ty) {
  if (c == 1.0) {
    tx = x;
    ty = y;
  } else if (s == -1.0) {
    tx = -y;
    ty = x;
  } else {
    tx = x * c + y * s;
    ty = -x * s + y * c;
  }
}
void turn_back(double c, double s, double x, double y, double& gx, double& gy) {
  if (c == 1.0) {
    gx = x;
    gy = y;
  } else if (s == -1.0) {
    gx = y;
    gy = -x;
  } else {
    gx = x * c - y * s;
    gy = x * s + y * c;
  }
}

// One hatch piece from (x1, y) to (x2, y) in the turned frame.
void draw_piece(double c, double s, double x1, double x2, double y) {
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  turn_back(c, s, x1, y, ax, ay);
  turn_back(c, s, x2, y, bx, by);
  if (XJCLIP.vertices != 0) {
    int32_t new_line = 1;
    DRWLNS(ax, ay, bx, by, new_line);
    return;
  }
  double az = 0.0, bz = 0.0;
  PLAGLO(ax, ay, az);
  PLAGLO(bx, by, bz);
  if (XJCML.ltype <= 0) {
    MOVEA3(ax, ay, az);
    DRAWA0(bx, by, bz);
  } else {
    LINST3(ax, ay, az);
    DRAWL3(bx, by, bz);
  }
}

// The hatch lines of one family over boundary points pts (x, y pairs in the
// plane frame); false when the boundary has no edge that is not horizontal.
bool hatch_family(const Family& f, const std::vector<double>& pts, double min_spacing, double min_length,
                  double pull_in) {
  double spacing[10];
  double period = 0.0;
  for (int32_t j = 0; j < f.lines; ++j) {
    spacing[j] = std::max(f.spacing[j], min_spacing);
    period += spacing[j];
  }
  if (!(period > 0.0)) return true;
  const size_t n = pts.size() / 2;
  std::vector<Edge> edges;
  edges.reserve(n);
  double ymin = 0.0, ymax = 0.0;
  double px = 0.0, py = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double x = 0.0, y = 0.0;
    turn(f.c, f.s, pts[2 * i], pts[2 * i + 1], x, y);
    if (i > 0 && y != py) {
      edges.push_back(py < y ? Edge{px, py, x, y} : Edge{x, y, px, py});
      if (edges.size() == 1) ymin = ymax = edges[0].y0;
      ymin = std::min(ymin, edges.back().y0);
      ymax = std::max(ymax, edges.back().y1);
    }
    px = x;
    py = y;
  }
  if (edges.empty()) return false;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  // The first line: one line of the family passes through the origin point.
  double ox = 0.0, oy = 0.0;
  int32_t origin = XJHAT.origin;
  if (origin > 0 && !G_PTINAC(origin)) {
    double oz = 0.0, spare[6];
    SETMAX(spare);
    GETPCP(origin, ox, oy, oz, spare);
  }
  const double y0 = -ox * f.s + oy * f.c;
  double off = (y0 - ymin) - std::trunc((y0 - ymin) / period) * period;
  if (off > 0.0) off -= period;
  const double e = pull_in > 0.0 ? period * single(0.000112f) : 0.0;
  double y = ymin + off + e;
  const double rows = std::trunc((ymax - ymin) / period) + 2.0;
  // A damaged drawing may ask for more lines than any screen shows (a tiny
  // spacing over a huge boundary): such a family is left out, since it would
  // take hours to draw.
  if (!(rows * f.lines <= kMaxHatchLines)) {
    ctrace_printf("HATCH: a hatch family of %g lines is left out\n", rows * f.lines);
    return true;
  }
  const int64_t last = static_cast<int64_t>(f.lines) * static_cast<int64_t>(rows);
  const int64_t first = ymin + 100.0 * e <= y ? 1 : 2;

  std::vector<const Edge*> active;
  size_t next_edge = 0;
  std::vector<double> xs;
  xs.reserve(kMaxCrossingsPerLine);
  bool ascending = true, ordered_once = false;
  for (int64_t line = 1; line <= last; ++line) {
    if (line > 1) y += spacing[(line - 2) % f.lines];
    if (line < first) continue;
    if (y > ymax) break;
    // Edges whose lower end lies below the line join; those wholly below leave.
    while (next_edge < edges.size() && edges[next_edge].y0 < y) active.push_back(&edges[next_edge++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* a) { return a->y1 < y; }),
                 active.end());
    xs.clear();
    for (const Edge* a : active) {
      if (!(a->y0 < y && y <= a->y1)) continue;
      if (xs.size() == kMaxCrossingsPerLine) break;
      xs.push_back(a->x0 + (y - a->y0) * (a->x1 - a->x0) / (a->y1 - a->y0));
    }
    if (xs.size() < 2) continue;
    if (ordered_once) ascending = !ascending;
    ordered_once = true;
    if (ascending)
      std::sort(xs.begin(), xs.end());
    else
      std::sort(xs.begin(), xs.end(), [](double a, double b) { return a > b; });
    // Pairs of crossings; a short gap to the next pair is bridged, a piece
    // no longer than the least length is dropped; an unpaired last
    // crossing is dropped.
    const size_t pairs = xs.size() / 2;
    for (size_t k = 0; k < pairs; ++k) {
      const double start = xs[2 * k];
      double end = xs[2 * k + 1];
      if (std::fabs(end - start) <= min_length) continue;
      while (k + 1 < pairs && std::fabs(xs[2 * k + 2] - end) <= min_length) {
        ++k;
        end = xs[2 * k + 1];
      }
      double a = start, b = end;
      if (pull_in > 0.0) {
        const double d = b >= a ? pull_in : -pull_in;
        a += d;
        b -= d;
      }
      draw_piece(f.c, f.s, a, b, y);
    }
  }
  return true;
}

}  // namespace

void reset_hatch_state() {
  XJHAT = XjHatBlock{};
}

void HATRES() {
  int32_t zero = 0, fill = 0, origin = 0, angle = 0;
  HATSET(zero, fill, origin, angle);
}

double HATCH_SCALE() {
  const double h = XJPLAN.rec.dbl(plane_word::kPatternScale);
  return h == 0.0 ? 1.0 : h;
}

namespace {

// A negative pattern scale gives the pattern's spacing in drawing units
// (a plot's hatches): the size of its steps, and the display scale they are
// multiplied by (1 for drawing units).
double pattern_step(double H) { return std::fabs(H); }
double pattern_display_scale(double H) { return H < 0.0 ? 1.0 : zoom_display_scale(); }

}  // namespace

void RETRIEVE_HATCH_BASE_SPACING(double* spacings) {
  for (int32_t i = 0; i < 8; ++i) spacings[i] = kBaseSpacing[i];
}

void HATSET(int32_t& code, int32_t& fill, int32_t& origin, int32_t& angle10) {
  XjHatBlock& h = XJHAT;
  h.code = code;
  h.fill = fill;
  h.origin = origin;
  h.angle10 = angle10;
  const int32_t p = code % kPatternCycle;
  if (p == 0) {
    no_hatch();
    return;
  }
  int32_t pn = p, cross = 0;
  if (p > kPatternsPerFamily) {
    pn = p % kPatternsPerFamily;
    if (pn == 0) pn = kPatternsPerFamily;
    cross = (p - pn) / kPatternsPerFamily + 1;
  }
  if (p < 0 || p > kHighestPattern) {
    ctrace_printf("HATSET: pattern code %d draws no hatch\n", code);
    no_hatch();
    return;
  }
  h.pattern = p;
  const int32_t f = pn % 8 + 1, d = (pn - 1) / 8 + 1;
  const double H = pattern_step(HATCH_SCALE()), D = pattern_display_scale(HATCH_SCALE());
  h.lines[0] = kLinesPerDensity[d - 1];
  for (int32_t j = 1; j <= h.lines[0]; ++j) {
    h.s1[j - 1] = H * kBaseSpacing[kFirstSpacing[d - 1] + j - 2] * D;
    h.s2[j - 1] = h.s1[j - 1];
  }
  double alpha = 0.0;
  if (angle10 != 0) {
    alpha = angle10 * single(0.1f);
    double radians = alpha * kDegree;
    h.cos[0] = std::cos(radians);
    h.sin[0] = std::sin(radians);
  } else {
    alpha = kDirections[f - 1].degrees;
    h.cos[0] = kDirections[f - 1].cosine;
    h.sin[0] = kDirections[f - 1].sine;
  }
  h.lines[1] = 0;
  if (cross != 0) {
    h.lines[1] = h.lines[0];
    const double radians = (kDirections[cross - 1].degrees + alpha) * kDegree;
    h.cos[1] = std::cos(radians);
    h.sin[1] = std::sin(radians);
    // A cross direction pointing down or left is turned up or right.
    if (h.sin[1] + 1.0 < single(1e-6f)) h.sin[1] = 1.0;
    if (h.cos[1] + 1.0 <= single(1e-6f)) h.cos[1] = 1.0;
  }
  if (fill == 1) {
    const double g = std::max(D, display_scale_unit()) * device_constant() * single(0.999f) * d;
    for (int32_t j = 0; j < h.lines[0]; ++j) h.s1[j] = h.s2[j] = g;
  }
}

void HATCH(int32_t& n, double& theta) {
  const XjHatBlock& h = XJHAT;
  const double scale = HATCH_SCALE(), H = pattern_step(scale);
  double saved_scale = XJGSCA.LTSCAL, hatch_scale = H;
  SET_SCALE_LT(hatch_scale);
  if (h.pattern != 0 && n > 1) {
    double radians = theta * kDegree, sin_t = 0.0, cos_t = 1.0;
    int32_t no_rotation = 0;
    Q_SINCOS(radians, sin_t, cos_t, no_rotation);
    const double D = zoom_display_scale(), U = display_scale_unit();
    // Lines in drawing units are drawn no closer than the screen's own
    // patterns at their scale 1.
    const double h_pixels = scale < 0.0 ? 1.0 : H;
    const double min_spacing = std::min(D, U) * h_pixels * device_constant();
    const double min_length = h_pixels * D * single(0.04f);
    const double pull_in = XJMODX.ttf_mode != 0 ? single(0.01f) * drawing_tolerance() * single(0.001f) : 0.0;
    int32_t dash_mode = -1;
    LINCON(dash_mode);
    const int32_t count = std::min(n, kSharedPointEntries);
    std::vector<double> pts(2 * static_cast<size_t>(count));
    const double* buffer = shared_point_buffer();
    for (int32_t i = 0; i < count; ++i) {
      pts[2 * i] = buffer[3 * i];
      pts[2 * i + 1] = buffer[3 * i + 1];
    }
    for (int32_t k = 0; k < 2; ++k) {
      if (h.lines[k] == 0) continue;
      Family f;
      f.lines = std::min(h.lines[k], 10);
      f.c = h.cos[k] * cos_t - h.sin[k] * sin_t;
      f.s = h.cos[k] * sin_t + h.sin[k] * cos_t;
      if (no_rotation != 0) {
        f.c = h.cos[k];
        f.s = h.sin[k];
      }
      f.spacing = k == 0 ? h.s1 : h.s2;
      if (!hatch_family(f, pts, min_spacing, min_length, pull_in)) break;
    }
    dash_mode = 0;
    LINCON(dash_mode);
  }
  SET_SCALE_LT(saved_scale);
}

void INQ_REFSYM_EXTENTS(int32_t& symbol, double& xmin, double& ymin, double& xmax, double& ymax) {
  GSTSTR(symbol);
  if (XJTEXT.rec.dbl(symbol_word::kExtents + 2) == 1e20) {
    CALC_EXTENTS_VIA_DRAW(symbol);
    GSTSTR(symbol);
  }
  const SymbolRecord& r = XJTEXT.rec;
  xmax = r.dbl(symbol_word::kExtents);
  xmin = r.dbl(symbol_word::kExtents + 2);
  ymax = r.dbl(symbol_word::kExtents + 4);
  ymin = r.dbl(symbol_word::kExtents + 6);
  if (r.word(symbol_word::kFlags) == 16) {
    const double margin = single(0.2f) * std::fabs(ymax - ymin);
    xmin -= margin;
    ymin -= margin;
    xmax += margin;
    ymax += margin;
  }
}

void CALC_EXTENTS_VIA_DRAW(int32_t& symbol) {
  int32_t kept = import_running(), on = 1, mode = 0, work = 0;
  SET_NO_DRA_W(on);
  XJWS1(symbol, mode, work);
  SET_NO_DRA_W(kept);
}

void UNCOVER_LABEL(int32_t& label, int32_t& n, int32_t& count) {
  poly_clear();
  double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
  INQ_REFSYM_EXTENTS(label, xmin, ymin, xmax, ymax);
  poly_set_clip_rect(xmin, ymin, xmax, ymax);
  poly_set_subject_xy(shared_point_buffer(), n);
  int32_t difference = 0;
  count = poly_run_op(difference);
  poly_close_result();
  if (count > 1) count = poly_merge_result();
}
