/*
 * Builds symbol records from the text the reader has staged and measures strings for its
 * multi-line layout. DXFIN_SYMBOL does the building: it claims a number, selects the font, fills
 * the shared buffer XJTEXT.rec, links points or a block reference, stores the record and adds its
 * box. DXFIN_MTEXT and DXFIN_TOLERANCE_TEXT set the text state and then go through it. The buffer,
 * the work string XJTMPC.stx and import_fonts.current carry data between the steps, so the font is
 * looked up before a record is filled and a string is fetched before it is measured.
 */
#include "import/texts.h"

#include <algorithm>
#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/point_transforms.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/font_list.h"
#include "import/line_weights.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"
#include "text/font_loader.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

namespace {

// Flags of the staged text (dxfin_get_text).
constexpr int32_t kFlagExtraData = 1;
constexpr int32_t kFlagMirrored = 2;
constexpr int32_t kFlagAttributeOfReference = 8;
constexpr int32_t kFlagAttributeWithoutSecondPoint = 16;

constexpr double kNoHeight = 1e-20;
// z values beyond this (the single-precision 9.9e12) are no real heights.
const double kLargestZ = double(9.9e12f);
constexpr int32_t kNoSecondPoint = -9999;

// 1 while GET_STR_WIDTH measures: the TrueType mode then takes the import's
// current font.
int32_t measuring = 0;

// The staged text item as dxfin_get_text gives it.
struct StagedTextValues {
  double point[3] = {0, 0, 0};
  int32_t justify = 0;
  double angles[3] = {0, 0, 0};
  double tan_oblique = 0, height = 0, width_factor = 1.0;
  int32_t layer = 0, linetype = 0, weight = 0, pen = 0, status = 0, flags = 0;
  // Point numbers, 0 when the text has no such point.
  int32_t first_point = 0, second_point = 0;
};

StagedTextValues take_staged_text() {
  StagedTextValues v;
  dxfin_get_text(v.point, v.justify, v.angles, v.tan_oblique, v.height, v.width_factor, v.layer, v.linetype,
                 v.weight, v.pen, v.status, v.flags, v.first_point, v.second_point);
  return v;
}

// The text state for a text of these values, turned by (cosine, sine).
void set_text_state(const StagedTextValues& v, int32_t justify, double cosine, double sine) {
  int32_t font = import_fonts.current;
  double height = v.height, width_factor = v.width_factor, obliquing = v.tan_oblique;
  SYMSET(font, justify, cosine, sine, height, width_factor, obliquing);
}

// Fills the symbol record in the buffer from the staged values.
void fill_text_record(StagedTextValues& v, int32_t length) {
  SymbolRecord& r = XJTEXT.rec;
  dxfin_put_text_corner(v.point);
  int32_t thickness = ISET_LINETH(v.weight);
  r.set_dbl(symbol_word::kSize1, v.height);
  r.set_dbl(symbol_word::kInsertion, v.point[0]);
  r.set_dbl(symbol_word::kInsertion + 2, v.point[1]);
  r.set_dbl(symbol_word::kInsertion + 4, std::fabs(v.point[2]) > kLargestZ ? 0.0 : v.point[2]);
  // A factor near 0 would leave the text no width, so 0.00005 becomes 1 while 0.75 stays.
  r.set_dbl(symbol_word::kSize2, std::fabs(v.width_factor) < 0.0001 ? 1.0 : v.width_factor);
  // The text's frame: the staged plane angles in world axes; a text in a
  // plane parallel to the drawing keeps only its rotation word.
  int32_t world = 1;
  ANGGLO(world, v.angles[0], v.angles[1], v.angles[2]);
  // Must come before the angles are stored: a turn about z alone clears all three, so 90, 0, 0
  // gives a rotation word and zero angles, while 30, 20, 0 gives word 0 and keeps its angles.
  r.word(symbol_word::kRotation) = IROT_FROM_ANGXYZ(v.angles[0], v.angles[1], v.angles[2]);
  for (int32_t i = 0; i < 3; ++i) r.set_dbl(symbol_word::kAngles + 2 * i, v.angles[i]);
  r.word(symbol_word::kTtfReference) = (v.flags & kFlagMirrored) != 0 ? -1 : 0;
  r.word(symbol_word::kPoint1) = v.first_point;
  r.word(symbol_word::kPoint2) = v.second_point;
  PUTTEX1(length);
  SLINLA(v.layer);
  set_current_line_state(v.pen, v.linetype, thickness);
  // The packing calls take no arguments and work from the current line state, so the layer and pen
  // calls above have to come first.
  r.word(symbol_word::kLayer) = IPACK_LAYER_LINTYP();
  r.word(symbol_word::kPen) = IPACK_PEN_LINETH();
  if (import_fonts.current < 1) import_fonts.current = 1;
  int32_t code = 0, justify = v.justify, font = import_fonts.current;
  PACK(code, justify, font);
  r.word(symbol_word::kCode) = code;
  // The slant is kept as its tangent in thousandths: 15 degrees gives 0.26795 and so 268, 45
  // degrees gives 1000.
  r.word(symbol_word::kKindWord) = static_cast<int32_t>(std::lround(v.tan_oblique * 1000.0));
}

}  // namespace

