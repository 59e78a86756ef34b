#pragma once
// Test stand-ins of the services above the text folder that the text layout
// and the character strokes call: settable answers, scripted crossings and a
// log of what was asked.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/upcalls.h"

struct FakeTextServices {
  int32_t explode = 0;
  double reference_scale = 1.0;
  int32_t use_ttf = 0;           // what IUSE_TTF answers
  int32_t actual_font = 0;       // what IACTUAL_IFONT answers (0: the font given)
  int32_t hard_ttf = 0;          // what IS_HARD_TTF_FONT answers
  double ttf_width = 0.0;        // what IGET_TTFWID measures
  double scale_unit = 1.0;
  double current_scale_unit = 1.0;  // drawing units per pixel of the view
  std::string field_value;       // CKDATI replaces a "$$:" text by it
  std::map<std::string, int32_t> unicode_codes;  // slot text -> unicode_char_code
  std::map<std::string, int32_t> shx_fonts;      // slot name -> shx_font_index (else -1)
  double shx_left = 0.0, shx_right = 0.0;        // margins stacked_text_offsets gives in a known font
  // INTSC0: the crossings (x, y pairs) it gives for the next segments, one
  // list per call; once they run out, none.
  std::vector<std::vector<double>> crossings;
  std::vector<int32_t> capacities;  // the capacity each INTSC0 call was given
  std::vector<std::string> asked;   // slot texts given to unicode_char_code
};

inline FakeTextServices& fake_text_services() {
  static FakeTextServices services;
  return services;
}
