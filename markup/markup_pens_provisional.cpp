// PROVISIONAL: markup/ stand-in: the QA settings replace it.
// Until the QA settings are built, QA symbols are drawn with pen 1 and have
// the size of a fresh setting.
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"

int32_t get_qa_pen() { return 1; }
double get_qa_symbol_size() { return 5.0; }
void select_qa_pen() {
  int32_t pen = get_qa_pen();
  set_entity_pen(pen);
}
