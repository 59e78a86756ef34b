// Stroke fonts: reading a font file into the font store, as the first text of
// a font does the first time the process meets its file, for the default font
// with its Greek and Cyrillic letters and for Latin fonts; making current a
// font read before, as the first text of each font in a redraw pass does
// (SYMFST forgets the font in the store; its file is unchanged); and asking
// again for the font already in the store, as every further text does.
#include <benchmark/benchmark.h>

#include <string>

#include "database/counters.h"
#include "database/font_table.h"
#include "database/upcalls.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/font_loader.h"
#include "text/font_store.h"
#include "text/kept_fonts.h"

namespace {

void use_shipped_fonts() {
  const std::string dir = std::string(VT_FONT_DIR) + "/";
  XJPAWD = XjPawdBlock{};
  XJPAWD.program_dir.assign(dir);
  XJPAWD.program_dir_len = static_cast<int32_t>(dir.size());
  XJCONT.font_count = 0;
  XJFONT = XjFontBlock{};
  reset_text_state();
}

const char* const kFonts[] = {"SIMPLEX_UF", "ROMANS", "ROMANT"};

void BM_LoadFontFile(benchmark::State& state) {
  use_shipped_fonts();
  FixedText<256> name(kFonts[state.range(0)]);
  int32_t error = 0, font = 0;
  for (auto _ : state) {
    forget_loaded_font();
    forget_kept_fonts();
    font = 0;
    SYMLDF(name, error, font);
    benchmark::DoNotOptimize(XJCMS1.char_count);
  }
  if (error != 0) state.SkipWithError("the font did not load");
  state.SetLabel(std::string(kFonts[state.range(0)]) + ": " + std::to_string(XJCMS1.char_count) +
                 " characters, " + std::to_string(XJCMS1.stroke_words) + " stroke words");
}
BENCHMARK(BM_LoadFontFile)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Two fonts taken in turn, each read once: a switch between them, and one
// after a drawing clear (the store emptied in between).
void BM_MakeAFontReadBeforeCurrent(benchmark::State& state) {
  use_shipped_fonts();
  const bool clear = state.range(0) != 0;
  FixedText<256> names[] = {FixedText<256>("SIMPLEX_UF"), FixedText<256>("GDT")};
  int32_t error = 0, font = 0;
  int turn = 0;
  for (auto _ : state) {
    if (clear) reset_text_state();
    font = 0;
    SYMLDF(names[turn], error, font);
    turn ^= 1;
    benchmark::DoNotOptimize(XJCMS1.char_count);
  }
  if (error != 0) state.SkipWithError("the font did not load");
  state.SetLabel(clear ? "after a drawing clear" : "font after font");
}
BENCHMARK(BM_MakeAFontReadBeforeCurrent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AskForTheLoadedFont(benchmark::State& state) {
  use_shipped_fonts();
  FixedText<256> name("SIMPLEX_UF");
  int32_t error = 0, font = 0;
  SYMLDF(name, error, font);
  for (auto _ : state) {
    SYMLDF(name, error, font);
    benchmark::DoNotOptimize(font);
  }
  if (error != 0) state.SkipWithError("the font did not load");
}
BENCHMARK(BM_AskForTheLoadedFont);

}  // namespace
