// The lines of the QA exports, composed by walking the drawing's symbols: the
// QA symbols on the mark-up layer in the order of the symbol store.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/qa_attributes.h"
#include "markup/qa_exports.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/text_touchup.h"
#include "runtime/string_slots.h"

namespace {

// Composes the lines of two exports, attributes and point coordinates, through one shared walk
// over the symbol store that hands the qualifying symbols to a line writer. The walk first builds
// an index from symbol to number text, the writers look numbers up in it, and it is emptied when
// the walk ends. Fields pass through string slot 5 into the export text. The header routine must
// run before the attribute lines, even with the header switched off, because it also fills the
// column list they follow.
constexpr int32_t kExportSymbolKind = 5, kFirstUserTagPosition = 7, kQaPointPosition = 1;
constexpr std::array<std::string_view, 5> kExportedQaBlocks = {"QASYM8", "QASYM7", "QASYM6", "QASYM5", "QACIRC"};

// The export's columns: the QA positions of the user tags, in table order.
std::vector<int32_t> export_columns;
// The number text of each symbol (index: symbol), found in one walk of the
// texts for the whole export rather than one walk per symbol.
std::vector<int32_t> export_number_texts;
int32_t coords_with_numbers = 0;

// Works from the texts to their owners: an active number text is filed under the symbol it names.
// Entry 0 stays unused since symbols count from 1, and when two texts name one owner the
// lower-numbered text is kept.
void index_number_texts() {
  export_number_texts.assign(size_t(std::max(XJTEXT.highest, 0)) + 1, 0);
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    int32_t texts = 1, mode = 0;
    if (G_SY_INACT(texts, n, mode)) continue;
    int32_t owner = 0;
    if (INQ_IS_QA_NUM(n, owner) != 1 || owner < 1 || owner > XJTEXT.highest) continue;
    if (export_number_texts[size_t(owner)] == 0) export_number_texts[size_t(owner)] = n;
  }
}

// The symbol's number text unpacked into the text work area; its length, 0
// without one.
int32_t export_number_value(int32_t symbol) {
  // The bounds test also covers the emptied index, so outside a walk the result is 0.
  int32_t text = symbol >= 0 && size_t(symbol) < export_number_texts.size() ? export_number_texts[size_t(symbol)] : 0;
  return text > 0 ? IGETTEX_2_STX256(text) : 0;
}

// 1 when symbol n is an active QA symbol on the mark-up layer.
bool exported_qa_symbol(int32_t n, int32_t markup_layer) {
  // Must come first: the tests below take no symbol number and read the current record.
  GSTSTR(n);
  if (XJTEXT.rec.word(symbol_word::kCode) < 1 || IS_BITMAP() == 1 || IS_TEXT() == 1) return false;
  int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
  if (IGETLAY(attr) != markup_layer) return false;
  FixedText<256> name;
  GET_REFSYM_BASE_NAME(n, name.ref());
  const std::string_view base = name.ref().trimmed();
  // A match anywhere in the name is enough, so a block stored with its folder, such as
  // C:\blocks\QACIRC, qualifies too.
  return std::any_of(kExportedQaBlocks.begin(), kExportedQaBlocks.end(),
                     [base](std::string_view qa) { return base.find(qa) != std::string_view::npos; });
}

template <typename Write>
void for_each_exported_qa_symbol(Write write) {
  index_number_texts();
  const int32_t markup_layer = IDX_MU_LAYER();
  for (int32_t n = 1; n <= XJTEXT.highest; ++n)
    if (exported_qa_symbol(n, markup_layer)) write(n);
  export_number_texts.clear();
}

void write_number_field(int32_t symbol) {
  const int32_t len = export_number_value(symbol);
  if (len <= 0) return;
  FixedText<256> number;
  // Copied out of the shared work area, which export_number_value has just filled, before the
  // field is written.
  number.ref().assign(XJTMPC.stx.ref().prefix(len));
  WRITE_SVAL(number.ref());
}

}  // namespace

int32_t IGET_QA_NUM_VAL(int32_t& symbol) {
  int32_t text = INQ_QA_NUM(symbol);
  return text > 0 ? IGETTEX_2_STX256(text) : 0;
}

void WRITE_SVAL(TextRef text) {
  int32_t slot = 5;
  ASSIGN_C_STRING(slot, text);
  write_field();
}

void WRITE_SVAL0(TextRef text) {
  int32_t slot = 5;
  ASSIGN_C_STRING(slot, text);
  write_field_plain();
}

void WRITE_QA_ATTRIBS_HEADER() {
  export_columns.clear();
  // Positions run from 7 to at most 100, so at most 100 - 7 + 1 = 94 columns; two tags give
  // positions 7 and 8.
  const int32_t count = std::clamp(IGET_NUM_USER_TAGS(), 0, 100 - kFirstUserTagPosition + 1);
  for (int32_t j = 0; j < count; ++j) export_columns.push_back(kFirstUserTagPosition + j);
  if (get_attribs_header() != 1) return;
  FixedText<256> field("QA_NUM");
  WRITE_SVAL(field.ref());
  // One line end is written either way: here without columns, otherwise after the last column.
  if (export_columns.empty()) write_newline();
  for (size_t j = 0; j < export_columns.size(); ++j) {
    write_separator();
    field.ref().assign(QA.tag[export_columns[j] - 1].ref().trimmed());
    WRITE_SVAL(field.ref());
  }
  if (!export_columns.empty()) write_newline();
}

void WRITE_QA_ATTRIBS0(int32_t& symbol) {
  write_number_field(symbol);
  FixedText<256> value;
  for (const int32_t position : export_columns) {
    // Written before the key and value checks, so a missing value still holds its column: no
    // number, no first value and M8 give ",,M8".
    write_separator();
    int32_t key = qa_position_key(position);
    if (key == 0) continue;
    int32_t kind = kExportSymbolKind, unused = 0, not_found = 1;
    GET_NGA_SVAL(kind, symbol, key, value.ref(), unused, not_found);
    if (not_found == 0) WRITE_SVAL(value.ref());
  }
  write_newline();
}

void WRITE_QA_ATTRIBS_DATA() {
  for_each_exported_qa_symbol([](int32_t n) { WRITE_QA_ATTRIBS0(n); });
}

void EXPORT_QA_ATTRIBS_CORE() {
  WRITE_QA_ATTRIBS_HEADER();
  WRITE_QA_ATTRIBS_DATA();
}

void WRITE_QA_COORD_STR(int32_t& symbol, TextRef text) {
  if (INQ_HAS_QA_PT1(symbol) != 1) return;
  int32_t key = qa_position_key(kQaPointPosition), kind = kExportSymbolKind, unused = 0, not_found = 1;
  GET_NGA_SVAL(kind, symbol, key, text, unused, not_found);
  if (not_found != 0) return;
  // Without a number the separator is dropped too, so the line starts with the point:
  // "12;100.0000,200.0000" but "1.5000,2.5000,0".
  if (coords_with_numbers != 0 && export_number_value(symbol) > 0) {
    write_number_field(symbol);
    write_separator();
  }
  // Written plain because the point's own commas would make WRITE_SVAL quote it under a comma
  // separator.
  WRITE_SVAL0(text);
  write_newline();
}

void DUMP_MURDAX_COORDS(int32_t& flag) {
  // Kept at file level because WRITE_QA_COORD_STR receives only the symbol and a buffer; set
  // before the walk starts.
  coords_with_numbers = flag;
  for_each_exported_qa_symbol([](int32_t n) {
    FixedText<256> text;
    WRITE_QA_COORD_STR(n, text.ref());
  });
}
