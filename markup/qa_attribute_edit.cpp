// The attribute values of QA symbols: the Symbol Attributes dialog run for a
// symbol being placed or picked (its number text rewritten when edited, one
// text attribute per user tag written, empty ones too), picking placed
// symbols to edit them, and the save table that carries a symbol's
// attributes over to its new place when it is moved.
#include <algorithm>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/layer_states.h"
#include "database/link_cells.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attribs_dialog.h"
#include "markup/qa_attributes.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/text_entities.h"
#include "database/entity_ids.h"

namespace {

constexpr int32_t kSaveTableSize = 1024;

struct SavedAttribute {
  int32_t key = 0;
  int32_t is_int = 0;
  int32_t value = 0;
  std::string text;
};
std::vector<SavedAttribute> save_table;

// Writes text attribute key of entity n; an empty value is kept as an
// attribute of length 0 (a cell whose text is empty), not left out.
void put_text_value(int32_t kind, int32_t n, int32_t key, const std::string& text) {
  int32_t k = kind, entity = n, attribute = key;
  if (text.empty()) {
    FixedText<1> blank(" ");
    int32_t one = 1, none = 0;
    PUTNGA(k, entity, attribute, blank.ref(), one);
    PUTNGA(k, entity, attribute, blank.ref(), none);
    return;
  }
  FixedText<256> value(text);
  int32_t len = int32_t(std::min<size_t>(text.size(), 255));
  PUTNGA(k, entity, attribute, value.ref(), len);
}

// The number text n shows text, sized for its symbol.
void rewrite_number(int32_t symbol, int32_t n, const std::string& text) {
  GSTSTR(symbol);
  double size = XJTEXT.rec.dbl(symbol_word::kSize2), height = 0, width = 0;
  int32_t len = int32_t(std::min<size_t>(text.size(), 255));
  fit_qa_number_text(len, size, height, width);
  GSTSTR(n);
  int32_t erase = -1;
  XJDSY1(n, erase);
  GSTSTR(n);
  XJTMPC.stx.ref().fill_blank();
  XJTMPC.stx.ref().assign(text);
  PUTTEX1(len);
  SET_SYM_HEIGHT(height);
  SET_SYM_WDSCAL(width);
  PSTSTR(n);
  int32_t mode = 0, work = 0;
  XJWS1(n, mode, work);
}

}  // namespace

void ATTACH_ATTRIBS(int32_t& symbol, int32_t& number, int32_t& flags, int32_t& ok, int32_t& cancelled) {
  ok = 0;
  cancelled = 0;
  if (QA.user_tags != 1) READ_QA_TAGS_FROM_ATTDEF_INI();
  const int32_t answer = edit_qa_attributes(number, flags);
  if (answer == -1) {
    cancelled = 1;
    return;
  }
  if (answer == 0) return;
  std::string text = get_cstring(1);
  if (number > 0) rewrite_number(symbol, number, text);
  ok = 1;
  for (int32_t i = 1; i <= QA.user_tag_count; ++i) {
    int32_t k = i - 1;
    get_qa_attrib_value(k);
    const std::string value = get_cstring(1);
    int32_t j = i + kFirstUserPosition - 1;
    ADD_QA_NGA_TO_NGAS_LIST(j);
    const int32_t key = qa_position_key(j);
    if (key == 0) {
      ctrace_printf("ATTACH_ATTRIBS: tag %d left out: the attribute name table is full\n", i);
      continue;
    }
    put_text_value(kSymbol, symbol, key, value);
  }
}

void EDIT_QA_SYM_ATTRIBS(int32_t& result) {
  ctrace_printf("EDIT_QA_SYM_ATTRIBS\n");
  result = kQaNothingChanged;
  if (INQ_HAS_QA_SYMS() == 0) return;
  int32_t on = 1, off = 0;
  SET_NO_STOP(on);
  int32_t key = 0;
  do {
    MARKUP_LAYER_ACTIVE_ONLY();
    SKETCH.text_mode = kQaSymbolPicking;
    int32_t kinds = kReferences, mode = kQaSymbolPicking, count = 0;
    DWSYRF(kinds, mode, count);
    int32_t symbol = 0;
    double x = 0, y = 0, z = 0;
    SYMSEL(symbol, x, y, z, key, kinds);
    // The markers go before the dialog, so that no copy of the view keeps them.
    DWSYRF(kinds, mode, count);
    SKETCH.text_mode = 0;
    if (key < 3 && symbol > 0) {
      int32_t has_user = INQ_QA_HAS_USER_ATTRIBS(symbol);
      int32_t number = INQ_QA_NUM(symbol);
      QA.last_picked = symbol;
      int32_t ok = 0, cancelled = 0;
      ATTACH_ATTRIBS(symbol, number, has_user, ok, cancelled);
      if (ok == 1) result = 0;
    }
    RESTORE_ACTIVE_LAYERS();
    int32_t whole = 2, exists = 0;
    save_background(whole, exists);
  } while (key <= 2);
  SET_NO_STOP(off);
}

void STORE_ATTRIBS(int32_t& kind, int32_t& entity) {
  save_table.clear();
  if (kind < 1 || kind > kNgaKinds) return;
  int32_t cell = XJLPTX.base[kind - 1] + entity, count = 0;
  for (int32_t steps = kNgaNameCount * 64; steps > 0 && cell != 0; --steps) {
    int32_t key = 0, is_int = 0, value = 0, aux = 0, next = 0;
    LGTLNG(cell, key, is_int, value, aux, next);
    if (next == 0) break;
    int32_t len = 0;
    if (is_int == 0) {
      // Empty texts are kept too: a move keeps every attribute of the symbol.
      FixedText<256> text;
      int32_t k = kind, n = entity, wanted = key;
      GETNGA(k, n, wanted, text.ref(), len);
      len = std::clamp(len, 0, 255);
      XJTMPC.stx.ref().fill_blank();
      XJTMPC.stx.ref().assign(text.ref().prefix(len));
    }
    if (count >= kSaveTableSize) {
      ctrace_printf("STORE_ATTRIBS: more than %d attributes, the rest not kept\n", kSaveTableSize);
      break;
    }
    ++count;
    int32_t flag = is_int != 0 ? 1 : 0;
    STORE_ATTRIB(count, key, len, flag, value);
    cell = next;
  }
}

void STORE_ATTRIB(int32_t& entry, int32_t& key, int32_t& len, int32_t& is_int, int32_t& value) {
  if (entry < 1 || entry > kSaveTableSize) return;
  if (int32_t(save_table.size()) < entry) save_table.resize(size_t(entry));
  SavedAttribute& a = save_table[size_t(entry - 1)];
  a.key = key;
  a.is_int = is_int == 1 ? 1 : 0;
  a.value = value;
  a.text = a.is_int != 0 ? std::string() : std::string(XJTMPC.stx.ref().prefix(std::clamp(len, 0, 255)));
}

void clear_saved_attributes() { save_table.clear(); }

void REATTACH_QA_ATTRIBS(int32_t& symbol, int32_t& number, int32_t&, int32_t&) {
  const int32_t point_key = qa_position_key(kPointPosition), number_key = qa_position_key(kNumberPosition);
  for (const SavedAttribute& a : save_table) {
    if (a.key <= 0 || (point_key != 0 && a.key == point_key)) continue;
    if (a.is_int != 0) {
      int32_t kind = kSymbol, key = a.key, value = number_key != 0 && a.key == number_key ? number : a.value;
      IPUTNGA(kind, symbol, key, value);
    } else {
      put_text_value(kSymbol, symbol, a.key, a.text);
    }
  }
}
