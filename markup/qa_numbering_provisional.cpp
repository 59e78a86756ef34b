// PROVISIONAL: markup/ stand-in: the QA symbols' attribute updating replaces it.
// The QA tag table's keys, names and values as the native drawing files
// read and write them.
#include <algorithm>

#include "database/attributes.h"
#include "files/upcalls.h"
#include "markup/qa_tags.h"

int32_t& qa_special_key(int32_t i) { return QA.special_key[std::clamp(i, 1, 4) - 1]; }
int32_t& qa_tag_key(int32_t i) { return QA.key[std::clamp(i, 1, 100) - 1]; }
TextRef qa_tag_name(int32_t i) { return QA.tag[std::clamp(i, 1, 100) - 1].ref(); }
TextRef qa_tag_value(int32_t i) { return QA.value[std::clamp(i, 1, 100) - 1].ref(); }

void set_qa_user_tags(int32_t count) {
  QA.user_tag_count = count;
  if (count > 0) QA.user_tags = 1;
}
