// PROVISIONAL: markup/ stand-in: the QA exports replace it.
// The QA number text of the inquiry reports.
#include <algorithm>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/qa_inquiries.h"

int32_t IGET_QA_NUM_VAL(int32_t& symbol) {
  int32_t text = INQ_QA_NUM(symbol);
  if (text <= 0) return 0;
  GSTSTR(text);
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  return std::clamp(len, 0, XJTMPC.stx.ref().size());
}
