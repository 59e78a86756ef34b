// Edit Markup Text and Move Markup Text: a mark-up text is picked among the
// mark-up layer's texts and text blocks only (the line, box, arrow and
// sketch blocks are passed over); an edited text block is re-created from
// the Enter Markup Text dialog in its place, keeping its measurement links,
// a plain text on the mark-up layer goes to the Edit Text dialog.
#include <algorithm>
#include <string>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "files/drawing_stream.h"
#include "files/upcalls.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "inquiry/measure_links.h"
#include "inquiry/pick_aids.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/markup_text_entry.h"
#include "markup/markup_tools.h"
#include "markup/qa_inquiries.h"
#include "markup/text_touchup.h"
#include "runtime/engine_messages.h"
#include "text/line_pipeline.h"
#include "text/text_entities.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {

constexpr int32_t kNoMarkupText = 3347;  // "Drawing does not have any Markup Text"
constexpr std::string_view kTextBlockPrefix = "_V_W_T";

int32_t extracting = 0;  // 1 while a picked text block is read for the edit

bool markup_text_block(int32_t n) {
  GSTSTR(n);
  if (IS_REFSYM() != 1) return false;
  FixedText<256> name;
  int32_t length = 0;
  GET_BLOCK_NAME(name, length);
  return name.ref().prefix(std::clamp(length, 0, 256)).substr(0, kTextBlockPrefix.size()) == kTextBlockPrefix;
}

// The label value of a measurement label (its own number), 0 for a plain
// mark-up text or without measurements.
int32_t label_value(int32_t n) {
  int32_t key = MEASURE_COM.key_label;
  if (MEASURE_COM.has_measurements == 0 || key == 0) return 0;
  int32_t kind = kSymbol, mode = 1, notfound = 0;
  return IGETNGA(kind, n, key, mode, notfound);
}

void save_view_picture() {
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
}

void put_back_extents(int32_t n) {
  GSTSTR(n);
  for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, SKETCH.saved_extents[i]);
  PSTSTR(n);
  int32_t kind = kSymbol;
  STO_PAGENUM(n, kind);
}

}  // namespace

int32_t markup_text_extraction() { return extracting; }

int32_t IHAS_MARKUP_TEXT(int32_t& message) {
  int32_t found = 0;
  if (SKETCH.markup_layer_exists != 0) {
    MARKUP_LAYER_ACTIVE_ONLY();
    const int32_t layer = IDX_MU_LAYER();
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1] && found == 0; ++n) {
      GSTSTR(n);
      const SymbolRecord& r = XJTEXT.rec;
      if (r.word(symbol_word::kCode) <= 0) continue;
      int32_t word = r.word(symbol_word::kLayer);
      if (G_LAYER_OFF(word)) continue;
      if (IS_REFSYM() == 1) {
        if (markup_text_block(n)) found = 1;
      } else if (IS_TEXT() == 1 && IGETLAY(word) == layer) {
        found = 1;
      }
    }
    RESTORE_ACTIVE_LAYERS();
  }
  if (found == 0 && message > 0) {
    int32_t one = 1, first = message, bell = 1;
    C_MSG(one, first, bell);
  }
  return found;
}

