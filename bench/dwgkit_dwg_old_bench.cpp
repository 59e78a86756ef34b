// Reading DWG files of R11/R12 and R10 against the R2000 front end, in bytes
// per second of file and in records per second, both from memory through the
// kit's load_memory(): the older releases must read at least as fast as
// R2000. (The R2000 sample is mostly its preview image, which the kit passes
// over, so its bytes per second flatter it; the compact one has none.)
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgkit/testing/old_dwg_twin.h"
#include "testing/test_paths.h"

namespace {

// A drawing of some 30,000 entities of the common kinds, in the model space
// and in a block that the model space inserts.
std::vector<uint8_t> old_drawing(bool r11) {
  dwgkit::OldDwgTwin t(r11 ? "AC1009" : "AC1006");
  const int32_t walls = t.layer("WALLS", 3, 0);
  const int32_t style = t.style("STANDARD", 0, 1, "txt");
  const int32_t door = t.block("DOOR", 0, 0);
  t.line({}, 0, 0, 0, 1, 0, 0);
  t.arc({}, 0, 0, 1, 0, 90);
  t.end_block();
  dwgkit::OldDwgTwin::Props p{walls};
  for (int i = 0; i < 4000; ++i) {
    const double x = i % 100, y = i / 100;
    t.line(p, x, y, 0, x + 1, y + 1, 0);
    t.circle(p, x, y, 0.4);
    t.arc(p, x, y, 0.3, 10, 200);
    t.text(p, x, y, 0.2, "Room " + std::to_string(i), 0, style, 0, x, y);
    t.polyline(p, 1, {{x, y}, {x + 0.5, y}, {x + 0.5, y + 0.5, 0, 0, 0, 0.4}, {x, y + 0.5}});
    t.insert(p, door, x, y, 1, 1, 90);
  }
  return t.dwg();
}

std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

void load(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  size_t records = 0;
  for (auto _ : state) {
    dwgkit::LoadResult r = dwgkit::load_memory(bytes.data(), bytes.size(), "bench.dwg");
    if (!r.drawing) {
      state.SkipWithError(r.message.c_str());
      break;
    }
    records = r.drawing->records.size();
    benchmark::DoNotOptimize(r.drawing.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["records"] = double(records);
  state.counters["records_per_second"] =
      benchmark::Counter(double(records) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void r12(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = old_drawing(true);
  load(state, bytes);
}
void r10(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = old_drawing(false);
  load(state, bytes);
}
void r2000(benchmark::State& state, const char* path) {
  const std::vector<uint8_t> bytes = file_bytes(std::string(VT_TESTDATA) + "/" + path);
  load(state, bytes);
}

}  // namespace

BENCHMARK(r12)->Unit(benchmark::kMillisecond);
BENCHMARK(r10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(r2000, AC1015, "corpus/dwg/acadsharp__sample_AC1015.dwg")->Unit(benchmark::kMillisecond);
// The same front end on a file without a preview image: every byte is drawing.
BENCHMARK_CAPTURE(r2000, AC1015_compact, "../fuzz/seeds/dwg/r2000_ezdxf_807_1_compact.dwg")
    ->Unit(benchmark::kMillisecond);
