// Printing a large drawing to PDF: the generated 100,000-entity DXF of the
// view benchmark, opened once, printed whole (the view after its first zoom
// to extents) onto one A4 page of a PDF through the print run, as Save as
// PDF does it. Each iteration is one run: the printer made, the document
// begun, the redraw into the page's painter, the document ended and the file
// renamed into place. The counter "pdf_kb" is the file's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/document_open_environment.h"
#include "app/print_dialog_answer.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "documents/print_entries.h"
#include "documents/upcalls.h"
#include "platform/message_box.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"
#include "bench/program_files.h"
#include <QApplication>
#include "bench/mixed_drawing.h"

namespace {

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

class PrintEnvironment {
 public:
  PrintEnvironment() {
    // The print run shows its progress dialog: widgets need a QApplication.
    static int argc = 1;
    static char name[] = "vt-bench-print";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
    open_bench_view(1280, 800);
    env_.set_up();
    ship_program_files(tmp_.file("program"), {".SYM", ".INI"});
    old_hook_ = set_message_box_hook(silent_box);
    opened_ = open_document_file(bench_mixed::write_drawing(tmp_.file("drawings/mixed.dxf"))) == 0;
  }
  ~PrintEnvironment() {
    set_message_box_hook(old_hook_);
    XJPAWD.program_dir.assign("");
    XJPAWD.program_dir_len = 0;
    env_.tear_down();
  }
  PrintEnvironment(const PrintEnvironment&) = delete;
  PrintEnvironment& operator=(const PrintEnvironment&) = delete;
  bool opened() const { return opened_; }
  std::string pdf() const { return tmp_.file("drawings/mixed.pdf"); }

 private:
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
  bool opened_ = false;
};

void BM_PrintMixedDrawingToPdf(benchmark::State& state) {
  static PrintEnvironment environment;
  if (!environment.opened()) {
    state.SkipWithError("the drawing did not open");
    return;
  }
  for (auto _ : state) {
    set_pdf_file_name(environment.pdf());
    // The Print dialog is confirmed as it opens, for the current drawing.
    PrintDialogAnswer answer({}, 0);
    if (run_print(8, 0) != 1) {
      state.SkipWithError("the PDF was not written");
      return;
    }
  }
  state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(environment.pdf())) / 1024.0;
  // The record caches of the block files the prints read are freed here, as
  // clearing the drawing frees them: at the process's end their list is gone
  // before the leak check runs.
  reset_block_list_counters();
}
BENCHMARK(BM_PrintMixedDrawingToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
