// Edit > Text Touch up: the drawing's own texts are edited, moved, copied,
// deleted, or given another text's height, width scaling, font and pen. The
// first touch-up in a drawing offers to explode its block references, whose
// texts cannot be reached otherwise.
#include "markup/text_touchup.h"

#include "database/copy_move.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/interactive_state.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "files/drawing_stream.h"
#include "geometry/half_words.h"
#include "graphics/cursors.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/drag_capture.h"
#include "inquiry/pick_aids.h"
#include "markup/markup_commands.h"
#include "markup/markup_layer.h"
#include "markup/symbol_draw.h"
#include "platform/message_box.h"
#include "runtime/engine_messages.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "views/point_locate.h"
#include "views/upcalls.h"

namespace {

constexpr int32_t kTouchupTexts = 1;                // symbol kinds: texts
constexpr int32_t kTouchupTextsAndReferences = 3;  // texts and block references
constexpr int32_t kCopyTextOrBlock = 1188;
constexpr int32_t kLocateSourceText = 1189;
constexpr int32_t kLocateTextToMatch = 1190;
constexpr int32_t kExplodeQuestion = 1496, kExplodeCaption = 1495;
constexpr int32_t kYesNoBox = 4;
// JCOORD: locate without making a point entity.
constexpr int32_t kLocateWithoutPoint = -9999;

void touchup_changed() { set_subdrawing_stale(1); }

// The text markers are drawn in the inverting mode: a second call removes them.
void touchup_text_markers() {
  int32_t kinds = kTouchupTexts, mode = 0, count = 0;
  DWSYRF(kinds, mode, count);
}

bool drawing_has_text() {
  int32_t message = 1;
  return IHAS_TEXT(message) != 0;
}

struct PickedSymbol {
  int32_t symbol = 0, key = 0;
};

PickedSymbol pick_touchup_symbol(int32_t kinds) {
  PickedSymbol p;
  double x = 0, y = 0, z = 0;
  SYMSEL(p.symbol, x, y, z, p.key, kinds);
  return p;
}

void touchup_view_target() {
  int32_t view = 1;
  SELVP(view);
}

}  // namespace

void XJ6XX(int32_t& command, int32_t& operation) {
  ctrace_printf("XJ6XX: %d %d\n", command, operation);
  // Without an open drawing there is no text to touch up (as the QA and
  // measure commands, nothing runs).
  if (session_list.hist_count < 1) return;
  SET_NOLOCK();
  INQ_EXPLODE_BLOCKS();
  switch (command) {
    case 2: break;
    case 3: {
      int32_t n = 0;
      SYMDEL(n);
      break;
    }
    case 4: XJMSY0(operation); break;
    default: SYMEDS(); break;
  }
  LOCKOF();
}

void INQ_EXPLODE_BLOCKS() {
  if (XJVWHD.explode_blocks != 1) return;
  XJVWHD.explode_blocks = 0;
  int32_t quiet = 0;
  if (IHAS_REFSYMS(quiet) == 0) return;
  int32_t text = kExplodeQuestion, caption = kExplodeCaption, style = kYesNoBox;
  if (msg_box_ids(text, caption, style) != kIdYes) return;
  // The mark-up and model-space layers are off while the blocks explode, so
  // that mark-up blocks stay whole.
  const int32_t markup = INQ_MARKUP_LAYER_STATE(), model_space = MODEL_SPACE_INQ_MSPACE_LAYER_STATE();
  int32_t off = 0, on = 1;
  if (markup == 1) ACTIVATE_MARKUP_LAYER(off);
  if (model_space == 1) ACTIVATE_MSPACE_LAYER(off);
  int32_t mode = 1, kind = 0, exploded = 0;
  EXPLODE_BLOCKS0(mode, kind, exploded);
  if (markup == 1) ACTIVATE_MARKUP_LAYER(on);
  if (model_space == 1) ACTIVATE_MSPACE_LAYER(on);
  if (exploded == 1) {
    int32_t everything = 2;
    XJWAL_NO_REFRESH(everything);
  }
}

void XJMSY0(int32_t& operation) {
  switch (operation) {
    case 1: MOVE_TEXT(); break;
    case 2: COPY_TEXT(); break;
    case 3: COPY_TEXT_PROPERTIES(); break;
    default: break;
  }
}

void MOVE_TEXT() {
  int32_t kinds = kTouchupTexts, mode = 0, cancel = 1;
  MOVE_SYM(kinds, mode, cancel);
  if (cancel == 0) touchup_changed();
}

