// A generated ASCII DXF of n separate lines read through the whole import
// (XJRDXF): the reader's tag and entity layers, the item loop and the point
// and line builders with their merging of repeated points and lines. The time
// should grow linearly with n.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/testing/empty_database.h"
#include "documents/open_file_name.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "graphics/input_events.h"
#include "import/import_driver.h"
#include "platform/message_box.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
// Last: Qt defines a word engine headers use as a name.
#include "bench/bench_view.h"

namespace {

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

// n lines on a grid, none sharing a point, each end away from the last.
std::string write_dxf(const std::string& folder, int64_t n) {
  const std::string path = folder + "/lines_" + std::to_string(n) + ".dxf";
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int64_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i % 1000) * 3.0, y = static_cast<double>(i / 1000) * 3.0;
    out << "0\nLINE\n8\n0\n370\n" << (i % 4) * 25 << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n11\n"
        << x + 2.0 << "\n21\n" << y + 1.0 << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

void BM_ImportLines(benchmark::State& state) {
  open_bench_view(800, 600);
  const std::string root =
      (std::filesystem::temp_directory_path() / ("vt_bench_dxf_import_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(root + "/work");
  std::filesystem::create_directories(root + "/program");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/../dwgread/dxf6.ini", root + "/program/dxf6.ini",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string old_work = get_workfile_dir(), old_program = get_program_dir();
  set_work_dir(root + "/work");
  set_app_dir(root + "/program");
  reset_reader_settings();
  const MessageBoxHook old_hook = set_message_box_hook(silent_box);
  start_empty_database();
  flush_input_rings(kRingSize);
  // The draw-order scratch file of each read goes into the work folder.
  put_cstring(1, (root + "/work/").c_str());
  SET_LOCK_CHECK_PATH();
  // The engine's work folder, where each read makes its block-file folder.
  const std::string work = root + "/work/";
  XJPAWD.work_dir.assign(work);
  XJPAWD.work_dir_len = int32_t(work.size());
  const std::string path = write_dxf(root, state.range(0));

  for (auto _ : state) {
    set_open_file_name(path);
    put_cstring(1, path.c_str());
    int32_t status = 0, options = 0x30, error = 0;
    XJRDXF(status, options, error);
    if (error != 0 || XJCONT.highest[kLine - 1] != state.range(0)) {
      const std::string why = "the read failed: error " + std::to_string(error) + ", lines " +
                              std::to_string(XJCONT.highest[kLine - 1]);
      state.SkipWithError(why.c_str());
      break;
    }
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));

  end_kit_session();
  set_message_box_hook(old_hook);
  end_empty_database();
  reset_reader_settings();
  set_work_dir(old_work);
  set_app_dir(old_program);
  XJPAWD.work_dir.assign("");
  XJPAWD.work_dir_len = 0;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ImportLines)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
