// A block of 24 lines and a circle inserted 10,000 times over a 1600 x 1000 view and
// redrawn whole: the block file is read once, every other reference takes the
// block's records from its record cache, reads them into the database through
// its insertion transform, draws them and takes them back. Each iteration is
// one XJWAL_P.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/bench_drawing.h"
#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/pen_words.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "files/drawing_file_state.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "text/line_state.h"
#include "text/line_types.h"
// Last: Qt defines a word the drawing-file state uses as a name.
#include "bench/bench_view.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kReferences = 10000;
constexpr int32_t kBlockLines = 24;

void start_drawing() {
  start_bench_drawing();
}

// The block: 24 lines round a 10-unit circle and the circle, written as
// DOOR.DF3 in the work folder.
void write_block(const std::string& folder) {
  start_drawing();
  for (int32_t k = 0; k < kBlockLines; ++k) {
    const double a = 2.0 * M_PI * k / kBlockLines, b = 2.0 * M_PI * (k + 1) / kBlockLines;
    build::line(build::point(5 + 5 * std::cos(a), 5 + 5 * std::sin(a)),
                build::point(5 + 5 * std::cos(b), 5 + 5 * std::sin(b)));
  }
  // A circle round them: the block's read extents are its circles' (lines
  // leave them to their points).
  const int32_t circle = build::circle(build::point(5, 5), build::point(10, 5));
  int32_t c = circle;
  GSTCIR(c);
  XJCIRC.rec.word(circle_word::kRatio) = 10000;
  XJCIRC.rec.word(circle_word::kSegments) = 32;
  PSTCIR(c);
  const std::string file = folder + "DOOR.DF3";
  open_channel_replacing(13, file);
  XJFILE.file_open = 1;
  int32_t p = 0, ierr = 0;
  UBEGIN(p);
  UWRIT9(ierr);
  close_channel(13, 0);
  free_text_store();
  end_empty_database();
}

void add_reference(double x, double y) {
  build::placed_symbol("DOOR|", {.code = kCodeInsert, .pen = 2 << 16, .scale3 = 1.0, .x = x, .y = y});
}

void build_drawing() {
  static bool built = false;
  if (built) return;
  built = true;
  char pattern[] = "/tmp/vt-bench-blocks-XXXXXX";
  const std::string folder = std::string(::mkdtemp(pattern)) + "/";
  // The folder goes when the program ends (the block is cached after its first read).
  static struct RemoveAtExit {
    std::string folder;
    ~RemoveAtExit() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } remove_at_exit{folder};
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  UFINIT();
  write_block(folder);
  start_drawing();
  INIBLK();
  for (int32_t i = 0; i < kReferences; ++i) add_reference(10 + 15 * (i % 100), 10 + 9 * (i / 100));
  set_extents_over_view(kWidth, kHeight);
}

void BM_RedrawBlockInsertedTenThousandTimes(benchmark::State& state) {
  open_bench_view(kWidth, kHeight);
  XJCLPX.IDWGIN = 1;
  build_drawing();
  time_whole_redraws(state, kReferences);
  // What the redraw did: references given their extents, block-list entries.
  int32_t drawn = 0;
  for (int32_t n = 1; n <= kReferences; ++n) {
    int32_t symbol = n;
    GSTSTR(symbol);
    if (XJTEXT.rec.dbl(symbol_word::kExtents) > -1e19) ++drawn;
  }
  state.counters["drawn"] = drawn;
  state.counters["blocks"] = XJBLCK.block_count;
}
BENCHMARK(BM_RedrawBlockInsertedTenThousandTimes)->Unit(benchmark::kMillisecond);

}  // namespace
