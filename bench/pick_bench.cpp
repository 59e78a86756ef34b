// Picking in a large drawing: the generated DXF of 100,000 mixed entities
// (lines, polylines, circles, arcs, texts and block references) with 10,000
// filled planes added, one over each group of ten, opened as a document in a
// view of 1280 x 800 pixels. Timed at an empty position (outside the drawing)
// and at a crowded one (inside a group, on its lines, texts and a plane):
// CHECK_NUM_ENT, which counts what lies under the cursor, and each picker of
// the generic pick counting on its own (lines, curves, circles, symbols,
// surfaces). A full redraw of the same view is timed beside them: a pick must
// stay far below it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "app/document_open_environment.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "documents/open_document.h"
#include "inquiry/entity_pick.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_document.h"
#include "bench/mixed_drawing.h"

namespace {
using namespace bench_mixed;

constexpr int32_t kGroups = kEntities / 10;
constexpr int32_t kPlanes = kGroups;

// The mixed drawing with a filled 2 x 2 square (a SOLID) over each group.
std::string write_drawing_with_planes(const std::string& path) {
  write_drawing(path);
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  const std::string tail = "0\nENDSEC\n0\nEOF\n";
  text.resize(text.size() - tail.size());
  std::ostringstream solids;
  for (int32_t i = 0; i < kPlanes; ++i) {
    const double x = 2.5 * (i % kColumns), y = 2.5 * (i / kColumns);
    solids << "0\nSOLID\n8\nP\n62\n" << 1 + i % 7 << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n" << x + 2
           << "\n21\n" << y << "\n31\n0\n12\n" << x << "\n22\n" << y + 2 << "\n32\n0\n13\n" << x + 2 << "\n23\n"
           << y + 2 << "\n33\n0\n";
  }
  std::ofstream out(path, std::ios::trunc);
  out << text << solids.str() << tail;
  return path;
}

// The drawing opened once per process.
class OpenDrawing {
 public:
  OpenDrawing() = default;
  OpenDrawing(const OpenDrawing&) = delete;
  OpenDrawing& operator=(const OpenDrawing&) = delete;
  // Empty when the drawing opened with its lines and planes, else what went wrong.
  std::string fault() const {
    if (status_ != 0) return "open status " + std::to_string(status_);
    const int32_t lines = XJCONT.highest[kLine - 1], planes = XJCONT.highest[kPlane - 1];
    if (lines < 4 * kGroups) return "lines read " + std::to_string(lines);
    return planes >= kPlanes ? "" : "planes read " + std::to_string(planes);
  }

 private:
  BenchDocument doc_{1280, 800};
  int32_t status_ = doc_.open(write_drawing_with_planes(doc_.file("drawings/mixed_planes.dxf")));
};

OpenDrawing& drawing() {
  static OpenDrawing opened;
  return opened;
}

bool ready(benchmark::State& state) {
  const std::string fault = drawing().fault();
  if (fault.empty()) return true;
  state.SkipWithError(fault.c_str());
  return false;
}

// Position 0: outside the drawing; 1: in the group of the 201st column and
// 13th row, on its first line, near its text, inside its plane.
void position(int32_t which, double& x, double& y, double& z) {
  const double gx = 2.5 * 200, gy = 2.5 * 12;
  x = which == 0 ? -40.0 : gx + 0.35;
  y = which == 0 ? -40.0 : gy + 0.5;
  z = 0.0;
}

enum Picker { kLines, kCurves, kCircles, kSymbols, kSurfaces };

// Counts what one picker finds at the position; the count modes flash nothing.
int32_t count_with(int32_t picker, double x, double y, double z) {
  int32_t found = 0, cancel = 0, mode = 0;
  switch (picker) {
    case kLines:
      mode = -8;
      GGETLN(x, y, z, found, mode, cancel);
      break;
    case kCurves:
      mode = 997;
      CURSL0(found, x, y, z, mode, cancel);
      break;
    case kCircles:
      mode = -9;
      CIRSL1(found, mode, x, y, z, cancel);
      break;
    case kSymbols: {
      int32_t kinds = 15, total = 0;
      mode = 99;
      SYMSL1(found, x, y, z, kinds, mode, total, cancel);
      break;
    }
    default:
      mode = 99;
      PLASEL(found, x, y, z, mode, cancel);
      break;
  }
  return found;
}

// arg: position (0 empty, 1 crowded).
void BM_CountEntitiesUnderTheCursor(benchmark::State& state) {
  if (!ready(state)) return;
  double x = 0, y = 0, z = 0;
  position(static_cast<int32_t>(state.range(0)), x, y, z);
  int32_t count = 0, symflag = 0;
  for (auto _ : state) {
    double px = x, py = y, pz = z;
    CHECK_NUM_ENT(symflag, px, py, pz, count);
    benchmark::DoNotOptimize(count);
  }
  state.counters["found"] = count;
}
BENCHMARK(BM_CountEntitiesUnderTheCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// args: picker (0 lines, 1 curves, 2 circles, 3 symbols, 4 surfaces), position.
void BM_PickerCount(benchmark::State& state) {
  if (!ready(state)) return;
  double x = 0, y = 0, z = 0;
  position(static_cast<int32_t>(state.range(1)), x, y, z);
  const int32_t picker = static_cast<int32_t>(state.range(0));
  int32_t found = 0;
  for (auto _ : state) {
    found = count_with(picker, x, y, z);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_PickerCount)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The full redraw of the same view, for comparison.
void BM_FullRedrawOfTheSameView(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    int32_t whole = 2;
    XJWAL_P(whole);
    flush_drawing();
  }
}
BENCHMARK(BM_FullRedrawOfTheSameView)->Unit(benchmark::kMillisecond);

}  // namespace
