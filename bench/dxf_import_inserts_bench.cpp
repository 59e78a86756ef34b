// Generated DXF files of block references read through the whole import: a
// few block definitions (each a square of lines and a circle) written as
// block files, and n INSERTs of them on a grid, each a reference symbol that
// is drawn (its box computed) from its block file as it is made. Every read
// makes a new block-file folder. The time should grow linearly with n.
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
constexpr int kBlocks = 8;

std::string write_inserts(const std::string& folder, int64_t n) {
  const std::string path = folder + "/inserts_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int b = 0; b < kBlocks; ++b) {
    out << "0\nBLOCK\n8\n0\n2\nPART" << b << "\n70\n0\n10\n0\n20\n0\n30\n0\n3\nPART" << b << "\n";
    const double xs[4] = {0, 0.8, 0.8, 0}, ys[4] = {0, 0, 0.8, 0.8};
    for (int k = 0; k < 4; ++k)
      out << "0\nLINE\n8\n0\n10\n" << xs[k] << "\n20\n" << ys[k] << "\n30\n0\n11\n" << xs[(k + 1) % 4] << "\n21\n"
          << ys[(k + 1) % 4] << "\n31\n0\n";
    out << "0\nCIRCLE\n8\n0\n10\n0.4\n20\n0.4\n30\n0\n40\n0." << b + 1 << "\n0\nENDBLK\n8\n0\n";
  }
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int64_t i = 0; i < n; ++i)
    out << "0\nINSERT\n8\n0\n2\nPART" << i % kBlocks << "\n10\n" << i % kColumns << "\n20\n" << i / kColumns
        << "\n30\n0\n50\n" << (i % 4) * 90 << "\n";
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

void BM_ImportInserts(benchmark::State& state) {
  ImportBench bench("vt_bench_dxf_import_inserts");
  const std::string path = write_inserts(bench.root(), state.range(0));
  const int32_t expected = static_cast<int32_t>(state.range(0));
  ImportBench::time_reads(state, path, [expected]() -> std::string {
    const int32_t symbols = XJCONT.highest[kSymbol - 1];
    return symbols == expected ? "" : "symbols " + std::to_string(symbols);
  });
}
BENCHMARK(BM_ImportInserts)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
