// The raster-image inquiries of the display and print code: which symbol is
// the base image of a raster document, its place and size, and its file.
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "display/raster_placement.h"
#include "display/raster_symbols.h"
#include "documents/document_kinds.h"
#include "geometry/half_words.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"

namespace {

int32_t kept_base_symbol = 0;

int32_t highest_symbol() { return XJCONT.highest[kSymbol - 1]; }

// Loads symbol n; true when it is an active raster image.
bool load_active_image(int32_t n) {
  GSTSTR(n);
  return XJTEXT.rec.word(symbol_word::kCode) == kCodeImage;
}

// 1 when symbol 1 is the drawing's only symbol and a raster image (shown or
// switched off).
int32_t only_symbol_is_image() {
  if (highest_symbol() != 1) return 0;
  int32_t first = 1;
  GSTSTR(first);
  const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  return code == kCodeImage || code == -kCodeImage ? 1 : 0;
}

// A raster document is its image; a drawing is its image alone only when it
// holds nothing else that is drawn (lines, curves, circles, planes; its
// points are not drawn): a drawing of one image and one line is a drawing.
bool nothing_but_the_image() {
  if (INQ_HAS_BASE_BITMAP() != 0) return true;
  for (const int32_t kind : {kLine, kCurve, kCircle, kPlane})
    if (XJCONT.count[kind - 1] > 0) return false;
  return true;
}

}  // namespace

// The image must also be the whole of the latest addition: a symbol that
// came in before it (a drawing read under it) makes it no single image.
int32_t IS_SINGLE_BITMAP() {
  return XJLAST.highest[kSymbol - 1] == 0 && nothing_but_the_image() ? only_symbol_is_image() : 0;
}

void INQ_IS_RASTER_DRAWING(int32_t& flag) { flag = only_symbol_is_image(); }

void GET_BASE_BITMAP(int32_t& symbol, int32_t& page) {
  symbol = 0;
  page = 0;
  if (INQ_HAS_BASE_BITMAP() != 0) {
    for (int32_t n = 1; n <= highest_symbol(); ++n) {
      if (!load_active_image(n)) continue;
      symbol = n;
      JGET_LOW(XJTEXT.rec.word(symbol_word::kKindWord), page);
      break;
    }
  }
  kept_base_symbol = symbol;
}

int32_t base_bitmap_symbol() { return kept_base_symbol; }

void GET_BASE_BITMAP_SIZE(double& x, double& y, double& width, double& height, int32_t& pixel_width,
                          int32_t& pixel_height, int32_t& dpi) {
  x = y = width = height = 0.0;
  pixel_width = pixel_height = dpi = 0;
  int32_t symbol = 0, page = 0;
  GET_BASE_BITMAP(symbol, page);
  if (symbol == 0) return;
  GSTSTR(symbol);
  read_raster_placement(XJTEXT.rec, x, y, width, height, pixel_width, pixel_height);
  // A zero width would divide by zero: such an image has no resolution.
  if (width > 0.0) dpi = static_cast<int32_t>(std::lround(pixel_width / (width / 25.4)));
}

void GET_BM_NAME_AND_HANDLE(int32_t& n, int32_t& handle) {
  int32_t symbol = n;
  GSTSTR(symbol);
  handle = XJTEXT.rec.word(symbol_word::kPoint1);
  FixedText<256> path;
  int32_t ierr = 0;
  GET_BITMAP_PATHNAME(n, path, ierr);
  if (ierr > 0) return;
  int32_t one = 1;
  ASSIGN_C_STRING(one, path);
  symbol = n;
  GSTSTR(symbol);
  XJTEXT.rec.word(symbol_word::kPoint1) = 0;
  PSTSTR(symbol);
}
