// The line pipeline's hot path: 1,000,000 short solid segments through
// LINTDR in the plan view into the view image (1600 x 1000), against plain
// QPainter::drawLines of the same segments on a QImage of the same size and
// format, in the same run. The pipeline is meant to cost at most twice that.
// LINTDR runs as a redraw runs it for a drawing wholly inside the window
// (the walk's inside flags set) and, in a second case, with every segment
// tested and clipped.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <vector>

#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "bench/bench_view.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kSegments = 1000000;

void open_view() {
  static bool opened = false;
  if (opened) return;
  open_bench_view(kWidth, kHeight);
  reset_line_state();
  XJCML.pen = 3;
  int32_t colour = 3;
  set_colour(colour);
  opened = true;
}

// Short segments, 2 to 9 pixels long, spread over the view.
struct Segment {
  int32_t x1, y1, x2, y2;
};
const std::vector<Segment>& segments() {
  static std::vector<Segment> s = [] {
    std::vector<Segment> out;
    out.reserve(kSegments);
    uint32_t r = 12345;
    auto next = [&r] { return r = r * 1664525u + 1013904223u; };
    for (int32_t i = 0; i < kSegments; ++i) {
      const int32_t x = static_cast<int32_t>(next() >> 8) % (kWidth - 20) + 10;
      const int32_t y = static_cast<int32_t>(next() >> 8) % (kHeight - 20) + 10;
      const int32_t dx = static_cast<int32_t>(next() >> 28) - 8, dy = static_cast<int32_t>(next() >> 28) - 8;
      out.push_back({x, y, x + (dx == 0 ? 2 : dx), y + dy});
    }
    return out;
  }();
  return s;
}

void run_lintdr(benchmark::State& state, int32_t inside) {
  open_view();
  const std::vector<Segment>& segs = segments();
  inside_window_flag() = inside;
  no_clipping_flag() = inside;
  for (auto _ : state) {
    for (const Segment& s : segs) {
      double x1 = s.x1, y1 = s.y1, z1 = 0.0, x2 = s.x2, y2 = s.y2, z2 = 0.0;
      LINTDR(x1, y1, z1, x2, y2, z2);
    }
    flush_drawing();
  }
  inside_window_flag() = 0;
  no_clipping_flag() = 0;
  state.SetItemsProcessed(state.iterations() * kSegments);
}

void BM_LintdrSolidSegments(benchmark::State& state) { run_lintdr(state, 1); }
BENCHMARK(BM_LintdrSolidSegments)->Unit(benchmark::kMillisecond);

void BM_LintdrSolidSegmentsClipped(benchmark::State& state) { run_lintdr(state, 0); }
BENCHMARK(BM_LintdrSolidSegmentsClipped)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawLines(benchmark::State& state) {
  open_view();
  const std::vector<Segment>& segs = segments();
  std::vector<QLine> lines;
  lines.reserve(segs.size());
  // The same pixels: y grows downwards in the image.
  for (const Segment& s : segs) lines.emplace_back(s.x1, kHeight - 1 - s.y1, s.x2, kHeight - 1 - s.y2);
  QImage image(kWidth, kHeight, graphics_device.front.format());
  image.fill(Qt::white);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_QPainterDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace
