// Opening a drawing and walking all it holds: every block's entity list,
// every table and the objects, each record's groups read. The walk of a DWG
// must take no longer than that of the ASCII DXF of the same drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "dwgkit/kit.h"
#include "testing/test_paths.h"

namespace {

// Reads every group of a record (as a reader taking its fields would).
int64_t touch(const dwgkit::Record& r) {
  int64_t sum = r.entity.colour;
  for (const dwgkit::Group& g : r.groups) sum += g.code + (g.type == dwgkit::ValueType::Integer ? g.integer : 0);
  for (const dwgkit::Group& g : r.xdata) sum += g.code;
  return sum;
}

void walk(benchmark::State& state, const std::string& relative) {
  const std::string path = std::string(VT_TESTDATA) + "/corpus/" + relative;
  size_t records = 0;
  for (auto _ : state) {
    dwgkit::LoadResult loaded = dwgkit::load(path);
    if (!loaded.drawing) {
      state.SkipWithError(loaded.message.c_str());
      return;
    }
    const dwgkit::Drawing& d = *loaded.drawing;
    int64_t sum = 0;
    records = 0;
    for (const dwgkit::Block& b : d.blocks) {
      dwgkit::EntityWalk entities(d, b);
      while (const dwgkit::Record* r = entities.next()) {
        sum += touch(*r);
        ++records;
      }
    }
    for (int t = 0; t < dwgkit::kTableCount; ++t) {
      dwgkit::RecordWalk table(d, dwgkit::TableKind(t));
      while (const dwgkit::Record* r = table.next()) {
        sum += touch(*r);
        ++records;
      }
    }
    dwgkit::RecordWalk objects(d);
    while (const dwgkit::Record* r = objects.next()) {
      sum += touch(*r);
      ++records;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = double(records);
}

}  // namespace

BENCHMARK_CAPTURE(walk, AC1014, "dwg/acadsharp__sample_AC1014.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1015, "dwg/acadsharp__sample_AC1015.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1018, "dwg/acadsharp__sample_AC1018.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1021, "dwg/acadsharp__sample_AC1021.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1024, "dwg/acadsharp__sample_AC1024.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1027, "dwg/acadsharp__sample_AC1027.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1032, "dwg/acadsharp__sample_AC1032.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, ezdxf_807_1, "dwg/ezdxf__807_1.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, ezdxf_dim_linear, "dwg/ezdxf__dim_linear_tutorial.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(walk, AC1032_ascii_dxf, "dxf/acadsharp__sample_AC1032_ascii.dxf")->Unit(benchmark::kMillisecond);
