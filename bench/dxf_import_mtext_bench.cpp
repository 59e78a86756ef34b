// A generated DXF file of n MTEXTs read through the whole import: each of
// four paragraphs with colour, height and font changes, a stacked fraction
// and a paragraph long enough to wrap at its reference width, built as one
// text per run. The time should grow linearly with n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_import.h"

namespace {

constexpr int64_t kColumns = 100;
constexpr const char* kContents =
    "{\\C1;\\fArial|b1;Title}\\P\\pxqc;Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam "
    "nonumy eirmod tempor\\PFraction \\S1/2; and {\\H2x;big} text\\P\\LUnderlined\\l end";

std::string write_mtexts(const std::string& folder, int64_t n) {
  const std::string path = folder + "/mtexts_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int64_t i = 0; i < n; ++i) {
    out << "0\nMTEXT\n8\n0\n100\nAcDbEntity\n100\nAcDbMText\n10\n" << 40 * (i % kColumns) << "\n20\n"
        << 20 * (i / kColumns) << "\n30\n0\n40\n1\n41\n30\n71\n" << 1 + i % 9 << "\n1\n" << kContents << "\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

void BM_ImportMtexts(benchmark::State& state) {
  ImportBench bench("vt_bench_dxf_import_mtext");
  const std::string path = write_mtexts(bench.root(), state.range(0));
  const int32_t at_least = static_cast<int32_t>(8 * state.range(0));
  ImportBench::time_reads(state, path, [at_least]() -> std::string {
    const int32_t texts = XJCONT.highest[kSymbol - 1];
    return texts >= at_least ? "" : "texts " + std::to_string(texts);
  });
}
BENCHMARK(BM_ImportMtexts)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
