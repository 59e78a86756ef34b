/*
 * Builds reference, image and PDF-page symbols and updates the page and size of the base PDF
 * symbol. Work is done in the shared record XJTEXT.rec: a symbol is made current, its words are
 * filled in, and PSTSTR(n) comes last to store them. XJSS3 allocates its own symbol, while XJSS4
 * and XJSS5 need the caller to have left one in XJTEXT.current. Another symbol loaded between
 * these steps would replace the unfinished record.
 */
#include "database/symbol_builders.h"

#include <cmath>
#include <string_view>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "runtime/engine_messages.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"

namespace {

using namespace symbol_word;

// The name, trimmed, becomes the symbol's string in the text store.
void store_symbol_string(TextRef name) {
  int32_t size = name.size(), len = 0;
  STRIP(name, size, len);
  // The name passes through the shared buffer XJTMPC.stx, so whatever text was there is lost.
  XJTMPC.stx.assign(name.prefix(len));
  PUTTEX1(len);
}

void set_current_line_words(SymbolRecord& r) {
  r.word(kLayer) = IPACK_LAYER_LINTYP();
  r.word(kPen) = IPACK_PEN_LINETH();
}

void put_current_layer(SymbolRecord& r) {
  int32_t layer = ITHLAYQ();
  // PUTLAY changes only the layer bits, so this must follow set_current_line_words, which writes
  // the whole word, line type included.
  PUTLAY(r.word(kLayer), layer);
}

void set_rotation(SymbolRecord& r, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  PCOSSI(r.word(kRotation), c, s);
}

void set_pages(SymbolRecord& r, int32_t page_count, int32_t current_page) {
  // The page count goes into the high half, where UPDATE_CUR_PDF_PAGE reads it back. Reference
  // symbols keep their flags in this same word.
  JPACK(r.word(kKindWord), page_count, current_page);
}

void set_extents(SymbolRecord& r, double xmax, double xmin, double ymax, double ymin) {
  const double e[6] = {xmax, xmin, ymax, ymin, 0.0, 0.0};
  // Each double takes two record words, hence the step of 2.
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(kExtents + 2 * i, e[i]);
}

// The symbol the caller allocated and prepared becomes the one worked on;
// 0 when no symbol was prepared.
int32_t take_current_symbol(const char* who) {
  int32_t n = XJTEXT.current;
  if (n < 1) {
    ctrace_printf("%s: no symbol prepared, nothing built\n", who);
    return 0;
  }
  // The prepared number is used up here, so a second build without a new preparation is refused
  // instead of writing over this symbol.
  XJTEXT.current = 0;
  GSTSTR(n);
  return n;
}

// Common layout of image and PDF-page symbols.
void place_page_symbol(SymbolRecord& r, int32_t code, double x, double y, double width, double height,
                       int32_t current_page, int32_t page_count) {
  r.word(kCode) = code;
  set_current_line_words(r);
  set_pages(r, page_count, current_page);
  r.word(kPoint2) = 0;
  r.set_dbl(kInsertion, x);
  r.set_dbl(kInsertion + 2, y);
  r.set_dbl(kInsertion + 4, 0.0);
  r.set_dbl(kSize1, width);
  r.set_dbl(kSize2, height);
  // Clears by position every word from kScale3 to kZero44, so a change in the order of the record
  // words changes what is wiped.
  for (int32_t w = kScale3; w <= kZero44; ++w) r.word(w) = 0;
  // An x of 10 and a width of 5 give xmax 15 and xmin 10.
  set_extents(r, x + width, x, y + height, y);
}

}  // namespace

