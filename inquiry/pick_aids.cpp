// The pick aids' markers and the checks that the drawing holds something of
// a kind.
#include "inquiry/pick_aids.h"

#include <cmath>
#include <string_view>

#include "database/counters.h"
#include "database/curve_create.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "display/curves.h"
#include "display/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/fixed_text.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/text_entities.h"
#include "views/upcalls.h"

namespace {

// Draws markers at symbols, curve vertices and plane centres, and tells whether the drawing holds
// symbols of given kinds. The drawing routines walk the entity numbers up to the highest, skip
// what is inactive, and draw between setting the inverting line mode and putting the normal one
// back. Symbols are loaded into the shared XJTEXT buffer by shown_symbol, and the kind and layer
// checks then read that buffer, so loading has to come first. Drawing the same markers twice over
// an unchanged picture removes them.
constexpr int32_t kTexts = 1, kReferences = 2, kOtherSymbols = 4, kPdfPages = 8;
// The size code of the marker box: a square of four pixels about the point.
constexpr int32_t kMarkerBox = -2;
// Below this an extent or a curve entry is unset or a separator.
const double kNoExtentsBelow = static_cast<double>(-1e13f);
const double kSeparatorBelow = static_cast<double>(-1e18f);
// The modes narrow only block references whose flags word is not zero; other symbols are marked
// alike in each mode.
constexpr int32_t kMarkupTextMode = 1, kQaSymbolMode = 3;
constexpr std::string_view kMarkupTextBlock = "_V_W_T", kQaSymbolBlock = "QASYM";
constexpr int32_t kNoneOfThem = 3343, kNoImages = 3344, kNoTexts = 3345, kNoBlocks = 3346;

// Solid one-pixel lines in the inverting mode, colour 0.
void marker_lines() {
  int32_t solid = 0, width = 1, colour = 0, inverting = 2;
  LINSTY(solid);
  GLINWD(width);
  STLNCL(colour);
  LINMOD(inverting);
}

void begin_markers() {
  int32_t view = 1;
  SELVP(view);
  marker_lines();
}

// Without this, later drawing would go on inverting the picture. Line style and width stay as
// marker_lines set them.
void end_markers() {
  int32_t normal = 0, own_pens = -1;
  LINMOD(normal);
  STLNCL(own_pens);
}

// The kind bit of the symbol in the buffer.
int32_t kind_bit() {
  // The first test that holds decides, so a symbol has exactly one bit.
  if (IS_TEXT() == 1) return kTexts;
  if (IS_REFSYM() == 1) return kReferences;
  if (IS_PDF() == 1) return kPdfPages;
  return kOtherSymbols;
}

// Loads symbol s: true when it is active and its layer is on.
bool shown_symbol(int32_t s) {
  int32_t n = s;
  GSTSTR(n);
  return XJTEXT.rec.word(symbol_word::kCode) > 0 && !G_LAYER_OFF(XJTEXT.rec.word(symbol_word::kLayer));
}

bool on_current_page(int32_t s) {
  int32_t n = s, kind = kSymbol;
  return G_MU_ON_CURRENT_PAGE(n, kind);
}

bool block_name_begins(std::string_view prefix) {
  FixedText<256> name;
  int32_t len = 0;
  GET_BLOCK_NAME(name.ref(), len);
  // A negative length is read as an empty name. A name shorter than the prefix compares unequal,
  // so "door" fails against "_V_W_T".
  return name.ref().prefix(std::max(len, 0)).substr(0, prefix.size()) == prefix;
}

// Whether the loaded symbol s of an eligible kind gets a marker.
bool marked(int32_t s, int32_t kinds, int32_t mode) {
  const int32_t bit = kind_bit();
  // A PDF page goes by the bit of the other symbols here: kinds 4 marks it and kinds 8 alone does
  // not. IHAS_SYMS keeps the two bits apart.
  if ((kinds & (bit == kPdfPages ? kOtherSymbols : bit)) == 0) return false;
  if (bit == kTexts) {
    int32_t word = XJTEXT.rec.word(symbol_word::kLayer);
    // Only a text on the mark-up layer has to belong to the current page.
    return IGETLAY(word) != IDX_MU_LAYER() || on_current_page(s);
  }
  if (bit == kReferences && XJTEXT.rec.word(symbol_word::kFlags) != 0) {
    if (!on_current_page(s)) return false;
    int32_t n = s;
    // Loaded again because the block name is asked for without a symbol number, and the page check
    // may have used the buffer.
    GSTSTR(n);
    if (mode == kMarkupTextMode) return block_name_begins(kMarkupTextBlock);
    if (mode == kQaSymbolMode) return block_name_begins(kQaSymbolBlock);
  }
  return true;
}

// The square of four pixels about the point's view pixel and its diagonals,
// when the pixel lies in the view.
void mark_symbol_at(double x, double y, double z) {
  double px = 0.0, py = 0.0;
  ZCNXY3(x, y, z, px, py);
  // Both edges count as inside. Written as a negation, the test also turns away a position that is
  // not a number.
  if (!(px >= 0.0 && px <= XJGWID.IWIDTH && py >= 0.0 && py <= XJGWID.IHEIGHT)) return;
  const int32_t ix = static_cast<int32_t>(std::lround(px)), iy = static_cast<int32_t>(std::lround(py));
  // For pixel (30, 20) the square runs from (26, 16) to (34, 24), and the diagonals from (33, 17)
  // to (26, 24) and from (27, 17) to (34, 24).
  int32_t x1 = ix - 4, y1 = iy - 4, x2 = ix + 4, y2 = iy + 4;
  draw_rect(x1, y1, x2, y2);
  int32_t a1 = ix + 3, b1 = iy - 3, a2 = ix - 4, b2 = iy + 4;
  draw_line(a1, b1, a2, b2);
  int32_t c1 = ix - 3, d1 = iy - 3, c2 = ix + 4, d2 = iy + 4;
  draw_line(c1, d1, c2, d2);
}

void mark_box_at(double x, double y, double z) {
  int32_t size = kMarkerBox;
  DRAWPT_BOX(x, y, z, size);
}

}  // namespace

