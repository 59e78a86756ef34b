#pragma once
// Raster images (symbol code 994) and PDF pages (995) as drawing content:
// creating their symbols, drawing them under the vector entities, finding
// the drawing's PDF page, and releasing the images held for them. The walkers
// DRAW_PDFS and DRAW_BITMAPS are declared with the redraw's passes
// (redraw.h), DRAW_BITMAP with the symbol drawers (symbols.h).
#include <cstdint>

#include "database/entity_records.h"
#include "runtime/fixed_text.h"

// Flags of the raster and PDF symbols.
struct RasterSymbolState {
  int32_t has_bitmaps = 0;  // a raster symbol was created since the database clear
  int32_t pdf_document = 0;  // a PDF page symbol was created (the document is a PDF)
  int32_t zoom_1to1 = 0;     // the 1:1 zoom of images is in force
  int32_t bitmap_drawn = 0;  // set by every DRAW_BITMAP (the reference drawer reads it)
};
extern RasterSymbolState raster_symbol_state;

// The entity the import created last (number and kind); the raster creator
// links a clipped image to it (the clip curve made just before the image) and
// records itself there.
struct LastImportedEntity {
  int32_t number = 0, kind = 0;
};
extern LastImportedEntity last_imported_entity;

// The raster symbol in the current symbol (allocated and made current by the
// caller); the file path in string slot 1. Flags: bit 0 width and height as
// given (else scaled by the display scale), bit 1 fit the view to the
// extents, bit 2 leave the view alone (else the 1:1 zoom of images). angle in
// radians; imgflags the symbol's image flags (bit 0: clipped to the entity
// imported last). xdata is not read here.
void STORE_BITMAP(double& x, double& y, double& width, double& height, int32_t& pixel_width, int32_t& pixel_height,
                  int32_t& slot, int32_t& flags, int32_t& image_flags, double& angle, int32_t& page, int32_t& pages,
                  int32_t& xdata);
// The extents of raster symbol r placed by its own axes (image flag
// kOwnAxes): the bounds of its box x, y, w, h turned by its rotation about
// the corner (and mirrored as flags say).
void set_own_axes_image_extents(SymbolRecord& r, double x, double y, double w, double h, int32_t flags);
// The PDF-page symbol in the current symbol; the path in string slot 1.
void STORE_PDF(double& x, double& y, double& width, double& height, int32_t& page, int32_t& pages);

// Draws PDF-page symbol n at its place (through the PDF services).
void DRAW_PDF(int32_t& n);

// Path of the file of symbol n completed to a full path: ierr 1 (and message
// 1158) when it cannot be found, else 0 or the negative place code of the
// file search.
void GET_BITMAP_PATHNAME(int32_t& n, TextRef path, int32_t& ierr);

int32_t INQ_HAS_BITMAPS();
int32_t INQ_HAS_PDFS();
int32_t INQ_ZOOM_1TO1();
// Width and height of the box of symbol n.
void GET_BASE_PDF_SIZE(int32_t& n, double& width, double& height);
// The string of a symbol given by its text-store page and packed reference
// into the string work area; len its length.
void UNPACK_SYMSTR0(int32_t& page, int32_t& ref, int32_t& len);

// The raster symbols of first..last forget their images (the caller frees
// the image table): image flags keep only bits 0 and 8, the slot becomes 0.
void CLEAR_BITMAP_HANDLES(int32_t& first, int32_t& last);
