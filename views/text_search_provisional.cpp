// PROVISIONAL: views/ stand-in: the views layer's text search replaces it. It
// scans every active text on a layer that is on (the screen-only window is
// not applied yet) and steps through the matches; showing a match leaves a
// trace line instead of zooming to it and ringing it.
#include "views/text_search.h"

#include "database/text_store.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/upcalls.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"

TextSearchState text_search;

namespace {
int32_t highest_symbol() { return XJCONT.highest[kSymbol - 1]; }

// The comparison's result for symbol n, or -1 when it is no candidate.
int32_t compare_symbol(int32_t n) {
  int32_t texts = 1, mode = 0;
  if (G_SY_INACT(texts, n, mode)) return -1;
  GSTSTR(n);
  if (!IS_TEXT()) return -1;
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  FixedText<256> text = XJTMPC.stx;
  for (char& c : text.c)
    if (c == '\x7f') c = ' ';
  if (text.view().find_first_not_of(' ') == std::string_view::npos) return -1;
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, text);
  int32_t position = -1;
  match_search_text(position);
  return position;
}

void beep_at_end() {
  int32_t kind = 0;
  beep(kind);
}
}  // namespace

void INIT_TEXT_SEARCH(int32_t&, int32_t& from_end, int32_t& was_active) {
  was_active = text_search.active;
  if (was_active) return;
  text_search.active = 1;
  text_search.count = 0;
  text_search.cursor = from_end == 1 ? highest_symbol() + 1 : 0;
}

void DO_SEARCH_DRAWING(int32_t& count) {
  TextSearchState& s = text_search;
  s.count = s.first = s.last = 0;
  for (int32_t n = 1; n <= highest_symbol(); ++n) {
    if (compare_symbol(n) < 0) continue;
    if (s.first == 0) s.first = n;
    s.last = n;
    ++s.count;
  }
  s.cursor = s.first;
  s.active = 0;
  count = s.count;
}

void GET_NEXT_TEXT_STRING(int32_t& position, int32_t& backward) {
  TextSearchState& s = text_search;
  position = 0;
  const int32_t step = backward == 1 ? -1 : 1;
  const int32_t start = s.cursor + step;
  if (backward == 1 ? start < s.first : start > s.last) {
    beep_at_end();
    s.cursor = backward == 1 ? s.first : s.last;
    DISPLAY_SYM();
    return;
  }
  for (int32_t n = start; n >= 1 && n <= highest_symbol(); n += step) {
    const int32_t at = compare_symbol(n);
    if (at < 0) continue;
    s.cursor = n;
    position = at;
    DISPLAY_SYM();
    return;
  }
}

void SET_CUR_SYM(int32_t& which) {
  int32_t position = 0, backward = which == 1 ? 1 : 0;
  text_search.cursor = which == 1 ? text_search.last + 1 : text_search.first - 1;
  GET_NEXT_TEXT_STRING(position, backward);
}

void DISPLAY_SYM() { ctrace_printf("DISPLAY_SYM: %d\n", text_search.cursor); }
