// Full redraws of large drawings. First: 1,000,000 short lines and 100,000
// circles (radii 2 to 20 drawing units) walked by the redraw into the view
// image (1600 x 1000 pixels, one pixel per drawing unit), the whole drawing
// inside the view as it is after a zoom to extents. Each iteration is one
// XJWAL_P: the pass set-up, the line walker (pens set once per run), the
// circle walker with its chords, the break polls and the copy into the
// background bitmap.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "bench/bench_drawing.h"
#include "database/pen_colours.h"
#include "database/counters.h"
#include "database/add_points_lines.h"
#include "database/font_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "bench/bench_view.h"
#include "runtime/engine_paths.h"
#include "runtime/upcalls.h"
#include "testing/test_paths.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kLines = 1000000;
constexpr int32_t kCircles = 100000;

void open_view() {
  open_bench_view(kWidth, kHeight);
  XJCLPX.IDWGIN = 1;
}

// The drawing in the database: 0 none, else the one the benchmark built.
int32_t built_drawing = 0;

// An empty database for drawing id unless that one is built already; false
// when it is.
bool start_drawing(int32_t id) {
  if (built_drawing == id) return false;
  if (built_drawing != 0) {
    free_text_store();
    end_empty_database();
  }
  built_drawing = id;
  start_bench_drawing();
  return true;
}

// Lines of 2 to 9 units with eight pens in runs of 100, and circles, spread
// over the view by a fixed pseudo-random sequence.
void build_drawing() {
  if (!start_drawing(1)) return;
  int32_t ierr = 0;
  uint32_t r = 12345;
  auto next = [&r] { return r = r * 1664525u + 1013904223u; };
  auto coordinate = [&next](int32_t range) { return static_cast<double>((next() >> 8) % (range - 40) + 20); };
  for (int32_t i = 1; i <= kLines; ++i) {
    const double x = coordinate(kWidth), y = coordinate(kHeight);
    const double dx = static_cast<int32_t>(next() >> 28) - 8, dy = static_cast<int32_t>(next() >> 28) - 8;
    int32_t p1 = add_point(x, y), p2 = add_point(x + (dx == 0 ? 2 : dx), y + dy);
    PUTLNP(i, p1, p2);
    XJLLAY.pen_word = (0 << 16) + 1 + (i / 100) % 8;
    XJLLAY.layer_word = 1;
    PNSTLI(i);
  }
  XJCONT.highest[kLine - 1] = XJCONT.count[kLine - 1] = kLines;
  for (int32_t i = 1; i <= kCircles; ++i) {
    const double x = coordinate(kWidth), y = coordinate(kHeight);
    const double radius = 2 + (next() >> 8) % 19;
    int32_t n = 0;
    CIRINC(ierr, n);
    GSTCIR(n);
    CircleRecord& rec = XJCIRC.rec;
    rec.word(circle_word::kCentre) = add_point(x, y);
    rec.word(circle_word::kStart) = add_point(x + radius, y);
    rec.word(circle_word::kEnd) = 0;
    rec.word(circle_word::kFourth) = rec.word(circle_word::kStart);
    rec.word(circle_word::kPen) = 2;
    rec.word(circle_word::kLayer) = 1;
    set_unset_extents(rec, circle_word::kExtents);
    PSTCIR(n);
  }
  set_extents_over_view(kWidth, kHeight);
}

void BM_RedrawLinesAndCircles(benchmark::State& state) {
  open_view();
  build_drawing();
  time_whole_redraws(state, kLines + kCircles);
}
BENCHMARK(BM_RedrawLinesAndCircles)->Unit(benchmark::kMillisecond);

// A mixed drawing of 100,000 entities over a 1920 x 1080 view: 40,000 lines,
// 10,000 circles and 10,000 arcs, 20,000 polylines of ten vertices with
// bulges and 20,000 one-line texts of ten characters, 9 to 14 units high in
// the stroke font ROMANS (stroked, not boxed). Each iteration is one full
// redraw with the whole drawing in view.
constexpr int32_t kMixedWidth = 1920;
constexpr int32_t kMixedHeight = 1080;
constexpr int32_t kMixedLines = 40000;
constexpr int32_t kMixedCircles = 10000;
constexpr int32_t kMixedArcs = 10000;
constexpr int32_t kMixedPolylines = 20000;
constexpr int32_t kMixedTexts = 20000;
constexpr int32_t kMixedEntities = kMixedLines + kMixedCircles + kMixedArcs + kMixedPolylines + kMixedTexts;

