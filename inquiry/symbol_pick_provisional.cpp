// PROVISIONAL: inquiry/ stand-in: the symbol pick and the symbol inquiries replace it.
// The least the image fill needs: the symbol of the kinds asked for whose box
// holds the point (raster images and PDF pages; texts and block references
// by their insertion point within four pixels), the nearest insertion point
// winning; and a raster symbol's placement, pixel size and image slot.
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/raster_placement.h"
#include "display/upcalls.h"
#include "runtime/pixel_size.h"

namespace {

constexpr int32_t kTexts = 1, kReferences = 2, kImages = 4, kPdfPages = 8;

int32_t kind_of(int32_t code) {
  if (code == kCodeImage) return kImages;
  if (code == kCodePdfPage) return kPdfPages;
  if (code == kCodeInsert) return kReferences;
  return kTexts;
}

}  // namespace

void SYMSL1(int32_t& symbol, double& x, double& y, double&, int32_t& kinds, int32_t&, int32_t&, int32_t& cancel) {
  symbol = 0;
  cancel = 0;
  double px = 1.0, py = 1.0;
  GET_PIXEL_SIZE(px, py);
  double best = -1.0;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t number = n;
    GSTSTR(number);
    const SymbolRecord& r = XJTEXT.rec;
    const int32_t code = r.word(symbol_word::kCode);
    if (code <= 0 || (kinds & kind_of(code)) == 0) continue;
    int32_t attr = r.word(symbol_word::kLayer);
    int32_t layer = IGETLAY(attr);
    if (INQ_LAYER_ON(layer) != 1) continue;
    const double ix = r.dbl(symbol_word::kInsertion), iy = r.dbl(symbol_word::kInsertion + 2);
    const double distance = std::hypot(x - ix, y - iy);
    bool hit = distance <= 4.0 * std::max(std::fabs(px), std::fabs(py));
    if (code == kCodeImage || code == kCodePdfPage) {
      const double w = r.dbl(symbol_word::kSize1), h = r.dbl(symbol_word::kSize2);
      hit = hit || (x >= std::min(ix, ix + w) && x <= std::max(ix, ix + w) && y >= std::min(iy, iy + h) &&
                    y <= std::max(iy, iy + h));
    }
    if (hit && (best < 0.0 || distance < best)) {
      best = distance;
      symbol = n;
    }
  }
}

void IMAGE_INFO(int32_t& n, double& x, double& y, double& width, double& height, int32_t& pixel_width,
                int32_t& pixel_height, int32_t& slot) {
  int32_t number = n;
  GSTSTR(number);
  const SymbolRecord& r = XJTEXT.rec;
  read_raster_placement(r, x, y, width, height, pixel_width, pixel_height);
  slot = r.word(symbol_word::kCode) == kCodeImage ? r.word(symbol_word::kPoint1) : 0;
}
