#pragma once
// Builders of symbols that carry a file or block name rather than a text:
// block references, raster images and PDF pages, and the two updates of the
// drawing's base PDF-page symbol. Each leaves the new record stored and
// loaded in XJTEXT.
#include <cstdint>

#include "runtime/fixed_text.h"

// A block reference: allocates n; name is the block name; insertion point
// x, y, z; scales s1, s2, s3; rotation angles a1, a2, a3 (degrees, local
// frame taken into account). At the symbol limit nothing is built: n = 0
// and an error is shown.
void XJSS3(int32_t& n, TextRef name, double& x, double& y, double& z, double& s2, double& s1, double& s3,
           double& a1, double& a2, double& a3, int32_t& flags, int32_t& flags2);
// A raster image in the symbol current in XJTEXT (allocated and prepared by
// the caller); n = that symbol. angle in radians.
void XJSS4(int32_t& n, TextRef name, double& x, double& y, double& width, double& height, double& pixel_width,
           double& pixel_height, double& angle, int32_t& image_value, int32_t& image_flags, int32_t& clip_curve,
           int32_t& current_page, int32_t& page_count);
// A PDF page in the symbol current in XJTEXT; n = that symbol.
void XJSS5(int32_t& n, TextRef name, double& x, double& y, double& width, double& height, int32_t& current_page,
           int32_t& page_count, int32_t& value);
// The base PDF-page symbol shows page (its page count kept), and the shown
// document's page count and page follow it.
void UPDATE_CUR_PDF_PAGE(int32_t& page);
// The base PDF-page symbol's extents become width x height from the origin;
// the range box is switched off.
void UPDATE_PDF_PAGE_SIZE(double& width, double& height);
