// Questions about QA symbols that the menus, the exports, the file writers
// and the start-up zoom ask: whether a symbol is a QA symbol, which text shows
// its number, which QA attributes it carries and their values.
#include "markup/qa_inquiries.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/attributes.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "markup/qa_attributes.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "inquiry/block_names.h"
#include "markup/qa_tags.h"
#include "runtime/char_words.h"
#include "text/text_entities.h"
#include "database/entity_ids.h"

namespace {

// The block base names of the QA symbols.
constexpr std::array<std::string_view, 5> kQaBlocks = {"QASYM8", "QASYM7", "QASYM6", "QASYM5", "QACIRC"};

}  // namespace

int32_t qa_position_key(int32_t position) { return position >= 1 && position <= 100 ? QA.key[position - 1] : 0; }

int32_t IS_QASYM(int32_t& n) {
  FixedText<256> name;
  int32_t len = 0;
  GET_BLOCK_NAME0(n, name.ref(), len);
  CONVERT_UPPER(name.ref(), len);
  if (len <= 4) return 0;
  const std::string_view head = name.view().substr(0, 5);
  return head == "QASYM" || head == "QACIR" ? 1 : 0;
}

int32_t INQ_ID_OWNER(int32_t& n, int32_t& kind) {
  int32_t key = qa_position_key(kOwnerPosition);
  if (key == 0) return 0;
  int32_t mode = 1, not_found = 0;
  return IGETNGA(kind, n, key, mode, not_found);
}

int32_t INQ_IS_QA_NUM(int32_t& text, int32_t& owner) {
  int32_t kind = kSymbol;
  const int32_t id = INQ_ID_OWNER(text, kind);
  if (id <= 0) return 0;
  owner = id;
  return 1;
}

// Any positive owner answers: neither the owner's kind nor its existence is
// checked, so a leader whose symbol was deleted is still known as a leader.
int32_t INQ_IS_QA_LEADER(int32_t& plane, int32_t& owner) {
  int32_t kind = kPlane;
  const int32_t id = INQ_ID_OWNER(plane, kind);
  owner = id > 0 ? id : 0;
  return id > 0 ? 1 : 0;
}

// Positions 1..6 count too, so a drawing that had a QA symbol placed reports
// the six fixed positions even without user tags: what a writer must store.
int32_t INQ_HAS_QA_TAGS() {
  const int32_t count = std::min(6 + QA.user_tag_count, 100);
  for (int32_t i = 1; i <= count; ++i)
    if (QA.key[i - 1] >= 1 && QA.key[i - 1] <= XJLPTX.name_count) return count;
  return 0;
}

int32_t INQ_QA_NUM(int32_t& isym) {
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    int32_t texts = 1, mode = 0;
    if (G_SY_INACT(texts, n, mode)) continue;
    int32_t owner = 0;
    if (INQ_IS_QA_NUM(n, owner) == 1 && owner == isym) return n;
  }
  return 0;
}

int32_t INQ_HAS_QA_ATTRIB(int32_t& symbol, int32_t& position) {
  const int32_t key = qa_position_key(position);
  if (key == 0) return 0;
  int32_t kind = kSymbol, count = 0;
  int32_t keys[kNgaMaxListedKeys] = {};
  INQNGT(kind, symbol, keys, count);
  return std::find(keys, keys + count, key) != keys + count ? 1 : 0;
}

int32_t INQ_HAS_QA_PT1(int32_t& symbol) {
  int32_t position = kPointPosition;
  return INQ_HAS_QA_ATTRIB(symbol, position);
}

void GET_REFSYM_BASE_NAME(int32_t& symbol, TextRef name) {
  GSTSTR(symbol);
  int32_t n = 0;
  UNPACK_SYMSTR(n);
  std::string_view text = XJTMPC.stx.ref().prefix(n);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.back() == '|') text.remove_suffix(1);
  if (text.size() >= 3 && text.substr(text.size() - 3) == "$X$") text.remove_suffix(3);
  // Folders are joined with "/" here, with a backslash in drawings from elsewhere.
  const size_t slash = text.find_last_of("\\/");
  if (slash != std::string_view::npos) text.remove_prefix(slash + 1);
  name.assign(text);
  int32_t len = static_cast<int32_t>(std::min<size_t>(text.size(), static_cast<size_t>(name.size())));
  CONVERT_UPPER(name, len);
}

int32_t INQ_HAS_QA_SYMS() {
  const int32_t markup_layer = IDX_MU_LAYER();
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    int32_t number = n;
    GSTSTR(number);
    if (XJTEXT.rec.word(symbol_word::kCode) < 1 || IS_BITMAP() == 1 || IS_TEXT() == 1) continue;
    int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
    if (IGETLAY(attr) != markup_layer) continue;
    FixedText<256> name;
    GET_REFSYM_BASE_NAME(number, name.ref());
    if (std::find(kQaBlocks.begin(), kQaBlocks.end(), name.ref().trimmed()) != kQaBlocks.end()) return 1;
  }
  return 0;
}

void GET_NGA_SVAL(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t&, int32_t& not_found) {
  text.fill_blank();
  not_found = 1;
  int32_t len = -1;  // stays when the key is absent
  GETNGA(kind, n, key, text, len);
  if (len >= 0) not_found = 0;
}

int32_t IGET_TEXTVAL(int32_t& n, TextRef text) {
  GSTSTR(n);
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  len = std::clamp(len, 0, text.size());
  text.assign(XJTMPC.stx.ref().prefix(len));
  return len;
}

int32_t INQ_QA_HAS_USER_ATTRIBS(int32_t& symbol) {
  if (QA.user_tag_count <= 0) return 0;
  int32_t kind = kSymbol, count = 0;
  int32_t keys[kNgaMaxListedKeys] = {};
  INQNGT(kind, symbol, keys, count);
  const int32_t last = std::min(6 + QA.user_tag_count, 100);
  for (int32_t i = 0; i < count; ++i) {
    if (keys[i] < 1 || keys[i] > std::min(XJLPTX.name_count, kNgaNameCount)) continue;
    const std::string_view name = XJNGNM.name(keys[i]).view();
    for (int32_t j = 7; j <= last; ++j) {
      FixedText<kNgaNameSize> tag;
      tag.ref().assign(QA.tag[j - 1].ref().view());
      if (tag.ref().view() == name) return 1;
    }
  }
  return 0;
}

void INIT_QA_PEN(int32_t& pen) { QA.pen = pen; }
