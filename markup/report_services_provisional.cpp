// PROVISIONAL: markup/ stand-in: the drawing extents and the QA number text
// of the inquiry reports, until the QA symbol placement and the QA exports
// are built (which replace this file).
#include <algorithm>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/qa_inquiries.h"
#include "views/zoom.h"

void GET_EXTENTS(double& xmin, double& ymin, double& xmax, double& ymax) {
  double ext[6] = {};
  if (XJCONT.extents_valid != 0) {
    std::copy(XJCONT.extents, XJCONT.extents + 6, ext);
  } else {
    CALC_RANGE(ext);
  }
  xmax = ext[0];
  xmin = ext[1];
  ymax = ext[2];
  ymin = ext[3];
}

int32_t IGET_QA_NUM_VAL(int32_t& symbol) {
  int32_t text = INQ_QA_NUM(symbol);
  if (text <= 0) return 0;
  GSTSTR(text);
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  return std::clamp(len, 0, XJTMPC.stx.ref().size());
}
