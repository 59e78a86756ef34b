// A full redraw of a large drawing: 1,000,000 short lines and 100,000
// circles (radii 2 to 20 drawing units) walked by the redraw into the view
// image (1600 x 1000 pixels, one pixel per drawing unit), the whole drawing
// inside the view as it is after a zoom to extents. Each iteration is one
// XJWAL_P: the pass set-up, the line walker (pens set once per run), the
// circle walker with its chords, the break polls and the copy into the
// background bitmap.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "database/pen_colours.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "bench/bench_view.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kLines = 1000000;
constexpr int32_t kCircles = 100000;

void open_view() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  open_bench_view(kWidth, kHeight);
  XJCLPX.IDWGIN = 1;
}

int32_t add_point(double x, double y) {
  int32_t n = ++XJCONT.highest[kPoint - 1];
  ++XJCONT.count[kPoint - 1];
  double xyz[3] = {x, y, 0.0};
  PUTXYZ(n, xyz);
  return n;
}

// Lines of 2 to 9 units with eight pens in runs of 100, and circles, spread
// over the view by a fixed pseudo-random sequence.
void build_drawing() {
  static bool built = false;
  if (built) return;
  built = true;
  start_empty_database();
  reset_line_state();
  LINB00();
  LINBRS();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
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
  const double extents[6] = {kWidth - 1.0, 1.0, kHeight - 1.0, 1.0, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) XJCONT.extents[i] = extents[i];
}

void BM_RedrawLinesAndCircles(benchmark::State& state) {
  open_view();
  build_drawing();
  for (auto _ : state) {
    int32_t mode = 0;
    XJWAL_P(mode);
  }
  state.SetItemsProcessed(state.iterations() * (kLines + kCircles));
}
BENCHMARK(BM_RedrawLinesAndCircles)->Unit(benchmark::kMillisecond);

}  // namespace
