// A new or cleared drawing: the QA numbering starts again from the settings
// and the mark-up and QA pens go back to those of the settings.
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"

void reset_markup_qa_state() {
  reset_qa_numbering();
  restore_markup_pens();
  restore_qa_pen();
  refresh_markup_pens();
}
