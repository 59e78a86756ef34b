// The size and resolution of raster image symbols: millimetres of the
// placement, pixels of the image.
#include "inquiry/image_facts.h"

#include <cmath>
#include <limits>

#include "database/entity_records.h"
#include "display/upcalls.h"

namespace {

// Rounded to the nearest whole number, halves away from zero; what does not
// fit a word (or is no number) gives 0.
int32_t round_to_word(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(std::lround(value));
}

// Pixels across per inch of the placed width; 0 for an image of no width.
int32_t dots_per_inch(const SymbolRecord& r) {
  const double width_in = r.dbl(symbol_word::kSize1) / kImageMillimetresPerInch;
  if (width_in == 0.0) return 0;
  return round_to_word(r.dbl(symbol_word::kPixelWidth) / width_in);
}

}  // namespace

int32_t INQ_IMAGE_DPI(int32_t& symbol) {
  int32_t n = symbol;
  GSTSTR(n);
  return dots_per_inch(XJTEXT.rec);
}

void GET_IMAGE_INFO(int32_t& dpi, int32_t& pixel_width, int32_t& pixel_height, double& width_in,
                    double& height_in) {
  const SymbolRecord& r = XJTEXT.rec;
  height_in = r.dbl(symbol_word::kSize2) / kImageMillimetresPerInch;
  width_in = r.dbl(symbol_word::kSize1) / kImageMillimetresPerInch;
  dpi = dots_per_inch(r);
  pixel_width = round_to_word(r.dbl(symbol_word::kPixelWidth));
  pixel_height = round_to_word(r.dbl(symbol_word::kPixelHeight));
}

void IMAGE_INFO(int32_t& n, double& x, double& y, double& width, double& height, int32_t& pixel_width,
                int32_t& pixel_height, int32_t& slot) {
  int32_t number = n;
  GSTSTR(number);
  const SymbolRecord& r = XJTEXT.rec;
  x = r.dbl(symbol_word::kInsertion);
  y = r.dbl(symbol_word::kInsertion + 2);
  width = r.dbl(symbol_word::kSize1);
  height = r.dbl(symbol_word::kSize2);
  pixel_width = round_to_word(r.dbl(symbol_word::kPixelWidth));
  pixel_height = round_to_word(r.dbl(symbol_word::kPixelHeight));
  slot = r.word(symbol_word::kCode) == kCodeImage ? r.word(symbol_word::kPoint1) : 0;
}
