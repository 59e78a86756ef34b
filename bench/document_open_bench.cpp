// Opening a drawing to its first view, as File > Open does it: the generated
// 100,000-entity DXF of the view benchmark and the largest drawing of the
// corpus (a DWG), each opened through the open by file type, read, given its
// first view and drawn once, then closed untimed. The targets: 0.5 s for the
// generated drawing and 0.3 s for the DWG on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/document_open_environment.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "platform/message_box.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
#include "views/toggle_settings.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"
#include "bench/program_files.h"
#include "bench/mixed_drawing.h"

namespace {

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

// The open environment (work, program and drawing folders) for the process.
class OpenEnvironment {
 public:
  OpenEnvironment() {
    open_bench_view(1280, 800);
    env_.set_up();
    // The stroke fonts and the TrueType map beside the program, where the
    // program ships them, so texts find their fonts as they do for a user.
    ship_program_files(tmp_.file("program"), {".SYM", ".INI"});
    // Images the drawing names but the bench does not ship are not looked for.
    profile_write(user_ini_path(), "Prefs", "SearchBitmaps", "3");
    old_hook_ = set_message_box_hook(silent_box);
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
    mixed_ = bench_mixed::write_drawing(tmp_.file("drawings/mixed.dxf"));
    dwg_ = tmp_.file("drawings/sample.dwg");
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dwg/acadsharp__sample_AC1014.dwg", dwg_);
  }
  ~OpenEnvironment() {
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    set_message_box_hook(old_hook_);
    XJPAWD.program_dir.assign("");
    XJPAWD.program_dir_len = 0;
    env_.tear_down();
  }
  OpenEnvironment(const OpenEnvironment&) = delete;
  OpenEnvironment& operator=(const OpenEnvironment&) = delete;
  const std::string& mixed() const { return mixed_; }
  const std::string& dwg() const { return dwg_; }

 private:
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
  std::string mixed_, dwg_;
};

OpenEnvironment& environment() {
  static OpenEnvironment e;
  return e;
}

// arg 0: the generated drawing, 1: the corpus DWG.
void BM_OpenToFirstView(benchmark::State& state) {
  const std::string path = state.range(0) == 0 ? environment().mixed() : environment().dwg();
  for (auto _ : state) {
    const int32_t status = open_document_file(path);
    state.PauseTiming();
    const int32_t lines = XJCONT.highest[kLine - 1];
    ICLOSE_ALL_DRAWINGS();
    state.ResumeTiming();
    if (status != 0 || lines == 0) {
      state.SkipWithError(("open status " + std::to_string(status)).c_str());
      return;
    }
  }
}
BENCHMARK(BM_OpenToFirstView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
