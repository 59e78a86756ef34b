// The reader's entity walk with staging: a generated drawing of lines,
// polylines, texts and inserts at two sizes (the walk grows linearly), and
// the largest drawing of the corpus.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/testing/walk_driver.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "testing/test_paths.h"
#include "text/line_types.h"

namespace {

// n entities in turn: a line, a light-weight polyline, a text and an insert
// of a block of two lines; on 50 layers; the texts in four styles in turn
// (each text maps its font again).
std::string generated_drawing(int64_t n) {
  std::string s =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nSTYLE\n70\n4\n"
      "0\nSTYLE\n2\nS0\n70\n0\n40\n0\n41\n1\n71\n0\n3\ntxt.shx\n4\n\n"
      "0\nSTYLE\n2\nS1\n70\n0\n40\n0\n41\n1\n71\n0\n3\nromans.shx\n4\n\n"
      "0\nSTYLE\n2\nS2\n70\n0\n40\n0\n41\n1\n71\n0\n3\narial.ttf\n4\n\n"
      "0\nSTYLE\n2\nS3\n70\n0\n40\n0\n41\n1\n71\n0\n3\nunknown.shx\n4\n\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n8\n0\n2\nPART\n70\n0\n10\n0\n20\n0\n30\n0\n3\nPART\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "0\nLINE\n8\n0\n10\n1\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n";
  char buf[512];
  for (int64_t i = 0; i < n; ++i) {
    const double x = double(i % 1000), y = double(i / 1000);
    const int layer = int(i % 50);
    switch (i % 4) {
      case 0:
        std::snprintf(buf, sizeof buf, "0\nLINE\n8\nL%d\n62\n%d\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n",
                      layer, int(i % 255) + 1, x, y, x + 0.5, y + 0.5);
        break;
      case 1:
        std::snprintf(buf, sizeof buf,
                      "0\nLWPOLYLINE\n8\nL%d\n90\n3\n70\n0\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n10\n%g\n20\n%g\n", layer,
                      x, y, x + 0.3, y, x + 0.3, y + 0.3);
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "0\nTEXT\n8\nL%d\n10\n%g\n20\n%g\n30\n0\n40\n0.2\n1\nT%lld %%%%d\n7\nS%d\n",
                      layer, x, y, static_cast<long long>(i), int(i / 4 % 4));
        break;
      default:
        std::snprintf(buf, sizeof buf, "0\nINSERT\n8\nL%d\n2\nPART\n10\n%g\n20\n%g\n30\n0\n", layer, x, y);
        break;
    }
    s += buf;
  }
  s += "0\nENDSEC\n0\nEOF\n";
  return s;
}

// Opens the drawing through the reader with its header and tables read.
bool open_drawing(const std::string& path) {
  set_app_dir(VT_FONT_DIR);  // the reader's dxf6.ini ships there
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  double tolerance = 0.000001;
  int32_t check = 0, ngas = 0, options = 0, mode = 0, bytes = 0, quiet = 1, status = 0, explode = 0;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  put_cstring(1, path.c_str());
  rwdg_open(status);
  return status == 0 && read_header_and_tables() == 0;
}

void walk_drawing(benchmark::State& state, const std::string& path) {
  if (!open_drawing(path)) {
    state.SkipWithError("the drawing does not open");
    return;
  }
  size_t items = 0;
  for (auto _ : state) {
    reset_entity_walk();
    items = walk_entities().size();
    benchmark::DoNotOptimize(items);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(items));
  rwdg_close();
  free_reader_tables();
  reset_reader_state();
}

void BM_WalkGeneratedDrawing(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("vt_walk_" + std::to_string(state.range(0)) + ".dxf")).string();
  {
    std::ofstream out(path, std::ios::binary);
    out << generated_drawing(state.range(0));
  }
  walk_drawing(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WalkGeneratedDrawing)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WalkLargestCorpusDrawing(benchmark::State& state) {
  walk_drawing(state, std::string(VT_TESTDATA) + "/corpus/dxf/acadsharp__sample_AC1015_ascii.dxf");
}
BENCHMARK(BM_WalkLargestCorpusDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