int32_t add_circle(double x, double y, double radius, bool arc) {
  int32_t n = 0, ierr = 0;
  CIRINC(ierr, n);
  GSTCIR(n);
  CircleRecord& rec = XJCIRC.rec;
  rec.word(circle_word::kCentre) = add_point(x, y);
  rec.word(circle_word::kStart) = add_point(x + radius, y);
  rec.word(circle_word::kEnd) = arc ? add_point(x, y + radius) : 0;
  rec.word(circle_word::kFourth) = rec.word(circle_word::kStart);
  rec.word(circle_word::kPen) = 3;
  rec.word(circle_word::kLayer) = 1;
  set_unset_extents(rec, circle_word::kExtents);
  PSTCIR(n);
  return n;
}

// Ten vertices left to right, every other segment an arc of bulge 0.5.
void add_polyline(double x, double y) {
  int32_t n = 0, ierr = 0;
  CURINC(ierr, n);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = 4;
  XJCURV.rec.word(curve_word::kLayer) = 1;
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  PSTCUR(n);
  int32_t cell = NSHIFT.curve_base + n;
  for (int32_t k = 0; k < 10; ++k) {
    int32_t p = add_point(x + 4.0 * k, y + (k % 2) * 3.0);
    int32_t word = k % 2 == 1 ? 60000000 + p : p;
    LPTSTO(word, cell);
    if (k % 2 == 1) {
      int32_t bulge = 370000000 + 5000000;
      LPTSTO(bulge, cell);
    }
    GSETCU(p, n);
  }
}

void add_text(double x, double y, double height, const char* s) {
  build::placed_symbol(s, {.pen = 5, .height = height, .x = x, .y = y});
}

void build_mixed_drawing() {
  if (!start_drawing(2)) return;
  XJFONT = XjFontBlock{};
  XJFONT.name[0].assign("ROMANS");
  XJFONT.real_name[0].assign("ROMANS");
  XJCONT.font_count = 1;
  const std::string fonts = std::string(VT_FONT_DIR) + "/";
  XJPAWD.program_dir.assign(fonts);
  XJPAWD.program_dir_len = static_cast<int32_t>(fonts.size());
  uint32_t r = 4711;
  auto next = [&r] { return r = r * 1664525u + 1013904223u; };
  auto coordinate = [&next](int32_t range, int32_t margin) {
    return static_cast<double>((next() >> 8) % (range - 2 * margin) + margin);
  };
  static const char* const kWords[] = {"VALVE V-12", "PUMP P-301", "LINE 40-A7", "TANK T-005", "Ø150 PN16"};
  for (int32_t i = 1; i <= kMixedLines; ++i) {
    const double x = coordinate(kMixedWidth, 20), y = coordinate(kMixedHeight, 20);
    int32_t p1 = add_point(x, y), p2 = add_point(x + 6.0, y + static_cast<int32_t>(next() >> 29) - 4);
    PUTLNP(i, p1, p2);
    XJLLAY.pen_word = 1 + (i / 100) % 8;
    XJLLAY.layer_word = 1;
    PNSTLI(i);
  }
  XJCONT.highest[kLine - 1] = XJCONT.count[kLine - 1] = kMixedLines;
  for (int32_t i = 0; i < kMixedCircles + kMixedArcs; ++i)
    add_circle(coordinate(kMixedWidth, 30), coordinate(kMixedHeight, 30), 3 + (next() >> 8) % 15, i % 2 == 1);
  for (int32_t i = 0; i < kMixedPolylines; ++i) add_polyline(coordinate(kMixedWidth - 40, 10), coordinate(kMixedHeight, 10));
  for (int32_t i = 0; i < kMixedTexts; ++i)
    add_text(coordinate(kMixedWidth - 100, 10), coordinate(kMixedHeight, 10), 9 + (next() >> 8) % 6, kWords[i % 5]);
  set_extents_over_view(kMixedWidth, kMixedHeight);
}

void BM_RedrawMixedDrawing(benchmark::State& state) {
  open_bench_view(kMixedWidth, kMixedHeight);
  XJCLPX.IDWGIN = 1;
  build_mixed_drawing();
  time_whole_redraws(state, kMixedEntities);
}
BENCHMARK(BM_RedrawMixedDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