void EXTRACT_MARKUP_TEXT(int32_t& symbol, int32_t& key, int32_t& block) {
  block = 0;
  key = kMarkupTextCancelled;
  int32_t on = 1, off = 0, kinds = kTextsAndReferences, mode = 1, count = 0;
  SET_NO_STOP(on);
  SKETCH.markup_text_move = 1;
  DWSYRF(kinds, mode, count);
  for (;;) {
    double x = 0, y = 0, z = 0;
    SYMSEL(symbol, x, y, z, key, kinds);
    if (key > 2) break;
    int32_t kind = kSymbol;
    if (symbol == 0 || !G_MU_ON_CURRENT_PAGE(symbol, kind)) continue;
    GSTSTR(symbol);
    const SymbolRecord& r = XJTEXT.rec;
    int32_t pen = 0, thickness = 0, word = r.word(symbol_word::kPen);
    PENTH_UPK(word, pen, thickness);
    SKETCH.text_pen = pen;
    for (int32_t i = 0; i < 6; ++i) SKETCH.saved_extents[i] = r.dbl(symbol_word::kExtents + 2 * i);
    if (IS_REFSYM() == 1) {
      block = 1;
      // The block is read from its file for its lines and box; the
      // reference stays. The read adds no entity, so what the block display
      // kept of it is dropped: the block is read again when next drawn.
      extracting = 1;
      XJDMOD.explode_mode = 1;
      const int32_t cache_off = XJBLCK.block_cache_off;
      XJBLCK.block_cache_off = 1;
      UNPACK_SYMBOL(symbol);
      XJBLCK.block_cache_off = cache_off;
      XJDMOD.explode_mode = 0;
      extracting = 0;
      reset_block_list_counters();
      SKETCH.picked_border = markup_text_frame.border;
      SKETCH.picked_blank = markup_text_frame.background;
    }
    XJDMOD.sym_mode = 0;
    LINMOD(off);
    break;
  }
  DWSYRF(kinds, mode, count);
  SKETCH.markup_text_move = 0;
  SET_NO_STOP(off);
}

void TEXT_MARKUP_EDIT(int32_t& nothing_added) {
  nothing_added = 1;
  int32_t kinds = kTextsAndReferences, message = 1;
  if (IHAS_SYMS(kinds, message) == 0) return;
  int32_t key = 0;
  do {
    MARKUP_LAYER_ACTIVE_ONLY();
    begin_text_edit();
    int32_t kept_pen = markup_settings.active.pen, kept_text_pen = get_markup_text_pen();
    int32_t kept_background = markup_settings.active.text_bg;
    int32_t symbol = 0, block = 0;
    EXTRACT_MARKUP_TEXT(symbol, key, block);
    int32_t pen = kept_pen, picked_pen = SKETCH.text_pen, background = kept_background;
    set_markup_pens(pen, picked_pen, background);
    SKETCH.edited_symbol = symbol;
    STO_MEASURE_VARS(symbol);
    if (key > 2) {
      end_text_edit();
    } else if (block != 1) {
      int32_t ok = 0;
      SYMEDS_CORE(symbol, ok);
      if (ok == 1) nothing_added = 0;
      end_text_edit();
      int32_t release = 0;
      hold_background(release);
    } else {
      SKETCH.new_symbol = 0;
      const int32_t flags = SKETCH.picked_border + 2 * SKETCH.picked_blank;
      const int32_t result = enter_markup_text(flags, label_value(symbol));
      end_text_edit();
      // An edit confirmed with no text re-creates nothing: it ends as a
      // Cancel does, the text and its links as they were.
      if (result != kMarkupTextCancelled && SKETCH.new_symbol != 0) {
        nothing_added = 0;
        RESTORE_MEASURE_VARS(SKETCH.new_symbol);
      } else {
        put_back_extents(symbol);
        if (take_text_dialog_moved() != 0) {
          RESTORE_ACTIVE_LAYERS();
          int32_t repaint = 9;
          DRAW_BG_MAP_FG(repaint);
          MARKUP_LAYER_ACTIVE_ONLY();
        }
      }
    }
    RESTORE_ACTIVE_LAYERS();
    save_view_picture();
    set_markup_pens(kept_pen, kept_text_pen, kept_background);
  } while (key < 3);
}

void TEXT_MARKUP_MOVE(int32_t& nothing_added) {
  int32_t message = kNoMarkupText;
  if (IHAS_MARKUP_TEXT(message) == 1) {
    MARKUP_LAYER_ACTIVE_ONLY();
    SKETCH.markup_text_move = 1;
    MOVE_BLOCK(nothing_added);
    SKETCH.markup_text_move = 0;
    RESTORE_ACTIVE_LAYERS();
  }
  save_view_picture();
}
