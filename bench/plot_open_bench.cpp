// Opening big plot and point files to their first view, as File > Open does
// it: a generated HP-GL/2 file of 1,000,000 pen-down points (1,000 strokes of
// 1,000 points) and a generated XYZ file of 1,000,000 points, each opened
// through the open by file type, read, given its first view and drawn once,
// then closed untimed; and the HP-GL/2 interpreter alone over the same file
// (bytes, numbers, transform and paths, the finished strokes counted instead
// of built), over the same file and over about 10 MB of long random strokes
// (200 random points each, 8 pens, as the plot of bench/plot_vs_hp2xx.sh has
// them). The rate is the file's bytes per second; the aim for the reading
// alone is 100 MB/s on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "app/document_open_environment.h"
#include "database/counters.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "platform/message_box.h"
#include "plotimport/hpgl_interpreter.h"
#include "runtime/testing/temp_dir.h"
#include "views/toggle_settings.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"

namespace {

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

// 1,000 strokes of 1,000 points each, a zigzag across a 40,000-unit sheet.
std::string write_plot(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "IN;SP1;";
  char number[48];
  for (int32_t stroke = 0; stroke < 1000; ++stroke) {
    const int32_t y = stroke * 40;
    std::snprintf(number, sizeof number, "PU0,%d;PD", y);
    out << number;
    for (int32_t i = 0; i < 1000; ++i) {
      std::snprintf(number, sizeof number, i == 0 ? "%d,%d" : ",%d,%d", i * 40, y + (i % 2) * 20);
      out << number;
    }
    out << ";";
  }
  out << "PU;";
  return path;
}

// Long random strokes with 8 pens, about 10 MB: the number of strokes.
int64_t write_long_strokes(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "IN;SC;";
  std::mt19937 random(134);
  std::uniform_int_distribution<int32_t> x(0, 39999), y(0, 29999);
  char number[48];
  int64_t strokes = 0;
  for (; out.tellp() < 10 * 1000 * 1000; ++strokes) {
    std::snprintf(number, sizeof number, "SP%d;PU%d,%d;PD", int(strokes % 8 + 1), x(random), y(random));
    out << number;
    for (int32_t i = 0; i < 200; ++i) {
      std::snprintf(number, sizeof number, i == 0 ? "%d,%d" : ",%d,%d", x(random), y(random));
      out << number;
    }
    out << ";PU;";
  }
  out << "SP0;";
  return strokes;
}

// 1,000,000 lines of x y z in a 1000 x 1000 grid.
std::string write_points(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  char line[64];
  for (int32_t row = 0; row < 1000; ++row)
    for (int32_t col = 0; col < 1000; ++col) {
      std::snprintf(line, sizeof line, "%d.5 %d.25 %d.125\n", col, row, (row * col) % 997);
      out << line;
    }
  return path;
}

class OpenEnvironment {
 public:
  OpenEnvironment() {
    open_bench_view(1280, 800);
    env_.set_up();
    old_hook_ = set_message_box_hook(silent_box);
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
    plot_ = write_plot(tmp_.file("drawings/strokes.plt"));
    points_ = write_points(tmp_.file("drawings/grid.xyz"));
    long_strokes_ = tmp_.file("drawings/long.plt");
    long_stroke_count_ = write_long_strokes(long_strokes_);
  }
  ~OpenEnvironment() {
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    set_message_box_hook(old_hook_);
    env_.tear_down();
  }
  OpenEnvironment(const OpenEnvironment&) = delete;
  OpenEnvironment& operator=(const OpenEnvironment&) = delete;
  const std::string& plot() const { return plot_; }
  const std::string& points() const { return points_; }
  const std::string& long_strokes() const { return long_strokes_; }
  int64_t long_stroke_count() const { return long_stroke_count_; }

 private:
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
  std::string plot_, points_, long_strokes_;
  int64_t long_stroke_count_ = 0;
};

OpenEnvironment& environment() {
  static OpenEnvironment e;
  return e;
}

// arg 0: the HP-GL/2 file, 1: the XYZ file.
void BM_OpenPlotOrPointsToFirstView(benchmark::State& state) {
  const std::string path = state.range(0) == 0 ? environment().plot() : environment().points();
  const int64_t bytes = int64_t(std::ifstream(path, std::ios::binary | std::ios::ate).tellg());
  for (auto _ : state) {
    const int32_t status = open_document_file(path);
    state.PauseTiming();
    const int32_t made = XJCONT.highest[0] + XJCONT.highest[1] + XJCONT.highest[2];
    ICLOSE_ALL_DRAWINGS();
    state.ResumeTiming();
    if (status != 0 || made == 0) {
      state.SkipWithError(("open status " + std::to_string(status)).c_str());
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_OpenPlotOrPointsToFirstView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The interpreter's main loop over every sheet of an HP-GL/2 file; arg 0:
// the zigzag strokes, 1: the long random strokes.
void BM_PlotInterpreterAlone(benchmark::State& state) {
  const bool long_strokes = state.range(0) == 1;
  const std::string& path = long_strokes ? environment().long_strokes() : environment().plot();
  const int64_t expected = long_strokes ? environment().long_stroke_count() : 1000;
  const int64_t bytes = int64_t(std::ifstream(path, std::ios::binary | std::ios::ate).tellg());
  int64_t strokes = 0;
  set_plot_stroke_counter(&strokes);
  for (auto _ : state) {
    strokes = 0;
    plot_file_open_path(path);
    hpgl_state = HpglState{};
    plot_interp_reset();
    plot_sniff();
    while (hpgl_state.end_of_input == 0) {
      plot_run_sheet();
      hpgl_state.page_done = 0;
    }
    plot_file_close();
  }
  set_plot_stroke_counter(nullptr);
  if (strokes != expected) state.SkipWithError(("strokes " + std::to_string(strokes)).c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_PlotInterpreterAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
