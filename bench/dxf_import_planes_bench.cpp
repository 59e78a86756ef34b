// Generated DXF files of solids and of hatches read through the whole import.
// Solids: n SOLIDs on a grid of 1 x 1 squares, each a plane with its four
// edges as lines (neighbours share edges). Hatches: n HATCHes of 1 x 1
// squares, alternately a solid fill with a polyline boundary and an ANSI31
// pattern with a boundary of four line edges, each a plane. The time should
// grow linearly with n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_import.h"

namespace {

constexpr int64_t kColumns = 200;

void header(std::ofstream& out) {
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
}

// The lower left corner of square i.
double x_of(int64_t i) { return static_cast<double>(i % kColumns); }
double y_of(int64_t i) { return static_cast<double>(i / kColumns); }

std::string write_solids(const std::string& folder, int64_t n) {
  const std::string path = folder + "/solids_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  header(out);
  for (int64_t i = 0; i < n; ++i) {
    const double x = x_of(i), y = y_of(i);
    out << "0\nSOLID\n8\n0\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n" << x + 1 << "\n21\n" << y
        << "\n31\n0\n12\n" << x << "\n22\n" << y + 1 << "\n32\n0\n13\n" << x + 1 << "\n23\n" << y + 1 << "\n33\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

std::string write_hatches(const std::string& folder, int64_t n) {
  const std::string path = folder + "/hatches_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  header(out);
  for (int64_t i = 0; i < n; ++i) {
    const double x = x_of(i), y = y_of(i);
    const double xs[4] = {x, x + 1, x + 1, x}, ys[4] = {y, y, y + 1, y + 1};
    const bool solid = i % 2 == 0;
    out << "0\nHATCH\n8\n0\n100\nAcDbEntity\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\n"
        << (solid ? "SOLID" : "ANSI31") << "\n70\n" << (solid ? 1 : 0) << "\n71\n0\n91\n1\n";
    if (solid) {
      out << "92\n3\n72\n0\n73\n1\n93\n4\n";
      for (int k = 0; k < 4; ++k) out << "10\n" << xs[k] << "\n20\n" << ys[k] << "\n";
    } else {
      out << "92\n1\n93\n4\n";
      for (int k = 0; k < 4; ++k)
        out << "72\n1\n10\n" << xs[k] << "\n20\n" << ys[k] << "\n11\n" << xs[(k + 1) % 4] << "\n21\n"
            << ys[(k + 1) % 4] << "\n";
    }
    out << "97\n0\n75\n0\n76\n1\n";
    if (!solid) out << "52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-2.245064030\n46\n2.245064030\n79\n0\n";
    out << "98\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

template <typename Write>
void time_plane_reads(benchmark::State& state, const char* name, Write write) {
  ImportBench bench(name);
  const std::string path = write(bench.root(), state.range(0));
  const int32_t expected = static_cast<int32_t>(state.range(0));
  ImportBench::time_reads(state, path, [expected]() -> std::string {
    const int32_t planes = XJCONT.highest[kPlane - 1];
    return planes == expected ? "" : "planes " + std::to_string(planes);
  });
}

void BM_ImportSolids(benchmark::State& state) {
  time_plane_reads(state, "vt_bench_dxf_import_solids", write_solids);
}
BENCHMARK(BM_ImportSolids)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ImportHatches(benchmark::State& state) {
  time_plane_reads(state, "vt_bench_dxf_import_hatches", write_hatches);
}
BENCHMARK(BM_ImportHatches)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
