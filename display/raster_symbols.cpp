// Raster images and PDF pages as symbols of the drawing: their creators, the
// walkers and drawers of the redraw (PDF pages first, raster images next,
// both under the vector entities), the drawing's base PDF page, and the
// release of the images that raster symbols hold.
#include "display/raster_symbols.h"

#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "graphics/device_entries.h"
#include "display/image_table.h"
#include "display/raster_images.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "display/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_pipeline.h"
#include "text/upcalls.h"

RasterSymbolState raster_symbol_state;
LastImportedEntity last_imported_entity;

namespace {

using namespace symbol_word;

int32_t first_symbol() { return XJCONT.block_start[kSymbol - 1] > 0 ? XJCONT.block_start[kSymbol - 1] : 1; }
int32_t highest_symbol() { return XJCONT.highest[kSymbol - 1]; }

int32_t code_of(const SymbolRecord& r) { return r.word(kCode); }

// A pixel size kept as a real: 0 (unknown) when a damaged record holds no
// number or one beyond any image.
int32_t pixel_count(double v) { return v >= 0.0 && v <= 2147483647.0 ? static_cast<int32_t>(v) : 0; }
bool active_image(const SymbolRecord& r) { return code_of(r) == kCodeImage; }
bool active_pdf(const SymbolRecord& r) { return code_of(r) == kCodePdfPage; }

double* extents_of(SymbolRecord& r, double* out) {
  for (int32_t i = 0; i < 6; ++i) out[i] = r.dbl(kExtents + 2 * i);
  return out;
}

// Symbol n is current and lies at least partly in the clip window.
bool load_and_test_visible(int32_t& n) {
  GSTSTR(n);
  double extents[6];
  int32_t inside = 0;
  GCHEC3(extents_of(XJTEXT.rec, extents), inside);
  return inside != 0;
}

void poll_before_first(int32_t first, int32_t last, int32_t& stop) {
  stop = 0;
  if (first <= last) SAMXXX(stop);
}

// The page shown (bits 16-31 of the page word).
int32_t shown_page(SymbolRecord& r) {
  int32_t page = 0;
  JGET_LOW(r.word(kKindWord), page);
  return page;
}

// Symbol n's extents from its own-axes box.
void set_turned_image_extents(int32_t n, double x, double y, double w, double h, int32_t flags) {
  GSTSTR(n);
  set_own_axes_image_extents(XJTEXT.rec, x, y, w, h, flags);
  PSTSTR(n);
}

// The base raster symbol of a raster document: its first active raster image.
int32_t base_raster_symbol() {
  if (INQ_HAS_BASE_BITMAP() == 0) return 0;
  for (int32_t i = first_symbol(); i <= highest_symbol(); ++i) {
    int32_t n = i;
    GSTSTR(n);
    if (active_image(XJTEXT.rec)) return i;
  }
  return 0;
}

// The full path of symbol n's file into path and string slot 1; false (and
// nothing in the slot) when the file cannot be found.
bool path_to_slot_1(int32_t& n, FixedText<256>& path) {
  int32_t ierr = 0;
  GET_BITMAP_PATHNAME(n, path, ierr);
  if (ierr > 0) return false;
  int32_t one = 1;
  ASSIGN_C_STRING(one, path);
  return true;
}

}  // namespace

