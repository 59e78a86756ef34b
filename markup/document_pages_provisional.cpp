// PROVISIONAL: markup/ stand-in: the mark-up and QA state (SKETCH) replaces it.
// The shown document's pages kept in the least mark-up state
// until the mark-up and QA state (SKETCH) is built; replace it then.
#include "database/upcalls.h"
#include "markup/markup_state.h"

void set_markup_document_pages(int32_t& page_count, int32_t& current_page) {
  SKETCH.page_count = page_count;
  SKETCH.current_page = current_page;
}
