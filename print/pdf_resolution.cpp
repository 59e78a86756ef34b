/*
 * Picks a lower resolution for PDF output when the document has no use for the printer's own.
 */
#include "print/pdf_resolution.h"

#include <algorithm>
#include <cmath>

int32_t pdf_item_resolution(int32_t dpi, int32_t max_dpi, bool pdf_document, int32_t image_w, int32_t image_h,
                            int32_t page_w, int32_t page_h) {
  if (dpi <= max_dpi) return 0;
  if (pdf_document) return std::max<int32_t>(max_dpi, 300);
  if (image_w < 1 || image_h < 1 || page_w < 1 || page_h < 1) return 0;
  if (image_w >= page_w || image_h >= page_h) return 0;
  // The image fills the page along the side where it is relatively larger.
  const bool across = double(image_w) / page_w > double(image_h) / page_h;
  // For 1000 x 800 pixels on 4500 x 6000 at 600 dpi the width decides: 4500 / 600 = 7.5 inches,
  // and 1000 / 7.5 rounds to 133.
  const double inches = double(across ? page_w : page_h) / dpi;
  const auto fitted = static_cast<int32_t>(std::lround((across ? image_w : image_h) / inches));
  const int32_t wanted = std::max(fitted, max_dpi);
  // Rounding can lead back to dpi: 4499 of 4500 pixels at 600 gives 600.
  return wanted == dpi ? 0 : wanted;
}