void set_own_axes_image_extents(SymbolRecord& r, double x, double y, double w, double h, int32_t flags) {
  double c = 1.0, s = 0.0;
  GCOSSI(r.word(kRotation), c, s);
  const double up = (flags & image_flag::kMirrored) != 0 ? -1.0 : 1.0;
  const double xs[4] = {x, x + w * c, x + w * c - up * h * s, x - up * h * s};
  const double ys[4] = {y, y + w * s, y + w * s + up * h * c, y + up * h * c};
  const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
  const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  const double extents[6] = {x1, x0, y1, y0, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(kExtents + 2 * i, extents[i]);
}

// ---- Creating ---------------------------------------------------------------------

void STORE_BITMAP(double& x, double& y, double& width, double& height, int32_t& pixel_width, int32_t& pixel_height,
                  int32_t& slot, int32_t& flags, int32_t& image_flags, double& angle, int32_t& page, int32_t& pages,
                  int32_t& xdata) {
  FixedText<256> path;
  int32_t one = 1, size = 256;
  RETRIEVE_C_STRING(one, path, size);
  raster_symbol_state.zoom_1to1 = 0;
  int32_t clip = (image_flags & image_flag::kClipped) != 0 ? last_imported_entity.number : 0;
  double w = width, h = height;
  if ((flags & 1) == 0) {
    const double units = std::fabs(display_scale_unit());
    const double scale = zoom_display_scale();
    if (units > 0.0) {
      w = width * scale / units;
      h = height * scale / units;
    }
  }
  double pw = pixel_width, ph = pixel_height;
  int32_t n = 0;
  XJSS4(n, path, x, y, w, h, pw, ph, angle, slot, image_flags, clip, page, pages);
  if (n == 0) return;
  if ((image_flags & image_flag::kOwnAxes) != 0) set_turned_image_extents(n, x, y, w, h, image_flags);
  if (pages >= 2) UPDATE_IMG_PAGES(pages);
  if ((flags & 4) == 0) {
    // The command line's "/zq=" start-up view asks for the drawing's first
    // view; otherwise a fit, or the image 1:1.
    constexpr int32_t kInitialView = 5;
    if (startup_zoom_import_mode(0) == kInitialView) {
      ZOOM_INITIAL_VIEW();
    } else if ((flags & 2) != 0) {
      int32_t fit = -1;
      XJZOOM(fit);
    } else {
      raster_symbol_state.zoom_1to1 = 1;
      VWSCALE1TO1();
    }
  }
  GSTSTR(n);
  raster_symbol_state.has_bitmaps = 1;
  last_imported_entity = {n, kSymbol};
  attach_symbol_extra_data(xdata, n);
}

void STORE_PDF(double& x, double& y, double& width, double& height, int32_t& page, int32_t& pages) {
  FixedText<256> path;
  int32_t one = 1, size = 256, rotation = 0, n = 0;
  RETRIEVE_C_STRING(one, path, size);
  XJSS5(n, path, x, y, width, height, page, pages, rotation);
  if (n == 0) return;
  if (pages >= 2) UPDATE_IMG_PAGES(pages);
  // The mark-ups learn the document's pages now, not at the first change of
  // page: the mark-up layer made on the first page then records the page of
  // every mark-up, and an edit file read with the document gets its pages.
  set_markup_document_pages(pages, page);
  GSTSTR(n);
  raster_symbol_state.pdf_document = 1;
  set_light_bg_palette();
  refresh_markup_pens();
}

// ---- Drawing -----------------------------------------------------------------------

namespace {

// Draws every active symbol of the code in first..last whose layer is on.
void walk_symbols(int32_t first, int32_t last, int32_t& stop, int32_t code, void (*drawer)(int32_t&)) {
  poll_before_first(first, last, stop);
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    GSTSTR(n);
    if (code_of(XJTEXT.rec) != code || G_LAYER_OFF(XJTEXT.rec.word(kLayer))) continue;
    drawer(n);
  }
}

}  // namespace

void DRAW_PDFS(int32_t& first, int32_t& last, int32_t& stop) { walk_symbols(first, last, stop, kCodePdfPage, DRAW_PDF); }

void DRAW_BITMAPS(int32_t& first, int32_t& last, int32_t& stop) {
  walk_symbols(first, last, stop, kCodeImage, DRAW_BITMAP);
}

void DRAW_PDF(int32_t& n) {
  if (image_drawing_suspended() != 0) return;
  if (!load_and_test_visible(n)) return;
  SymbolRecord& r = XJTEXT.rec;
  int32_t page = shown_page(r);
  FixedText<256> path;
  if (!path_to_slot_1(n, path)) return;
  double x = r.dbl(kInsertion), y = r.dbl(kInsertion + 2), z = 0.0, sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  int32_t ix = 0, iy = 0;
  ZCONXY(sx, sy, ix, iy);
  draw_pdf_page(page, ix, iy);
}

