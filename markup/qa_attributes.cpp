// The engine's side of the QA attribute tags and QA number texts.
#include "markup/qa_attributes.h"

#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "files/upcalls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "markup/qa_attdef.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/text_entities.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {

constexpr int32_t kUserPositions = 94;

// The copy of the attribute name table taken when the user tags are loaded.
struct NameSnapshot {
  std::vector<std::string> names;
};
NameSnapshot name_snapshot;

int32_t clamp_position(int32_t position) { return std::clamp(position, 1, 100); }

void to_slot(int32_t slot, TextRef text) { ASSIGN_C_STRING(slot, text); }

// Key of position j from its tag name (added to the name table when new).
int32_t name_key(int32_t j) {
  FixedText<32> name;
  name.ref().assign(QA.tag[j - 1].ref().view());
  int32_t len = 32;
  return INIT_NGA(name.ref(), len);
}

// A user tag's attribute name key, and the dimension roles its bits give it
// (4 the dimension value, 8 and 16 the two tolerances).
void key_user_tag(int32_t j, int32_t bits) {
  QA.key[j - 1] = name_key(j);
  for (int32_t role = 0; role < 3; ++role)
    if ((bits & (4 << role)) != 0) QA.special_key[role] = QA.key[j - 1];
}

// The user tags read: their count, the mode, and the copy the drawing keeps.
void end_user_tags(int32_t n) {
  QA.user_tag_count = n;
  QA.user_tags = 1;
  STORE_USER_QA_ATTRIBS();
}

}  // namespace

void ADD_QA_NGA_TO_NGAS_LIST(int32_t& position) {
  const int32_t j = clamp_position(position);
  if (QA.key[j - 1] == 0) QA.key[j - 1] = name_key(j);
}

// A table of more than 94 tags gives its first 94: the positions after the
// six reserved ones end at 100.
void READ_QA_TAGS_FROM_ATTDEF_INI() {
  int32_t n = open_attdef_table();
  if (n > kUserPositions) {
    ctrace_printf("QA attribute table: %d tags, the first %d taken\n", n, kUserPositions);
    n = kUserPositions;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t j = i + kFirstUserPosition - 1;
    int32_t tag = i;
    const int32_t bits = read_attdef_tag(tag);
    QA.value[j - 1].assign("");
    if ((bits & 1) != 0) QA.tag[j - 1].assign(get_cstring(1).substr(0, 32));
    if ((bits & 2) != 0) QA.value[j - 1].assign(get_cstring(2));
    key_user_tag(j, bits);
  }
  end_user_tags(n);
}

// A drawing's own tags (its _INFO_QA_ATTRIBS block): the names from the
// reader, the default values only where the drawing gives one; more than
// the 94 user positions give their first 94.
void READ_QA_TAGS_FROM_DWG(int32_t& count) {
  int32_t n = std::max(count, 0);
  if (n > kUserPositions) {
    ctrace_printf("READ_QA_TAGS_FROM_DWG: %d tags, the first %d taken\n", n, kUserPositions);
    n = kUserPositions;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t j = i + kFirstUserPosition - 1;
    int32_t tag = i;
    const int32_t bits = read_qa_tag(tag);
    QA.tag[j - 1].assign(get_cstring(1).substr(0, 32));
    if ((bits & 2) != 0) QA.value[j - 1].assign(get_cstring(2));
    key_user_tag(j, bits);
  }
  end_user_tags(n);
}

// The reader's name list counts from 0, the attribute names from 1: the
// first position without a key whose tag is that name gets key index + 1.
void MATCH_QA_NGA(int32_t& index) {
  FixedText<32> wanted;
  wanted.ref().assign(get_cstring(1).substr(0, 32));
  for (int32_t j = 1; j <= 100; ++j) {
    if (QA.key[j - 1] != 0) continue;
    FixedText<32> tag;
    tag.ref().assign(QA.tag[j - 1].ref().view());
    if (tag.ref().view() == wanted.ref().view()) {
      QA.key[j - 1] = index + 1;
      return;
    }
  }
}

void IGET_NEXT_TAG(int32_t& index) {
  const int32_t i = std::clamp(index, 1, kNgaNameCount);
  FixedText<256> name;
  name.ref().assign(XJNGNM.name(i).view());
  to_slot(1, name.ref());
}

void clear_user_qa_attribute_count() { name_snapshot.names.clear(); }

void STORE_USER_QA_ATTRIBS() {
  const int32_t count = std::clamp(XJLPTX.name_count, 0, kNgaNameCount);
  name_snapshot.names.clear();
  for (int32_t k = 1; k <= count; ++k) name_snapshot.names.emplace_back(XJNGNM.names[k - 1], kNgaNameSize);
}

int32_t IGET_NUMNGA_STO() { return int32_t(name_snapshot.names.size()); }

int32_t IGET_NUM_USER_TAGS() { return QA.user_tag_count; }

void GET_USER_TAG(int32_t& position) {
  FixedText<256> buffer;
  buffer.ref().assign(QA.tag[clamp_position(position) - 1].ref().view());
  to_slot(1, buffer.ref());
}

void GET_USER_DEFVAL(int32_t& position) {
  FixedText<256> buffer;
  buffer.ref().assign(QA.value[clamp_position(position) - 1].ref().view());
  to_slot(1, buffer.ref());
}

void SET_USER_DEFVAL(int32_t& position) {
  FixedText<256> buffer;
  int32_t slot = 1, n = 256;
  RETRIEVE_C_STRING(slot, buffer.ref(), n);
  QA.value[clamp_position(position) - 1].assign(buffer.ref().view());
}

int32_t IGET_ATTRIB_VAL(int32_t& tag) {
  const int32_t j = clamp_position(tag + kFirstUserPosition - 1);
  if (QA.last_picked <= 0) return 0;
  if (QA.key[j - 1] == 0) QA.key[j - 1] = attribute_name_index(QA.tag[j - 1].ref().view());
  if (QA.key[j - 1] == 0) return 0;
  FixedText<256> value;
  value.ref().fill_blank();
  int32_t kind = kSymbol, n = QA.last_picked, len = 0;
  GETNGA(kind, n, QA.key[j - 1], value.ref(), len);
  if (len <= 0) return 0;
  to_slot(1, value.ref());
  return 1;
}

void GET_DIMVAL(int32_t& which) {
  FixedText<256> value;
  value.ref().fill_blank();
  if (which >= 0 && which <= 2 && QA.last_symbol > 0 && QA.special_key[which] > 0) {
    int32_t kind = kSymbol, n = QA.last_symbol, len = 0;
    GETNGA(kind, n, QA.special_key[which], value.ref(), len);
  }
  to_slot(1, value.ref());
}

void GET_DRAWING_HEIGHT(double& height) {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  height = std::fabs(ymax - ymin);
}

void GET_QANUM_STRING(int32_t& n) {
  FixedText<256> text;
  text.ref().fill_blank();
  IGET_TEXTVAL(n, text.ref());
  to_slot(1, text.ref());
}

void REPLACE_QANUM(int32_t& n, double& height, double& width_factor) {
  GSTSTR(n);
  FixedText<256> text;
  int32_t slot = 1, size = 256, len = 0;
  RETRIEVE_C_STRING_LEN(slot, text.ref(), size, len);
  XJTMPC.stx.ref().fill_blank();
  XJTMPC.stx.ref().assign(text.ref().prefix(len));
  SET_SYM_HEIGHT(height);
  SET_SYM_WDSCAL(width_factor);
  PUTTEX1(len);
  PSTSTR(n);
}
