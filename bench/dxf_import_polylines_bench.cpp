// A generated DXF of light-weight polylines read through the whole import: n
// vertices in polylines of 200, every 20th segment bulged, so that each
// polyline becomes straight runs as curves and arcs between them sharing
// their joining points. The time should grow linearly with n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_import.h"

namespace {

constexpr int64_t kVerticesPerPolyline = 200;

// Polylines stacked 5 units apart, each a zigzag along x.
std::string write_dxf(const std::string& folder, int64_t n) {
  const std::string path = folder + "/polylines_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int64_t first = 0; first < n; first += kVerticesPerPolyline) {
    const int64_t count = std::min(kVerticesPerPolyline, n - first);
    out << "0\nLWPOLYLINE\n8\n0\n100\nAcDbEntity\n100\nAcDbPolyline\n90\n" << count << "\n70\n0\n";
    const double y = static_cast<double>(first / kVerticesPerPolyline) * 5.0;
    for (int64_t i = 0; i < count; ++i) {
      out << "10\n" << static_cast<double>(i) * 2.0 << "\n20\n" << y + static_cast<double>(i % 2) << "\n";
      if (i % 20 == 10) out << "42\n0.4\n";
    }
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

void BM_ImportPolylines(benchmark::State& state) {
  ImportBench bench("vt_bench_dxf_import_polylines");
  const std::string path = write_dxf(bench.root(), state.range(0));
  ImportBench::time_reads(state, path, []() -> std::string {
    const int32_t curves = XJCONT.highest[kCurve - 1], arcs = XJCONT.highest[kCircle - 1];
    return curves > 0 && arcs > 0 ? "" : "curves " + std::to_string(curves) + ", arcs " + std::to_string(arcs);
  });
}
BENCHMARK(BM_ImportPolylines)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
