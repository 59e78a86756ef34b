// Writing speed of the drawing kit: a drawing of 100,000 entities (lines,
// 10-vertex polylines, circles, arcs, texts, inserts of a few blocks, solid
// hatches; a tenth with extended data) built in memory and saved as DXF and
// as DWG, and each file read back by the kit for comparison (both give the
// same entities).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgkit/writer.h"

namespace {

using namespace dwgkit;

// Times building a drawing, saving it as DXF or DWG, and loading each form back. build() makes the
// same drawing on every call, and the save and load benchmarks prepare it outside their timed
// loops. save_bench and load_bench take the save function and the extension as arguments, so both
// forms run the same code. The load side also saves the other form and uses its entities as the
// expected result. Temporary files are removed on the error paths as well.
constexpr int kEntities = 100000;

// The application name comes first because extended data groups belong to the application named
// before them. The 1002 braces must stay balanced around the values.
void add_xdata(Record& r, int i) {
  add_xdata_application(r, "VISTRANE");
  r.add_text(1002, "{", true);
  r.add_text(1000, "ID_ENT=" + std::to_string(i), true);
  r.add_integer(1071, i, true);
  r.add_text(1002, "}", true);
}

std::unique_ptr<Drawing> build() {
  std::unique_ptr<Drawing> d = new_drawing();
  // DXF expects an application name used in extended data to be registered in the APPID table, so
  // this comes before any entity uses it.
  add_table_record(*d, default_record(*d, Kind::AppId, "VISTRANE"));
  Record layer = default_record(*d, Kind::Layer, "MARKUP");
  set_integer(layer, 62, 1);
  add_table_record(*d, std::move(layer));
  const char* blocks[] = {"ARROW", "DOOR", "NORTH"};
  for (const char* name : blocks) {
    Handle b = 0;
    make_block(*d, name, 0, {0, 0, 0}, &b);
    Record line = default_record(*d, Kind::Line);
    set_point(line, 11, 1, 1, 0);
    append_entity(*d, b, std::move(line));
    Record circle = default_record(*d, Kind::Circle);
    append_entity(*d, b, std::move(circle));
  }
  const Handle model = model_space_record(*d);
  const Handle markup = find_table_record(*d, TableKind::Layer, "MARKUP");
  // The default records are made once and copied for each entity, which keeps the cost of looking
  // up defaults out of the loop.
  const Record line = default_record(*d, Kind::Line), polyline = default_record(*d, Kind::Polyline),
               vertex = default_record(*d, Kind::Vertex), seqend = default_record(*d, Kind::SeqEnd),
               circle = default_record(*d, Kind::Circle), arc = default_record(*d, Kind::Arc),
               text = default_record(*d, Kind::Text), hatch = default_record(*d, Kind::Hatch);
  for (int i = 0; i < kEntities; ++i) {
    // A grid of 1,000 columns and 100 rows, 10 units apart: entity 12345 lies at x = 3450, y =
    // 120.
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    Record r;
    switch (i % 7) {
      case 0:
        r = line;
        set_point(r, 10, x, y, 0);
        set_point(r, 11, x + 7.5, y + 3.25, 0);
        break;
      case 1: {
        r = polyline;
        r.entity.layer = markup;
        // The extended data must go on before the record is moved into the drawing; the common
        // code after the switch is not reached for polylines.
        if (i % 10 == 0) add_xdata(r, i);
        append_entity(*d, model, std::move(r));
        // The ten vertices and the closing SEQEND follow their polyline directly, since the order
        // in the entity list is what ties them to it.
        for (int k = 0; k < 10; ++k) {
          Record v = vertex;
          set_point(v, 10, x + k, y + std::sin(k * 0.7), 0);
          append_entity(*d, model, std::move(v));
        }
        append_entity(*d, model, Record(seqend));
        // Skips the common append below, which would otherwise add the moved-from record as
        // another entity.
        continue;
      }
      case 2:
        r = circle;
        set_point(r, 10, x, y, 0);
        // Radii run from 1 to 4 in steps of 0.25.
        set_real(r, 40, 1 + (i % 13) * 0.25);
        break;
      case 3:
        r = arc;
        set_point(r, 10, x, y, 0);
        set_real(r, 40, 2.5);
        set_real(r, 50, i % 360);
        // The end angle may be below the start: entity 52 runs from 52 to 4 degrees,
        // counterclockwise through 0.
        set_real(r, 51, (i * 7) % 360);
        break;
      case 4:
        r = text;
        set_point(r, 10, x, y, 0);
        set_text(r, 1, "Mark-up note " + std::to_string(i));
        break;
      case 5:
        // The blocks take turns: entity 5 inserts NORTH, 12 ARROW and 19 DOOR.
        r = default_record(*d, Kind::Insert, blocks[i % 3]);
        set_point(r, 10, x, y, 0);
        set_real(r, 50, i % 90);
        break;
      case 6: {
        r = hatch;
        HatchPathBuilder p;
        p.begin_path(1);
        p.line(x, y, x + 5, y);
        p.line(x + 5, y, x + 5, y + 5);
        // The half circle runs from (x + 5, y + 5) over the top to (x, y + 5), joining the right
        // and left sides so that the boundary closes.
        p.arc(x + 2.5, y + 5, 2.5, 0, 180, true);
        p.line(x, y + 5, x, y);
        p.write(r);
        break;
      }
    }
    if (i % 10 == 0) add_xdata(r, i);
    append_entity(*d, model, std::move(r));
  }
  return d;
}

// The process id keeps runs at the same time from sharing a file. An unset or empty TMPDIR falls
// back to /tmp.
std::string temp_path(const char* name, const char* extension = ".dxf") {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name + std::to_string(::getpid()) + extension;
}

int64_t file_size(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
}

void BM_BuildDrawing(benchmark::State& state) {
  // The drawing is a temporary, so freeing it is timed along with building it.
  for (auto _ : state) benchmark::DoNotOptimize(build());
  // A polyline counts as one item, though it adds twelve records with its vertices and SEQEND.
  state.SetItemsProcessed(state.iterations() * kEntities);
}

using SaveFunction = WriteStatus (*)(const Drawing&, const std::string&);

void save_bench(benchmark::State& state, SaveFunction save, const char* extension) {
  std::unique_ptr<Drawing> d = build();
  const std::string path = temp_path("vt_write_bench_", extension);
  for (auto _ : state) {
    // Every iteration saves to the same path, so the size taken after the loop is that of one
    // file.
    WriteStatus s = save(*d, path);
    if (!s.ok()) {
      state.SkipWithError(s.message.c_str());
      break;
    }
  }
  const int64_t size = file_size(path);
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["file_MB"] = double(size) / 1e6;
  std::remove(path.c_str());
}

// Reads the saved file back; its model space must hold the entities the
// other form's file gives.
void load_bench(benchmark::State& state, SaveFunction save, const char* extension, SaveFunction other_save,
                const char* other_extension) {
  std::unique_ptr<Drawing> d = build();
  const std::string path = temp_path("vt_read_bench_", extension);
  const std::string other = temp_path("vt_read_bench_other_", other_extension);
  save(*d, path);
  other_save(*d, other);
  LoadResult twin = load(other);
  // The other form is needed only in memory from here on, so its file can go before the timing
  // starts.
  std::remove(other.c_str());
  if (!twin.drawing) {
    state.SkipWithError("the other form does not read back");
    std::remove(path.c_str());
    return;
  }
  // Handles and types are kept in model space order, so a changed order counts as a difference
  // too.
  std::vector<std::pair<Handle, std::string>> expected;
  for (uint32_t i : twin.drawing->model_space()->entities)
    expected.emplace_back(twin.drawing->at(i).handle, twin.drawing->at(i).type);
  for (auto _ : state) {
    LoadResult r = load(path);
    // A failed load gives false before its model space is touched, and the loop below stops at the
    // first difference. This check runs inside the timed loop and is part of the measured time.
    bool same = r.drawing && r.drawing->model_space()->entities.size() == expected.size();
    for (size_t k = 0; same && k < expected.size(); ++k) {
      const Record& e = r.drawing->at(r.drawing->model_space()->entities[k]);
      same = e.handle == expected[k].first && e.type == expected[k].second;
    }
    if (!same) {
      state.SkipWithError("the saved drawing does not read back as the same entities");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
  state.SetBytesProcessed(state.iterations() * file_size(path));
  std::remove(path.c_str());
}

void BM_SaveDxf(benchmark::State& state) { save_bench(state, save_dxf, ".dxf"); }
void BM_SaveDwg(benchmark::State& state) { save_bench(state, save_dwg, ".dwg"); }
// Each form is checked against the other, so the two load benchmarks swap the same pair of save
// functions.
void BM_LoadSavedDxf(benchmark::State& state) { load_bench(state, save_dxf, ".dxf", save_dwg, ".dwg"); }
void BM_LoadSavedDwg(benchmark::State& state) { load_bench(state, save_dwg, ".dwg", save_dxf, ".dxf"); }

BENCHMARK(BM_BuildDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDwg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedDwg)->Unit(benchmark::kMillisecond);

}  // namespace
