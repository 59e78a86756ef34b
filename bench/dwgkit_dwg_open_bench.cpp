// Opening DWG files up to their object map: container, header, classes and
// the map from handles to objects, file reading included.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "dwgkit/dwg_file.h"
#include "dwgkit/kit.h"
#include "testing/test_paths.h"

namespace {

// Times two depths of opening a drawing. open_dwg reads the file into memory and hands the bytes
// to read_dwg_file, reporting bytes per second and the number of objects listed. load_drawing
// times the whole load into a model, for a DWG and an ASCII DXF. Both read the file again in every
// iteration, so file access is part of the time.
const std::string corpus = std::string(VT_TESTDATA) + "/corpus/dwg/";

// The kit's load() of a DWG and of the ASCII DXF of the same drawing: the DWG
// must be ready no later than the DXF.
void load_drawing(benchmark::State& state, const std::string& relative) {
  const std::string path = std::string(VT_TESTDATA) + "/corpus/" + relative;
  for (auto _ : state) {
    dwgkit::LoadResult r = dwgkit::load(path);
    if (!r.drawing) state.SkipWithError(r.message.c_str());
    benchmark::DoNotOptimize(r.drawing.get());
  }
}

void open_dwg(benchmark::State& state, const std::string& name) {
  const std::string path = corpus + name;
  size_t objects = 0;
  for (auto _ : state) {
    // Opening at the end makes tellg() give the file size, which sizes the buffer before the seek
    // back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // The total grows by one file size per iteration. It is taken before the buffer is moved into
    // read_dwg_file, after which its size could no longer be relied on.
    state.SetBytesProcessed(state.bytes_processed() + int64_t(bytes.size()));
    dwgkit::DwgFile file;
    if (!dwgkit::read_dwg_file(std::move(bytes), file)) state.SkipWithError(file.log.error_text.c_str());
    objects = file.objects.objects.size();
    benchmark::DoNotOptimize(objects);
  }
  // A plain counter, not a rate: it shows the object count of the last iteration.
  state.counters["objects"] = double(objects);
}

}  // namespace

BENCHMARK_CAPTURE(open_dwg, AC1014, "acadsharp__sample_AC1014.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1015, "acadsharp__sample_AC1015.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1018, "acadsharp__sample_AC1018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1021, "acadsharp__sample_AC1021.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1024, "acadsharp__sample_AC1024.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1027, "acadsharp__sample_AC1027.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, AC1032, "acadsharp__sample_AC1032.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, ezdxf_807_1, "ezdxf__807_1.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open_dwg, ezdxf_dim_linear, "ezdxf__dim_linear_tutorial.dwg")->Unit(benchmark::kMillisecond);
// These two form a pair to compare by eye; the code does not check which is faster.
BENCHMARK_CAPTURE(load_drawing, AC1032_dwg, "dwg/acadsharp__sample_AC1032.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_drawing, AC1032_ascii_dxf, "dxf/acadsharp__sample_AC1032_ascii.dxf")->Unit(benchmark::kMillisecond);