void XJSS3(int32_t& n, TextRef name, double& x, double& y, double& z, double& s2, double& s1, double& s3,
           double& a1, double& a2, double& a3, int32_t& flags, int32_t& flags2) {
  int32_t ierr = 0;
  SYMINC(ierr, n);
  if (ierr != 0) {
    // Going on would overwrite the symbol whose number n still holds.
    constexpr std::string_view kLimitText = "Symbol limit reached, reference not added";
    FixedText<64> text(kLimitText);
    int32_t m = static_cast<int32_t>(kLimitText.size());
    XJERR(text, m);
    n = 0;
    return;
  }
  GSTSTR(n);
  CLEAR_SYM_VARS();
  SymbolRecord& r = XJTEXT.rec;
  r.word(kCode) = kCodeInsert;
  set_rotation(r, RADIAN(a1));
  set_current_line_words(r);
  r.word(kKindWord) = flags;
  r.set_dbl(kInsertion, x);
  r.set_dbl(kInsertion + 2, y);
  r.set_dbl(kInsertion + 4, z);
  r.set_dbl(kSize2, s2);
  r.set_dbl(kSize1, s1);
  r.set_dbl(kScale3, s3);
  int32_t mode = 1;
  // ANGGLO gets copies because it changes its arguments in place; the caller's angles stay as
  // given, and the rotation word above comes from the unconverted a1.
  double g1 = a1, g2 = a2, g3 = a3;
  ANGGLO(mode, g1, g2, g3);
  r.set_dbl(kAngles, g1);
  r.set_dbl(kAngles + 2, g2);
  r.set_dbl(kAngles + 4, g3);
  r.word(kZero44) = 0;
  r.word(kFlags) = flags2;
  store_symbol_string(name);
  put_current_layer(r);
  PSTSTR(n);
}

void XJSS4(int32_t& n, TextRef name, double& x, double& y, double& width, double& height, double& pixel_width,
           double& pixel_height, double& angle, int32_t& image_value, int32_t& image_flags, int32_t& clip_curve,
           int32_t& current_page, int32_t& page_count) {
  n = take_current_symbol("XJSS4");
  if (n == 0) return;
  SymbolRecord& r = XJTEXT.rec;
  place_page_symbol(r, kCodeImage, x, y, width, height, current_page, page_count);
  // The angle is taken as radians here, whereas XJSS3 passes its a1 through RADIAN first.
  set_rotation(r, angle);
  r.word(kPoint1) = image_value;
  r.word(kImageFlags) = image_flags;
  r.word(kClipCurve) = clip_curve;
  store_symbol_string(name);
  put_current_layer(r);
  r.set_dbl(kPixelWidth, pixel_width);
  r.set_dbl(kPixelHeight, pixel_height);
  PSTSTR(n);
}

void XJSS5(int32_t& n, TextRef name, double& x, double& y, double& width, double& height, int32_t& current_page,
           int32_t& page_count, int32_t& value) {
  n = take_current_symbol("XJSS5");
  if (n == 0) return;
  SymbolRecord& r = XJTEXT.rec;
  place_page_symbol(r, kCodePdfPage, x, y, width, height, current_page, page_count);
  // The rotation word of a PDF page holds the caller's value as it is, not a packed cosine and
  // sine.
  r.word(kRotation) = value;
  r.word(kPoint1) = 0;
  store_symbol_string(name);
  put_current_layer(r);
  r.set_dbl(kPixelWidth, width);
  r.set_dbl(kPixelHeight, height);
  PSTSTR(n);
}

void UPDATE_CUR_PDF_PAGE(int32_t& page) {
  int32_t n = 0, value = 0, orientation = 0;
  GET_BASE_PDF(n, value, orientation);
  if (n < 1) return;
  SymbolRecord& r = XJTEXT.rec;
  int32_t page_count = 0;
  // The count must be read before set_pages, which rewrites both halves of the word.
  JGET_HIGH(r.word(kKindWord), page_count);
  set_pages(r, page_count, page);
  set_markup_document_pages(page_count, page);
  PSTSTR(n);
}

void UPDATE_PDF_PAGE_SIZE(double& width, double& height) {
  int32_t n = 0, value = 0, orientation = 0;
  GET_BASE_PDF(n, value, orientation);
  if (n < 1) return;
  // The page's lower left corner is put at 0, 0, so a 600 by 800 page gets xmax 600 and ymax 800.
  // The size words kSize1 and kSize2 are not touched.
  set_extents(XJTEXT.rec, width, 0.0, height, 0.0);
  PSTSTR(n);
  XJCONT.range_box_on = 0;
}