int32_t import_text_style_font() { return measuring != 0 ? import_fonts.current : 0; }

int32_t begin_text_symbol(int32_t& n, int32_t& length) {
  n = 0;
  int32_t ierr = 0;
  SYMINC(ierr, n);
  if (ierr != 0) {
    n = 0;
    return 1;
  }
  GSTSTR(n);
  CLEAR_SYM_VARS();
  int32_t marks = 0;
  dxfin_get_text_string(length, marks);
  // Only the buffer is changed here; the caller writes the record back once it is filled.
  XJTEXT.rec.word(symbol_word::kTextCodes) = marks;
  if (length > 0) {
    int32_t one = 1, size = 256;
    RETRIEVE_C_STRING(one, XJTMPC.stx, size);
  }
  return 0;
}

// A dropped text leaves symbol 0 with status 0; status 1 means that no number was left.
void DXFIN_SYMBOL(int32_t& symbol, int32_t& status) {
  symbol = 0;
  // A blank text is dropped unless its extended data needs a carrier.
  int32_t n = 0, length = -1;
  status = begin_text_symbol(n, length);
  if (status != 0) return;
  if (length <= 0) {
    SYMDEC(n);
    return;
  }
  int32_t no_load = 0, font = 0;
  LOAD_FONTNAME(no_load, font);
  StagedTextValues v = take_staged_text();
  // The number is already claimed, so a text without height has to give it back.
  if (std::fabs(v.height) < kNoHeight) {
    SYMDEC(n);
    return;
  }
  fill_text_record(v, length);
  SymbolRecord& r = XJTEXT.rec;
  if (v.first_point != 0) GSETSY(v.first_point, n);
  if (v.second_point != 0) GSETSY(v.second_point, n);
  // An attribute text of the block reference built just before: linked to
  // that reference by minus its number.
  const bool attribute =
      (v.flags & kFlagAttributeOfReference) != 0 && DXF.last_kind == kSymbol && DXF.last_entity > 0;
  if (attribute) {
    int32_t reference = DXF.last_entity;
    r.word(symbol_word::kPoint1) = -reference;
    if ((v.flags & kFlagAttributeWithoutSecondPoint) != 0) r.word(symbol_word::kPoint2) = kNoSecondPoint;
    // The record is stored before XJWS1 works on n and loaded again after it, so that the PSTSTR
    // below writes back a current record.
    PSTSTR(n);
    int32_t mode = 0, work = 0;
    XJWS1(n, mode, work);
    GSTSTR(n);
    GSETSY(reference, n);
  }
  PSTSTR(n);
  // The box is measured from the stored record by its number, hence the PSTSTR before it.
  SET_SYMMAX(n);
  attach_extra_data(v.flags & kFlagExtraData, kSymbol, n);
  // Further attribute texts of the same reference link to it as well.
  if (!attribute) {
    DXF.last_kind = kSymbol;
    DXF.last_entity = n;
  }
  symbol = n;
}

