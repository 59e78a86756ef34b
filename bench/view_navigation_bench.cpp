// The redraw after an in-line view change of a large drawing: a generated DXF
// of 100,000 mixed entities (lines, polylines, circles, arcs, texts and
// references to a few blocks) opened as a document, then one wheel step in,
// one out, or one key pan per iteration, each redrawn through the background
// bitmap as the program does it. Each step should take no more than 50 ms on
// one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/document_open_environment.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "views/toggle_settings.h"
#include "views/view_state.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_document.h"
#include "bench/mixed_drawing.h"

namespace {
using namespace bench_mixed;

// The drawing opened once per process, in a view of 1280 x 800 pixels.
class OpenDrawing {
 public:
  OpenDrawing() = default;
  OpenDrawing(const OpenDrawing&) = delete;
  OpenDrawing& operator=(const OpenDrawing&) = delete;
  // Empty when the drawing opened with every line of it, else what went wrong.
  std::string fault() const {
    if (status_ != 0) return "open status " + std::to_string(status_);
    const int32_t lines = XJCONT.highest[kLine - 1];
    return lines >= 4 * kEntities / 10 ? "" : "lines read " + std::to_string(lines);
  }

 private:
  BenchDocument doc_{1280, 800};
  int32_t status_ = doc_.open(write_drawing(doc_.file("drawings/mixed.dxf")));
};

OpenDrawing& drawing() {
  static OpenDrawing opened;
  return opened;
}

void step(int32_t code) {
  int32_t centre_only = 1;
  MOUSE_ZOOMPAN(code, centre_only);
}

// arg 2 zoom in, 3 zoom out (each undone untimed), 11 pan left and right in turn.
void BM_RedrawAfterViewStep(benchmark::State& state) {
  const std::string fault = drawing().fault();
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  const int32_t code = static_cast<int32_t>(state.range(0));
  int32_t n = 0;
  for (auto _ : state) {
    if (code == 11) {
      step(n++ % 2 == 0 ? 11 : 12);
      continue;
    }
    step(code);
    state.PauseTiming();
    step(code == 2 ? 3 : 2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RedrawAfterViewStep)->Arg(2)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace
