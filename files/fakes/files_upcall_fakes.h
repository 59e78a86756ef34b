#pragma once
// What the fakes of the native files' upcalls answer and saw; each fake file
// defines its own part, as tests of upper folders link only some of them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ImportFakesForFiles {
  int32_t layer_mode = 0;
  std::vector<std::string> extent_calls;  // "circle cx cy r", "arc ...", "ellipse x y"
  int32_t view_count = 0;
  double views[128][10] = {};
  std::string view_names[128];
  std::vector<std::pair<int32_t, int32_t>> hyperlinks, hyperlink_copies;
};
extern ImportFakesForFiles g_import_fakes_for_files;   // import_fakes.cpp
extern int32_t g_markup_text_extraction;               // markup_fakes.cpp
struct MarkupFakesForFiles {
  double edit_height = 0.0;
  int32_t edit_code_half = 0;
  int32_t edit_sources = 0;
  int32_t qa_next = 1, qa_increment = 1;
  std::string qa_prefix, qa_last_text;
  int32_t special_keys[4] = {};
  int32_t tag_keys[100] = {};
  char tag_names[100][32] = {};
  char tag_values[100][256] = {};
  int32_t user_tags = 0;  // the user-tag count
  int32_t user_tag_calls = 0;
};
extern MarkupFakesForFiles g_markup_fakes_for_files;   // markup_fakes.cpp
extern int32_t g_showing_layout;                        // documents_fakes.cpp
struct ViewsFakesForFiles {
  double scale = 1.0;
  double header[31] = {};  // the current view as the view header holds it
  int32_t levels = 0;      // views pushed onto the history
  std::vector<std::string> calls;
};
extern ViewsFakesForFiles g_views_fakes_for_files;     // views_fakes.cpp
struct InquiryFakesForFiles {
  int32_t own = 0;
  double dimlfac = 1.0;
  double scale = 1.0;
  int32_t settings[6] = {};  // UseDIMLFAC, AppendUnitsLabel, system, length, area units, precision
  int32_t set_calls = 0;
};
extern InquiryFakesForFiles g_inquiry_fakes_for_files; // inquiry_fakes.cpp
