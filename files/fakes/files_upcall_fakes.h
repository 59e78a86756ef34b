#pragma once
// What the fakes of the native files' upcalls answer and saw; each fake file
// defines its own part, as tests of upper folders link only some of them.
#include <cstdint>
#include <string>
#include <vector>

struct ImportFakesForFiles {
  int32_t layer_mode = 0;
  std::vector<std::string> extent_calls;  // "circle cx cy r", "arc ...", "ellipse x y"
};
extern ImportFakesForFiles g_import_fakes_for_files;   // import_fakes.cpp
extern int32_t g_markup_text_extraction;               // markup_fakes.cpp
struct MarkupFakesForFiles {
  double edit_height = 0.0;
  int32_t edit_code_half = 0;
  int32_t edit_sources = 0;
};
extern MarkupFakesForFiles g_markup_fakes_for_files;   // markup_fakes.cpp
extern int32_t g_showing_layout;                        // documents_fakes.cpp
