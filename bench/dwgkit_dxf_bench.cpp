// DXF reading speed of the drawing kit: whole loads of corpus drawings
// (bytes per second of file read into the model).
#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>

#include "dwgkit/kit.h"
#include "testing/test_paths.h"

namespace {

// Times dwgkit::load on corpus DXF files, one benchmark per file, all through load_file. The file
// size is taken once before the timed loop, which also reports a missing file under its own
// message, and is later multiplied by the iterations for the byte rate. Each iteration loads from
// the path again, so file access is timed too.
std::string corpus(const char* name) { return std::string(VT_TESTDATA) + "/corpus/dxf/" + name; }

void load_file(benchmark::State& state, const char* name) {
  std::string path = corpus(name);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    state.SkipWithError("corpus file missing");
    return;
  }
  for (auto _ : state) {
    dwgkit::LoadResult r = dwgkit::load(path);
    if (!r.drawing) {
      state.SkipWithError(r.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(r.drawing->records.size());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(st.st_size));
}

void BM_LoadAc1015Ascii(benchmark::State& s) { load_file(s, "acadsharp__sample_AC1015_ascii.dxf"); }
void BM_LoadAc1032Ascii(benchmark::State& s) { load_file(s, "acadsharp__sample_AC1032_ascii.dxf"); }
// Binary DXF has smaller files than ASCII for like content, so compare it with the ASCII run by
// time rather than by bytes per second.
void BM_LoadAc1032Binary(benchmark::State& s) { load_file(s, "acadsharp__sample_AC1032_binary.dxf"); }
void BM_LoadAc1009Ascii(benchmark::State& s) { load_file(s, "acadsharp__sample_AC1009_ascii.dxf"); }
BENCHMARK(BM_LoadAc1015Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAc1032Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAc1032Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAc1009Ascii)->Unit(benchmark::kMillisecond);

}  // namespace
