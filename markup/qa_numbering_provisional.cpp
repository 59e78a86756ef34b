// PROVISIONAL: markup/ stand-in: the QA symbols' numbering replaces it.
// The QA numbering the native drawing files keep with a drawing (next number,
// increment, alphanumeric prefix, last QA text), held here until the QA
// tools are built; and the QA tag table's keys, names and values.
#include <algorithm>
#include <string>

#include "database/attributes.h"
#include "files/upcalls.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"

namespace {
struct QaNumbering {
  int32_t next = 1;
  int32_t increment = 1;
  std::string prefix;
  std::string last_text;
};
QaNumbering numbering;

std::string from_slot_1() {
  int32_t slot = 1, len = 0;
  FixedText<256> text;
  RETRIEVE_C_STRING(slot, text, len);
  return text.str();
}

int32_t to_slot_1(const std::string& text) {
  if (text.empty()) return 0;
  int32_t slot = 1;
  FixedText<256> t(text);
  ASSIGN_C_STRING(slot, t);
  return 1;
}
}  // namespace

void get_qa_next_number(int32_t& n) { n = numbering.next; }
void set_qa_next_number(int32_t& n) { numbering.next = n; }
int32_t get_qa_number_increment() { return numbering.increment; }
void set_qa_number_increment_f(int32_t& n) { numbering.increment = n; }
int32_t get_qa_alpha_prefix() { return to_slot_1(numbering.prefix); }
void set_qa_alpha_prefix(int32_t& flag) { numbering.prefix = flag != 0 ? from_slot_1() : std::string(); }
int32_t get_qa_last_text() { return to_slot_1(numbering.last_text); }
void set_qa_last_text(int32_t& flag) { numbering.last_text = flag > 0 ? from_slot_1() : std::string(); }

int32_t INQ_HAS_QA_TAGS() {
  const int32_t q = 6 + QA.user_tag_count;
  for (int32_t i = 1; i <= std::min(q, 100); ++i)
    if (QA.key[i - 1] >= 1 && QA.key[i - 1] <= XJLPTX.name_count) return std::min(q, 100);
  return 0;
}

int32_t& qa_special_key(int32_t i) { return QA.special_key[std::clamp(i, 1, 4) - 1]; }
int32_t& qa_tag_key(int32_t i) { return QA.key[std::clamp(i, 1, 100) - 1]; }
TextRef qa_tag_name(int32_t i) { return QA.tag[std::clamp(i, 1, 100) - 1].ref(); }
TextRef qa_tag_value(int32_t i) { return QA.value[std::clamp(i, 1, 100) - 1].ref(); }

void set_qa_user_tags(int32_t count) {
  QA.user_tag_count = count;
  if (count > 0) QA.user_tags = 1;
}
