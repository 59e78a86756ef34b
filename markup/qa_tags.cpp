#include "markup/qa_tags.h"

#include <algorithm>

#include "database/upcalls.h"
#include "files/upcalls.h"
#include "import/upcalls.h"
#include "documents/upcalls.h"
#include "views/upcalls.h"

QaBlock QA;

void INIT_QA_NGAS() {
  reset_qa_attrib_count();
  for (int32_t& f : QA.tag_flag) f = 0;
  for (int32_t& c : QA.counter) c = 0;
  static const char* const kReserved[6] = {"QA_PT1", "QA_NUM", "QA_LEADER", "QA_OWNER", "ID_ENT", "ID_OWNER"};
  for (int32_t k = 0; k < 6; ++k) QA.tag[k].assign(kReserved[k]);
  for (int32_t k = 6; k < 100; ++k) {
    QA.tag[k].assign("");
    QA.value[k].assign("");
  }
  for (int32_t& k : QA.key) k = 0;
  for (int32_t& k : QA.special_key) k = 0;
  QA.user_tags = 0;
  clear_qa_attrib_tables();
  QA.tag_count = 0;
  QA.user_tag_count = 0;
}

// The QA tag table as the engine's drawing files read and write it.
int32_t& qa_special_key(int32_t i) { return QA.special_key[std::clamp(i, 1, 4) - 1]; }
int32_t& qa_tag_key(int32_t i) { return QA.key[std::clamp(i, 1, 100) - 1]; }
TextRef qa_tag_name(int32_t i) { return QA.tag[std::clamp(i, 1, 100) - 1].ref(); }
TextRef qa_tag_value(int32_t i) { return QA.value[std::clamp(i, 1, 100) - 1].ref(); }

void set_qa_user_tags(int32_t count) {
  QA.user_tag_count = count;
  if (count > 0) QA.user_tags = 1;
}

// The reset mark a drawing's extended data sets for the user's QA
// attribute settings.
void clear_qa_attribute_reset_flag() { QA.reset_mark = 0; }
void set_qa_attribute_reset_flag() { QA.reset_mark = 1; }

// Whether the drawing holds QA symbols, for the sub-drawing writer, and the
// QA attribute mode, which makes swapping drawings clear more.
int32_t qa_symbols_in_use() { return INQ_HAS_QA_SYMS(); }
int32_t qa_attribute_mode() { return QA.attribute_mode; }
