// The SHX metrics table and the measurements made with it.
#include "dwgread/shx_metrics.h"

#include "dwgread/staged_entities.h"
#include "text/upcalls.h"

namespace {

// Both ends count, so each font has 258 - 32 + 1 = 227 records, and 'A' (65) is at index 33.
constexpr int32_t kFirstCode = 32, kLastCode = 258, kShxFontCount = 14;

const ShxMetrics kShxMetricsTable[kShxFontCount][kLastCode - kFirstCode + 1] = {
#include "shx_metrics_table.inc"
};

}  // namespace

const ShxMetrics* shx_metrics(int32_t font, int32_t code) {
  if (font < 0 || font >= kShxFontCount || code < kFirstCode || code > kLastCode) return nullptr;
  return &kShxMetricsTable[font][code - kFirstCode];
}

double shx_left_bearing(int32_t c, int32_t font, double height) {
  const ShxMetrics* m = shx_metrics(font, c);
  return m == nullptr ? 0.0 : m->left_bearing * height;
}

double shx_right_gap(int32_t c, int32_t font, double height) {
  // The mask turns a signed -55 into 201 and finds its record, whereas shx_left_bearing takes the
  // code unmasked and gives 0 for it.
  const ShxMetrics* m = shx_metrics(font, c & 0xFF);
  if (font < 0 || m == nullptr) return 0.2 * height;
  return (double(m->advance) - m->glyph_width - m->left_bearing) * height;
}

double shx_text_width(std::string_view text, int32_t font, double height) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || font < 0 || font >= kShxFontCount) return 0.0;
  double width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, characters above 127 could be negative and find no record, which would
    // make the whole width 0.
    const ShxMetrics* m = shx_metrics(font, uint8_t(text[i]));
    if (m == nullptr) return 0.0;
    width += i + 1 < text.size() ? m->advance : m->glyph_width;
  }
  return width * height * staged_text.width_factor;
}

void trim_trailing_blanks(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// Only left and right are written. Height 2 and factor 1.5 scale the metrics by 3, so a control
// code gives left 0 and right 0.2 * 3 = 0.6.
void stacked_text_offsets(int32_t& font, int32_t& code, double& height, double& factor, double& left,
                          double& right) {
  left = shx_left_bearing(code, font, height) * factor;
  right = shx_right_gap(code, font, height) * factor;
}