void SET_SYMMAX(int32_t& n) {
  double w = 0, h = 0, x = 0, y = 0, z = 0;
  XJSYWD(n, w, h, x, y, z);
  SymbolRecord& r = XJTEXT.rec;
  int32_t justify = r.word(symbol_word::kCode) & 0xF;
  double c = 1, s = 0;
  GCOSSI(r.word(symbol_word::kRotation), c, s);
  double d = 0;
  // kind tells where the point lies along the baseline: 1 at its right end, 2 in its middle,
  // otherwise at its left end. d is a length: for a text 2 high it is 1 when middle-aligned and 2
  // when hung from its top.
  const int32_t kind = IRJ_CONV(justify, d);
  // The baseline lies d below the reference point, along the text's up
  // direction.
  x += s * d;
  y -= c * d;
  double x1 = x, y1 = y, x2 = x + c * w, y2 = y + s * w;
  if (kind == 1) {
    x1 = x - c * w, y1 = y - s * w, x2 = x, y2 = y;
  } else if (kind == 2) {
    x1 = x - c * w / 2, y1 = y - s * w / 2, x2 = x + c * w / 2, y2 = y + s * w / 2;
  }
  // Ends of the baseline, then the same ends moved by h along the up direction (-s, c). Turned by
  // 90 degrees with h 2, a left text at the origin has x values 0, 0, -2, -2 and y values 0, w, 0,
  // w.
  const double xs[4] = {x1, x2, x1 - s * h, x2 - s * h};
  const double ys[4] = {y1, y2, y1 + c * h, y2 + c * h};
  r.set_dbl(symbol_word::kExtents, *std::max_element(xs, xs + 4));
  r.set_dbl(symbol_word::kExtents + 2, *std::min_element(xs, xs + 4));
  r.set_dbl(symbol_word::kExtents + 4, *std::max_element(ys, ys + 4));
  r.set_dbl(symbol_word::kExtents + 6, *std::min_element(ys, ys + 4));
  r.set_dbl(symbol_word::kExtents + 8, z);
  r.set_dbl(symbol_word::kExtents + 10, z);
  PSTSTR(n);
}

void DXFIN_TOLERANCE_TEXT(int32_t& status) {
  int32_t no_load = 0, font = 0;
  LOAD_FONTNAME(no_load, font);
  const StagedTextValues v = take_staged_text();
  set_text_state(v, v.justify, 1.0, 0.0);
  int32_t symbol = 0, built = 0;
  DXFIN_SYMBOL(symbol, built);
  status = 0;
}

void DXFIN_MTEXT(int32_t& status) {
  int32_t more = 1;
  while (more != 0) {
    int32_t no_load = 0, font = 0;
    LOAD_FONTNAME(no_load, font);
    StagedTextValues v = take_staged_text();
    double height = 0, width_factor = 1.0, tan_oblique = 0;
    dxfin_get_text_size(height, width_factor, tan_oblique);
    v.height = height, v.width_factor = width_factor, v.tan_oblique = tan_oblique;
    set_text_state(v, 0, 1.0, 0.0);
    int32_t reserved = 0, length = 0, keep_font = 0;
    dxfin_get_mtext_run(more, reserved, length, keep_font);
    if (length > 0) {
      // The font and values are fetched again after the run is cut, since a run can differ from
      // the one before it, for example in height.
      LOAD_FONTNAME(no_load, font);
      const StagedTextValues run = take_staged_text();
      set_text_state(run, run.justify, 1.0, 0.0);
      int32_t symbol = 0, built = 0;
      DXFIN_SYMBOL(symbol, built);
    }
    dxfin_mtext_set_height();
  }
  status = 0;
}

void DXFIN_GET_POTENTIAL_TEXT() {
  int32_t one = 1, size = 256;
  RETRIEVE_C_STRING(one, XJTMPC.stx, size);
}

void SET_SYM_SIZE(double& height, double& width_factor) {
  XJCMS.height = height;
  XJCMS.width_factor = width_factor;
  XJCMS.stroke_stretch = 1.0;
  SYMSIZ(height);
}

void GET_STR_WIDTH(int32_t& n, double& width, double& height, double& width_factor, int32_t& code) {
  const int32_t font = import_fonts.current;
  // Loads the font only when its number is in the table and it is not the one already set.
  if (font >= 1 && font <= XJCONT.font_count && font != XJCMS.font_number) {
    int32_t error = 0, number = font;
    SYMLDF(XJFONT.real_name[font - 1], error, number);
  }
  SET_SYM_SIZE(height, width_factor);
  // Set only around SYMWID, so that import_text_style_font answers 0 at other times.
  measuring = 1;
  double text_height = 0;
  // The work string is fetched with a size of 256, so no more is measured; a negative count
  // measures as 0.
  int32_t count = std::clamp(n, 0, 256), prefer_stroke = 0;
  width = 0;
  SYMWID(XJTMPC.stx, count, width, text_height, prefer_stroke);
  measuring = 0;
  // Read after SYMWID has gone through the string; plain text gives 0.
  code = stacking_alignment_word();
}
