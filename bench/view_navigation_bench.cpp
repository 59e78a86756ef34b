// The redraw after an in-line view change of a large drawing: a generated DXF
// of 100,000 mixed entities (lines, polylines, circles, arcs, texts and
// references to a few blocks) opened as a document, then one wheel step in,
// one out, or one key pan per iteration, each redrawn through the background
// bitmap as the program does it. Each step should take no more than 50 ms on
// one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/document_open_environment.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "views/toggle_settings.h"
#include "views/view_state.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_view.h"

namespace {

constexpr int32_t kEntities = 100000;
constexpr int32_t kBlocks = 3;
constexpr int32_t kColumns = 400;  // a grid of cells 2.5 units apart

// Ten entities per cell group: four lines, a polyline, two circles, an arc, a
// text and a block reference.
std::string write_drawing(const std::string& path) {
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int32_t b = 0; b < kBlocks; ++b) {
    out << "0\nBLOCK\n8\n0\n2\nMARK" << b << "\n70\n0\n10\n0\n20\n0\n30\n0\n3\nMARK" << b << "\n";
    const double xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nLINE\n8\n0\n10\n" << xs[k] << "\n20\n" << ys[k] << "\n30\n0\n11\n" << xs[(k + 1) % 4] << "\n21\n"
          << ys[(k + 1) % 4] << "\n31\n0\n";
    out << "0\nCIRCLE\n8\n0\n10\n0.5\n20\n0.5\n30\n0\n40\n0." << b + 2 << "\n0\nENDBLK\n8\n0\n";
  }
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int32_t i = 0; i < kEntities / 10; ++i) {
    const double x = 2.5 * (i % kColumns), y = 2.5 * (i / kColumns);
    const int32_t colour = 1 + i % 7;
    const std::string layer = "\n8\nL" + std::to_string(i % 5) + "\n62\n" + std::to_string(colour);
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nLINE" << layer << "\n10\n" << x + 0.2 * k << "\n20\n" << y << "\n30\n0\n11\n" << x + 0.2 * k + 0.5
          << "\n21\n" << y + 1.5 << "\n31\n0\n";
    out << "0\nPOLYLINE" << layer << "\n66\n1\n10\n0\n20\n0\n30\n0\n";
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nVERTEX\n8\nL0\n10\n" << x + 0.6 * k << "\n20\n" << y + (k % 2 == 0 ? 1.8 : 2.2) << "\n30\n0\n";
    out << "0\nSEQEND\n8\nL0\n";
    for (int32_t k = 0; k < 2; ++k)
      out << "0\nCIRCLE" << layer << "\n10\n" << x + 1.2 << "\n20\n" << y + 0.6 << "\n30\n0\n40\n" << 0.3 + 0.2 * k
          << "\n";
    out << "0\nARC" << layer << "\n10\n" << x + 1.8 << "\n20\n" << y + 1.2 << "\n30\n0\n40\n0.5\n50\n30\n51\n210\n";
    out << "0\nTEXT" << layer << "\n10\n" << x << "\n20\n" << y + 0.2 << "\n30\n0\n40\n0.3\n1\nT" << i << "\n";
    out << "0\nINSERT" << layer << "\n2\nMARK" << i % kBlocks << "\n10\n" << x + 1.5 << "\n20\n" << y
        << "\n30\n0\n41\n0.5\n42\n0.5\n50\n" << (i % 4) * 90 << "\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

int32_t silent_box(const MessageBoxRequest&) { return kIdOk; }

// The drawing opened once per process, in a view of 1280 x 800 pixels.
class OpenDrawing {
 public:
  OpenDrawing() {
    open_bench_view(1280, 800);
    env_.set_up();
    old_hook_ = set_message_box_hook(silent_box);
    int32_t on = 1;
    SET_NO_ERROR_MSGS(on);
    status_ = open_document_file(write_drawing(tmp_.file("drawings/mixed.dxf")));
  }
  ~OpenDrawing() {
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    set_message_box_hook(old_hook_);
    env_.tear_down();
    reset_block_list_counters();  // the block definitions the redraws read
  }
  OpenDrawing(const OpenDrawing&) = delete;
  OpenDrawing& operator=(const OpenDrawing&) = delete;
  // Empty when the drawing opened with every line of it, else what went wrong.
  std::string fault() const {
    if (status_ != 0) return "open status " + std::to_string(status_);
    const int32_t lines = XJCONT.highest[kLine - 1];
    return lines >= 4 * kEntities / 10 ? "" : "lines read " + std::to_string(lines);
  }

 private:
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook old_hook_ = nullptr;
  int32_t status_ = -1;
};

OpenDrawing& drawing() {
  static OpenDrawing opened;
  return opened;
}

void step(int32_t code) {
  int32_t centre_only = 1;
  MOUSE_ZOOMPAN(code, centre_only);
}

// arg 2 zoom in, 3 zoom out (each undone untimed), 11 pan left and right in turn.
void BM_RedrawAfterViewStep(benchmark::State& state) {
  const std::string fault = drawing().fault();
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  const int32_t code = static_cast<int32_t>(state.range(0));
  int32_t n = 0;
  for (auto _ : state) {
    if (code == 11) {
      step(n++ % 2 == 0 ? 11 : 12);
      continue;
    }
    step(code);
    state.PauseTiming();
    step(code == 2 ? 3 : 2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RedrawAfterViewStep)->Arg(2)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace
