// A drawing of 100,000 lines and 10,000 texts written as a sub-drawing of a
// drawing file and read back through the drawing stream, as the document list
// swaps drawings in and out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "database/counters.h"
#include "database/font_table.h"
#include "database/name_words.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "files/attribute_trailer.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "runtime/engine_paths.h"
#include "runtime/int_stacks.h"

namespace {

// Times a write and a read of one drawing through shared engine state: the entity database, the
// text store and the globals that hold the work folder and the sub-drawing name. Each iteration
// builds the drawing untimed, writes it, discards it untimed and reads the file into an empty
// database. The database is started and ended twice per iteration, so each start must be matched
// by an end_drawing().
constexpr int32_t kLines = 100000;
constexpr int32_t kTexts = 10000;

void build_drawing() {
  start_empty_database();
  reset_text_store();
  XJFONT.name[0].assign("SIMPLEX");
  XJFONT.real_name[0].assign("SIMPLEX");
  XJCONT.font_count = 1;
  // Lines along rows of 1,000 points, each joining two neighbours.
  int32_t previous = 0;
  for (int32_t i = 0; i <= kLines; ++i) {
    const int32_t p = build::point((i % 1000) * 1.5, (i / 1000) * 2.0);
    // The first point of a row has no line to the row before it, so each of the 100 rows gives 999
    // lines, 99,900 in all. The loop below adds the other 100.
    if (i > 0 && i % 1000 != 0) build::line(previous, p);
    previous = p;
  }
  while (XJCONT.highest[1] < kLines) build::line(1, XJCONT.highest[0] - XJCONT.highest[1] % 997);
  for (int32_t t = 0; t < kTexts; ++t) build::symbol(1 << 16 | 1, "ROOM " + std::to_string(t));
}

void end_drawing() {
  free_text_store();
  end_empty_database();
}

void BM_WriteAndReadSubdrawing(benchmark::State& state) {
  char pattern[] = "/tmp/vt-bench-files-XXXXXX";
  const std::string folder = std::string(::mkdtemp(pattern)) + "/";
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  FixedText<256> file(folder + "bench.DTA");
  FixedText<8> name("MAIN");
  int32_t words[2] = {0, 0}, two = 2;
  CHAINT(two, words, name);
  for (auto _ : state) {
    state.PauseTiming();
    build_drawing();
    UFINIT();
    INIT_NEW_DTA();
    state.ResumeTiming();

    int32_t mode = 2, ierr = 0;
    XJFILE.update_context = 1;
    UOFILE(file, mode, ierr);
    // WRITE_SUBD has no name argument, so the name has to be in XJSUBD before the call.
    XJSUBD.name = name;
    WRITE_SUBD(ierr);
    XJFILE.update_context = 0;

    state.PauseTiming();
    end_drawing();
    // The read needs an empty database and text store, or it would add to the entities just
    // written.
    start_empty_database();
    reset_text_store();
    state.ResumeTiming();

    UDFNM2(file, words, ierr);
    LASTDU();
    int32_t status = 1;
    double one = 1.0, six[6] = {};
    UREAD(status, one, one, one, six);
    int32_t hyperlinks = 0;
    UREADZ(hyperlinks, ierr);
    int32_t kept = 77, no_index = 0;
    ipop_drop(kept);
    UCFILE(no_index);
    benchmark::DoNotOptimize(XJCONT.highest[1]);

    state.PauseTiming();
    end_drawing();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  // The rate covers write and read together, 110,000 entities per iteration; the points are not
  // counted.
  state.SetItemsProcessed(state.iterations() * (kLines + kTexts));
}
BENCHMARK(BM_WriteAndReadSubdrawing)->Unit(benchmark::kMillisecond);

}  // namespace