void DRAW_BITMAP(int32_t& n) {
  raster_symbol_state.bitmap_drawn = 1;
  if (image_drawing_suspended() != 0) return;
  if (drawing_to_image() == 2 && n == base_raster_symbol()) return;
  if (!load_and_test_visible(n)) return;
  SymbolRecord& r = XJTEXT.rec;
  int32_t page = shown_page(r);
  int32_t slot = r.word(kPoint1);
  double c = 1.0, s = 0.0;
  GCOSSI(r.word(kRotation), c, s);
  double angle = ANGLE_FROM_TRIG(c, s);
  double x = r.dbl(kInsertion), y = r.dbl(kInsertion + 2);
  double w = r.dbl(kSize1), h = r.dbl(kSize2);
  double x2 = x, y2 = y, w2 = w, h2 = h;
  const bool in_reference = IN_REFSYM() != 0;
  if (in_reference) {
    w *= REFDRAW.ref_scale;
    h *= REFDRAW.ref_scale;
  }
  int32_t level = r.word(kImageWord);
  if (level < 1 || level > 16) level = 1;
  int32_t pw = pixel_count(r.dbl(kPixelWidth)), ph = pixel_count(r.dbl(kPixelHeight));
  FixedText<256> path;
  if (!path_to_slot_1(n, path)) return;
  const bool was_loaded = slot != 0;
  if (drag_capture().count >= 0) {
    double sine = 0.0, cosine = 1.0, slant = 0.0;
    DRWBOX(x2, y2, w2, h2, sine, cosine, slant);
    PSTSTR(n);
    return;
  }
  double z = 0.0;
  SCRPTZ(x, y, z);
  int32_t old_flags = r.word(kImageFlags);
  int32_t flags = old_flags & (image_flag::kDrawBits | image_flag::kPlacementBits);
  int32_t clip = r.word(kClipCurve), viewport = 1;
  paint_raster_symbol(x, y, w, h, x2, y2, w2, h2, pw, ph, slot, flags, clip, viewport, angle, page);
  // The painter may have drawn through the database: reload the record.
  GSTSTR(n);
  SymbolRecord& after = XJTEXT.rec;
  after.word(kImageFlags) =
      (flags & image_flag::kDrawBits) | (old_flags & (image_flag::kFileBits | image_flag::kPlacementBits));
  after.word(kPoint1) = slot;
  if (in_reference) {
    free_image_handle(slot);
    after.word(kPoint1) = 0;
  } else if (slot == 0) {
    int32_t message = 1104, length = static_cast<int32_t>(path.str().size());
    CERR2(message, path, length);
  } else if (!was_loaded) {
    after.word(kImageWord) = level;
  }
  PSTSTR(n);
}

// ---- Queries -----------------------------------------------------------------------

void GET_BITMAP_PATHNAME(int32_t& n, TextRef path, int32_t& ierr) {
  GSTSTR(n);
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  path.assign(XJTMPC.stx.view().substr(0, static_cast<size_t>(len)));
  ierr = 1;
  MAKE_VOR_PATH_ALT(path, ierr);
  // Drawing files keep file names in upper case: the file is opened under
  // the name it has on disk.
  if (ierr <= 0) {
    const std::string real = find_real_case(path.trimmed());
    if (!real.empty() && real.size() <= static_cast<size_t>(path.size())) path.assign(real);
  }
}

int32_t INQ_HAS_BITMAPS() { return raster_symbol_state.has_bitmaps; }
int32_t INQ_HAS_PDFS() { return raster_symbol_state.pdf_document; }
int32_t IS_PDF_DOCUMENT() { return raster_symbol_state.pdf_document; }
int32_t INQ_ZOOM_1TO1() { return raster_symbol_state.zoom_1to1 == 1 ? 1 : 0; }

void GET_BASE_PDF(int32_t& n, int32_t& value, int32_t& orientation) {
  n = 0;
  if (raster_symbol_state.pdf_document == 0) return;
  for (int32_t i = first_symbol(); i <= highest_symbol(); ++i) {
    int32_t k = i;
    GSTSTR(k);
    if (!active_pdf(XJTEXT.rec)) continue;
    n = i;
    break;
  }
  if (n == 0) return;
  FixedText<256> path;
  if (!path_to_slot_1(n, path)) return;
  const SymbolRecord& r = XJTEXT.rec;
  value = r.word(kRotation);
  orientation = r.dbl(kSize1) <= r.dbl(kSize2) ? 1 : 2;
}

void GET_BASE_PDF_SIZE(int32_t& n, double& width, double& height) {
  GSTSTR(n);
  width = XJTEXT.rec.dbl(kSize1);
  height = XJTEXT.rec.dbl(kSize2);
}

// ---- Releasing ---------------------------------------------------------------------

void DESTROY_BITMAPS(int32_t& mode) {
  for (int32_t i = first_symbol(); i <= highest_symbol(); ++i) {
    int32_t n = i;
    GSTSTR(n);
    if (!active_image(XJTEXT.rec)) continue;
    int32_t slot = XJTEXT.rec.word(kPoint1);
    if (slot > 0) free_image_slot(slot - 1);
    XJTEXT.rec.word(kPoint1) = 0;
    PSTSTR(n);
    if (mode != 0) {
      int32_t erase = 1;
      XJDSY1(n, erase);
    }
    int32_t remove = 2;
    XJDSY1(n, remove);
  }
  if (mode != 0) {
    NEWPAG();
    int32_t redraw = 0;
    XJWAL_NO_REFRESH(redraw);
  }
  flush_drawing();
}

void CLEAR_BITMAP_HANDLES(int32_t& first, int32_t& last) {
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    GSTSTR(n);
    if (!active_image(XJTEXT.rec)) continue;
    XJTEXT.rec.word(kImageFlags) &= image_flag::kClipped | image_flag::kInverted | image_flag::kPlacementBits;
    XJTEXT.rec.word(kPoint1) = 0;
    PSTSTR(n);
  }
}

void clear_raster_images_flag() { raster_symbol_state.has_bitmaps = 0; }