void SYMEDS() {
  if (!drawing_has_text()) return;
  touchup_text_markers();
  int32_t key = 0;
  for (;;) {
    PickedSymbol p = pick_touchup_symbol(kTouchupTexts);
    key = p.key;
    hide_cursor();
    if (key != 1) break;
    if (p.symbol <= 0) continue;
    int32_t ok = 0;
    SYMEDS_CORE(p.symbol, ok);
    if (ok != 1) break;
    DRAW_SYMBOL_REF_PT(p.symbol);
    int32_t copy_view = 0, exists = 0, release = 0;
    save_background(copy_view, exists);
    hold_background(release);
    touchup_text_markers();
    touchup_changed();
  }
  RPOPTX();
  int32_t release = 0;
  hold_background(release);
  touchup_view_target();
  if (key != 1) touchup_text_markers();
}

void COPY_TEXT() {
  // The copy takes block references as well as texts: a drawing that holds
  // either has something to copy (its texts may all lie in blocks).
  int32_t kinds = kTouchupTextsAndReferences, message = 1;
  if (IHAS_SYMS(kinds, message) == 0) return;
  int32_t prompt = kCopyTextOrBlock;
  C_PRNTZ(prompt);
  for (;;) {
    touchup_text_markers();
    PickedSymbol p = pick_touchup_symbol(kTouchupTextsAndReferences);
    touchup_text_markers();
    if (p.key > 2) break;
    if (p.key != 1 || p.symbol <= 0) continue;
    double ix = 0, iy = 0, iz = 0;
    SYMREF(p.symbol, ix, iy, iz);
    // The symbol follows the cursor as a drag preview while its place is
    // located.
    GSTSTR(p.symbol);
    int32_t on = 1, off = 0;
    SETMAP(on, ix, iy, iz);
    touchup_view_target();
    draw_symbol(p.symbol);
    PCFLUSH();
    int32_t code = kLocateWithoutPoint, point = 0, status = 0;
    double x = 0, y = 0, z = 0;
    JCOORD(code, x, y, z, point, status);
    double zero = 0;
    SETMAP(off, zero, zero, zero);
    if (point == 0) continue;
    double one = 1.0, none = 0.0;
    TRASET(one, one, one, none, none, none, none, none, none);
    int32_t copy = 0;
    COPYST(p.symbol, x, y, z, copy);
    if (copy <= 0) continue;
    draw_symbol(copy);
    touchup_changed();
  }
}

void COPY_TEXT_PROPERTIES() {
  if (!drawing_has_text()) return;
  int32_t source_prompt = kLocateSourceText, target_prompt = kLocateTextToMatch;
  C_PRNTZ(source_prompt);
  touchup_text_markers();
  C_PRNTZ(target_prompt);
  PickedSymbol p = pick_touchup_symbol(kTouchupTexts);
  if (p.key == 1 && p.symbol > 0) {
    COPY_SYM_PROPS(p.symbol);
    int32_t off = 0, copy_view = 0, exists = 0;
    set_match_cursor(off);
    save_background(copy_view, exists);
    touchup_changed();
  } else if (p.key == 2 || p.key == 3) {
    touchup_changed();
  }
  touchup_text_markers();
}

void COPY_SYM_PROPS(int32_t& symbol) {
  GSTSTR(symbol);
  const SymbolRecord& source = XJTEXT.rec;
  const double height = source.dbl(symbol_word::kSize1), width = source.dbl(symbol_word::kSize2);
  int32_t pen_word = source.word(symbol_word::kPen), layer_word = source.word(symbol_word::kLayer);
  int32_t code = source.word(symbol_word::kCode), font = 0;
  GET_LOW(code, font);
  // The source's pen and line thickness, by-layer values resolved.
  LINSN2(pen_word, layer_word);
  const int32_t pen = IPACK_PEN_LINETH();
  int32_t on = 1;
  set_match_cursor(on);
  for (;;) {
    PickedSymbol p = pick_touchup_symbol(kTouchupTexts);
    if (p.key == 4) break;
    if (p.symbol > 0) {
      int32_t erase = -1;
      XJDSY1(p.symbol, erase);
      GSTSTR(p.symbol);
      SymbolRecord& target = XJTEXT.rec;
      target.set_dbl(symbol_word::kSize1, height);
      target.set_dbl(symbol_word::kSize2, width);
      int32_t& target_code = target.word(symbol_word::kCode);
      PUT_LOW(target_code, font);
      target.word(symbol_word::kPen) = pen;
      PSTSTR(p.symbol);
      draw_symbol(p.symbol);
      DRAW_SYMBOL_REF_PT(p.symbol);
    }
    if (p.key != 1) break;
  }
}

void SYMDEL(int32_t& n) {
  n = 0;
  if (!drawing_has_text()) return;
  touchup_text_markers();
  for (;;) {
    PickedSymbol p = pick_touchup_symbol(kTouchupTexts);
    if (p.symbol <= 0 || p.key != 1) break;
    delete_symbol(p.symbol);
    touchup_changed();
  }
  drawing_has_text();
  touchup_text_markers();
}
