#include "markup/qa_tags.h"

#include "database/upcalls.h"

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
  clear_qa_attrib_tables();
  QA.tag_count = 0;
  QA.user_tag_count = 0;
}
