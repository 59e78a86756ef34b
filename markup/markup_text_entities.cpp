// Mark-up text entities and the mark-up font.
#include <cmath>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "dwgread/staged_entities.h"
#include "geometry/half_words.h"
#include "import/dxf_state.h"
#include "import/line_weights.h"
#include "import/texts.h"
#include "import/upcalls.h"
#include "markup/markup_state.h"
#include "markup/markup_texts.h"
#include "runtime/string_slots.h"
#include "text/font_loader.h"
#include "text/ttf_fonts.h"
#include "database/entity_ids.h"

namespace {

// Prepares the TrueType font of the mark-up texts and turns the staged text into a symbol record
// on the mark-up layer. SKETCH.markup_font links the two steps: LOAD_MARKUP_FONT keeps the font's
// slot there, counted from 1, and ADD_MARKUP_TEXT packs it into the code of the text, using slot 1
// when none is set. The text has to be staged before ADD_MARKUP_TEXT, which takes a symbol number
// first and hands it to SYMDEC when there is nothing to store.
constexpr double kNoHeight = 1e-20;
constexpr const char* kMarkupFace = "ARIAL";

// A fresh font slot for the mark-up font: the next one, or slot 1 when the
// table is full.
int32_t take_font_slot() {
  int32_t& count = XJCONT.font_count;
  if (count >= kMaxFonts) return 1;
  // Raises the stored count as well: with 3 fonts the new slot is 4, found at index 3 of the font
  // arrays.
  return ++count;
}

}  // namespace

// Fills the slot just once, while SKETCH.markup_font is 0. Later calls mark it used and pass its
// name to SYMLDF again.
void LOAD_MARKUP_FONT() {
  int32_t& slot = SKETCH.markup_font;
  if (slot == 0) {
    slot = take_font_slot();
    const int32_t i = slot - 1;
    XJFONT.name[i].ref().fill_blank();
    XJFONT.name[i].assign(kMarkupFace);
    XJFONT.real_name[i] = XJFONT.name[i];
    XJFONT.ttf_face[i] = XJFONT.name[i];
    int32_t one = 1, index = 0, status = 0;
    // get_ttf_font gets no name as an argument, so the face has to be put into string slot 1
    // first.
    ASSIGN_C_STRING(one, XJFONT.ttf_face[i]);
    get_ttf_font(index, status);
    XJFONT.ttf_index[i] = status == 0 ? index : kTtfIndexNew;
    XJFONT.kind[i] = kFontKindTrueType;
  }
  XJFONT.used[slot - 1] = 1;
  int32_t error = 0, font = slot;
  SYMLDF(XJFONT.real_name[slot - 1], error, font);
}

// symbol stays 0 unless a record was stored. An empty text or one without height can end that way
// with status 0, so a caller has to look at symbol too.
void ADD_MARKUP_TEXT(int32_t& status, int32_t& symbol) {
  symbol = 0;
  int32_t n = 0, length = 0;
  status = begin_text_symbol(n, length);
  if (status != 0) return;
  SymbolRecord& r = XJTEXT.rec;
  if (length > 0) {
    double point[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
    double tan_oblique = 0, height = 0, width_factor = 1.0;
    int32_t justify = 0, layer = 0, line_type = 0, weight = 0, pen = 0, flags = 0, first = 0, second = 0;
    dxfin_get_text(point, justify, angles, tan_oblique, height, width_factor, layer, line_type, weight, pen, status,
                   flags, first, second);
    // A height counts as zero below 1e-20 in size; fabs lets a negative height through.
    if (std::fabs(height) >= kNoHeight) {
      int32_t thickness = 0;
      // A mark-up text lies on the mark-up layer, whatever layer the staged
      // text last named (the drawing's current layer, in a drawing whose
      // layer 0 is not current).
      const int32_t markup = IDX_MU_LAYER();
      if (markup > 0) layer = markup;
      // The two IPACK calls below take no arguments and pack the current state, so layer, pen and
      // line type have to be made current before them.
      SLINLA(layer);
      set_current_line_state(pen, line_type, thickness);
      r.word(symbol_word::kLayer) = IPACK_LAYER_LINTYP();
      r.word(symbol_word::kPen) = IPACK_PEN_LINETH();
      int32_t code = 0, font = SKETCH.markup_font < 1 ? 1 : SKETCH.markup_font;
      PACK(code, justify, font);
      r.word(symbol_word::kCode) = code;
      r.set_dbl(symbol_word::kSize1, height);
      r.set_dbl(symbol_word::kInsertion, point[0]);
      r.set_dbl(symbol_word::kInsertion + 2, point[1]);
      r.set_dbl(symbol_word::kSize2, width_factor);
      // The slant is kept as the tangent in whole thousandths: 0.2679 is stored as 268.
      r.word(symbol_word::kKindWord) = int32_t(std::lround(tan_oblique * 1000.0));
      r.word(symbol_word::kRotation) = IROT_FROM_ANGXYZ(angles[0], angles[1], angles[2]);
      PUTTEX1(length);
      PSTSTR(n);
      int32_t kind = kSymbol;
      STO_PAGENUM(n, kind);
      SET_SYMMAX(n);
      DXF.last_kind = kSymbol;
      DXF.last_entity = n;
      symbol = n;
      return;
    }
  }
  SYMDEC(n);
}
