// Test fakes of the mark-up services of the reports: the extents as set, the
// QA number text through the views' QA fakes.
#include "database/text_store.h"
#include "inquiry/fakes/report_fakes.h"
#include "inquiry/upcalls.h"
#include "views/upcalls.h"

void GET_EXTENTS(double& xmin, double& ymin, double& xmax, double& ymax) {
  const double* e = inquiry_report_fakes().extents;
  xmin = e[0];
  ymin = e[1];
  xmax = e[2];
  ymax = e[3];
}

int32_t IGET_QA_NUM_VAL(int32_t& symbol) {
  int32_t text = INQ_QA_NUM(symbol);
  if (text == 0) return 0;
  return IGET_TEXTVAL(text, XJTMPC.stx.ref());
}
