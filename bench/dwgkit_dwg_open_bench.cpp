// Opening DWG files up to their object map: container, header, classes and
// the map from handles to objects, file reading included.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dwgkit/dwg_file.h"

namespace {

const std::string corpus = std::string(VT_TESTDATA) + "/corpus/dwg/";

void open_dwg(benchmark::State& state, const std::string& name) {
  const std::string path = corpus + name;
  size_t objects = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    state.SetBytesProcessed(state.bytes_processed() + int64_t(bytes.size()));
    dwgkit::DwgFile file;
    if (!dwgkit::read_dwg_file(std::move(bytes), file)) state.SkipWithError(file.log.error_text.c_str());
    objects = file.objects.objects.size();
    benchmark::DoNotOptimize(objects);
  }
  state.counters["objects"] = double(objects);
}

}  // namespace

BENCHMARK_CAPTURE(open_dwg, AC1014, "acadsharp__sample_AC1014.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1015, "acadsharp__sample_AC1015.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1018, "acadsharp__sample_AC1018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1024, "acadsharp__sample_AC1024.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1027, "acadsharp__sample_AC1027.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1032, "acadsharp__sample_AC1032.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, ezdxf_807_1, "ezdxf__807_1.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, ezdxf_dim_linear, "ezdxf__dim_linear_tutorial.dwg")->Unit(benchmark::kMillisecond);
