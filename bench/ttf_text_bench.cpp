// TrueType text: measuring a drawing's text line (what the layout asks for
// every text) and drawing a fitted line on a 1600 x 1000 view, plain and
// mirrored. The first measurement of a face fills its width record; the
// timings are those of a warm cache.
#include <benchmark/benchmark.h>


#include "bench/bench_view.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "runtime/string_slots.h"
#include "text/ttf_fonts.h"
#include "text/ttf_output.h"

namespace {

int32_t open_face() {
  static int32_t face = -1;
  if (face >= 0) return face;
  open_bench_device(1600, 1000);
  init_ttf_table();
  put_cstring(1, "Arial");
  int32_t status = 0;
  get_ttf_font(face, status);
  return face;
}

const char* kLine = "SECTION A-A  SCALE 1:50  %%c 250 DRAIN PIPE @ 1:100 FALL";

void BM_MeasureLine(benchmark::State& state) {
  int32_t face = open_face();
  double width = 0, cell = 0, obliquing = 0, height = 2.5, factor = 1.0;
  int32_t bold = 0, status = 0;
  for (auto _ : state) {
    put_cstring(1, kLine);
    ttf_text_width(width, cell, obliquing, height, factor, bold, face, status);
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_MeasureLine);

void BM_DrawLine(benchmark::State& state) {
  int32_t face = open_face();
  double x = 100, y = 500, target = 900, height = 24, angle = 0.3, obliquing = 0;
  double factor = state.range(0) ? -1.0 : 1.0;
  int32_t start = 1, just = 0, bold = 0, own = 0, status = 0;
  for (auto _ : state) {
    put_cstring(1, kLine);
    ttf_draw_line(x, y, start, target, height, just, angle, factor, obliquing, bold, face, own, status);
  }
}
BENCHMARK(BM_DrawLine)->Arg(0)->Arg(1);

}  // namespace
