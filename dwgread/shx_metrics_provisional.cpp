// PROVISIONAL: dwgread/ stand-in: the SHX metrics table replaces it.
// Until the table exists every character of a known font advances by one
// height, its strokes 0.8 heights wide after a left bearing of 0.1 heights;
// the trimming of trailing blanks goes with the table.
#include <cstddef>
#include <string>

#include "dwgread/shx_metrics.h"
#include "dwgread/staged_entities.h"

namespace {
constexpr double kAdvance = 1.0, kGlyph = 0.8, kBearing = 0.1;
}  // namespace

void trim_trailing_blanks(std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
}

double shx_text_width(std::string_view text, int32_t font, double height) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || font < 0 || font > 13) return 0.0;
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32) return 0.0;
  const double units = kAdvance * double(text.size() - 1) + kGlyph;
  return units * height * staged_text.width_factor;
}

double shx_left_bearing(int32_t character, int32_t font, double height) {
  return font < 0 || character < 32 || character > 258 ? 0.0 : kBearing * height;
}

double shx_right_gap(int32_t character, int32_t font, double height) {
  if (font < 0 || (character & 0xFF) < 32) return 0.2 * height;
  return (kAdvance - kGlyph - kBearing) * height;
}