void DWSYRF(int32_t& kinds, int32_t& mode, int32_t& count) {
  count = 0;
  begin_markers();
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
    if (!shown_symbol(s) || !marked(s, kinds, mode)) continue;
    int32_t n = s;
    double x = 0.0, y = 0.0, z = 0.0;
    SYMREF(n, x, y, z);
    mark_symbol_at(x, y, z);
  }
  // Flushed before end_markers, so that lines still pending are drawn in the inverting mode.
  flush_polyline();
  end_markers();
}

void DWCUP1(int32_t& curve) {
  int32_t c = curve;
  if (G_CU_INACT(c)) return;
  VTCUV(c);
  int32_t count = 0, type = 0;
  CURPUP(c, count, type);
  int32_t chosen[6] = {};
  int32_t marks = std::min(count, 6);
  if (count > 6) {
    // CURVE6 fills in the entry numbers, counted from 1, that stand for a longer curve; a curve of
    // up to six entries uses each of them.
    CURVE6(count, chosen);
  } else {
    for (int32_t i = 0; i < marks; ++i) chosen[i] = i + 1;
  }
  marker_lines();
  for (int32_t i = 0; i < marks; ++i) {
    if (chosen[i] < 1 || chosen[i] > kCurveEntries) continue;
    const CurveEntry& e = XJTMP2.entry(chosen[i]);
    // A separator still takes one of the six places, so such a curve can get fewer markers.
    if (e.x <= kSeparatorBelow) continue;
    double x = e.x, y = e.y, z = e.z;
    CUVGLO(x, y, z);
    mark_box_at(x, y, z);
  }
  end_markers();
}

void DWCUPT() {
  for (int32_t c = 1; c <= XJCONT.highest[kCurve - 1]; ++c) {
    int32_t n = c;
    DWCUP1(n);
  }
}

void DWPLRF() {
  begin_markers();
  for (int32_t p = 1; p <= XJCONT.highest[kPlane - 1]; ++p) {
    int32_t n = p;
    if (G_PL_INACT(n)) continue;
    GSTPLA(n);
    double ext[6];
    // A double fills two words, so extent i starts 2 * i words after the first. They come in pairs
    // for x, y and z, and the marker goes to the middle of each pair.
    for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
    if (ext[0] < kNoExtentsBelow) continue;
    mark_box_at((ext[0] + ext[1]) / 2.0, (ext[2] + ext[3]) / 2.0, (ext[4] + ext[5]) / 2.0);
  }
  end_markers();
  // Switches the flag between 0 and 1, in step with markers that the next call takes away.
  pick_aid_state.surface_markers_shown = 1 - pick_aid_state.surface_markers_shown;
}

int32_t IHAS_SYMS(int32_t& kinds, int32_t& imsg) {
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s)
    if (shown_symbol(s) && (kinds & kind_bit()) != 0) return 1;
  if (imsg == 1) DISP_NO_SYMS_MSG(kinds);
  return 0;
}

int32_t IHAS_TEXT(int32_t& imsg) {
  int32_t kinds = kTexts;
  return IHAS_SYMS(kinds, imsg);
}

int32_t IHAS_REFSYMS(int32_t& message) {
  int32_t kinds = kReferences;
  return IHAS_SYMS(kinds, message);
}

void DISP_NO_SYMS_MSG(int32_t& kinds) {
  if (IQ_FLAG_READING_DXF() != 0) return;
  // Texts and blocks have their own message only when asked for alone. Kinds 3 matches no case and
  // keeps the general message, while 15 contains the image bit and gets that one.
  int32_t id = kNoneOfThem;
  if (kinds == kTexts)
    id = kNoTexts;
  else if (kinds == kReferences)
    id = kNoBlocks;
  else if ((kinds & (kOtherSymbols | kPdfPages)) != 0)
    id = kNoImages;
  int32_t count = 1, unless_quiet = 1;
  C_MSG(count, id, unless_quiet);
}
