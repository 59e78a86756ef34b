// A generated ASCII DXF of n separate lines read through the whole import
// (XJRDXF): the reader's tag and entity layers, the item loop and the point
// and line builders with their merging of repeated points and lines. The time
// should grow linearly with n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_import.h"

namespace {

// n lines on a grid, none sharing a point, each end away from the last.
std::string write_dxf(const std::string& folder, int64_t n) {
  const std::string path = folder + "/lines_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int64_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i % 1000) * 3.0, y = static_cast<double>(i / 1000) * 3.0;
    out << "0\nLINE\n8\n0\n370\n" << (i % 4) * 25 << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n"
        << x + 2.0 << "\n21\n" << y + 1.0 << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

void BM_ImportLines(benchmark::State& state) {
  ImportBench bench("vt_bench_dxf_import");
  const std::string path = write_dxf(bench.root(), state.range(0));
  ImportBench::time_reads(state, path, [&state]() -> std::string {
    const int32_t lines = XJCONT.highest[kLine - 1];
    return lines == state.range(0) ? "" : "lines " + std::to_string(lines);
  });
}
BENCHMARK(BM_ImportLines)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
