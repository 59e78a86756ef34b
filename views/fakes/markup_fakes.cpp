/*
 * Answers QA symbol queries from the map in views_markup_fake, where a symbol counts as QA simply
 * by having an entry. The number's text is looked up by its text entity, and other text entities
 * fall through to the real text store.
 */
#include "views/fakes/markup_fakes.h"

#include <algorithm>

#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "views/upcalls.h"

ViewsMarkupFake views_markup_fake;

namespace {
const FakeQaSymbol* qa_symbol(int32_t n) {
  auto it = views_markup_fake.symbols.find(n);
  return it == views_markup_fake.symbols.end() ? nullptr : &it->second;
}
}  // namespace

int32_t IS_QASYM(int32_t& n) { return qa_symbol(n) ? 1 : 0; }
int32_t INQ_HAS_QA_SYMS() { return views_markup_fake.symbols.empty() ? 0 : 1; }
int32_t INQ_QA_NUM(int32_t& isym) {
  const FakeQaSymbol* s = qa_symbol(isym);
  return s ? s->number_text : 0;
}
int32_t INQ_HAS_QA_PT1(int32_t& symbol) {
  const FakeQaSymbol* s = qa_symbol(symbol);
  return s && !s->first_point.empty() ? 1 : 0;
}
void GET_NGA_SVAL(int32_t&, int32_t& n, int32_t& key, TextRef text, int32_t&, int32_t& not_found) {
  text.fill_blank();
  const FakeQaSymbol* s = qa_symbol(n);
  not_found = s && key == kFakeFirstPointKey && !s->first_point.empty() ? 0 : 1;
  // The symbol pointer is non-null here, because not_found is 0 only when the lookup succeeded.
  if (not_found == 0) text.assign(s->first_point);
}
int32_t IGET_TEXTVAL(int32_t& n, TextRef text) {
  text.fill_blank();
  for (const auto& entry : views_markup_fake.symbols)
    if (entry.second.number_text == n) {
      text.assign(entry.second.number);
      return static_cast<int32_t>(entry.second.number.size());
    }
  // Any other text: its own characters, as the mark-up routine reads them.
  if (n < 1 || n > XJTEXT.highest) return 0;
  // Loads text n into the shared XJTEXT working record, replacing whatever the caller had there.
  GSTSTR(n);
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  // Keeps the prefix length from being negative or longer than the caller's text can hold.
  len = std::clamp(len, 0, text.size());
  text.assign(XJTMPC.stx.ref().prefix(len));
  return len;
}
// Only position 1 has a key; the 0 given for others makes GET_NGA_SVAL report not found.
int32_t qa_position_key(int32_t position) { return position == 1 ? kFakeFirstPointKey : 0; }
void get_qa_zoom_params(double& factor) { factor = views_markup_fake.zoom_factor; }
