#pragma once
// The printer units of PDF output for a raster or PDF document: fine enough
// for the document's own pixels, no finer, so that the PDF stays small.
#include <cstdint>

// The resolution (dots per inch) to print the item at, or 0 to keep dpi.
// max_dpi is the finest resolution wanted for such items. A PDF document
// prints at the larger of max_dpi and 300; a raster image of image_w by
// image_h pixels smaller than the usable page (page_w by page_h printer
// pixels at dpi) in both directions prints at the resolution that keeps one
// image pixel per printer pixel along its fitting side, at least max_dpi.
// Nothing changes while dpi is not above max_dpi.
int32_t pdf_item_resolution(int32_t dpi, int32_t max_dpi, bool pdf_document, int32_t image_w, int32_t image_h,
                            int32_t page_w, int32_t page_h);
