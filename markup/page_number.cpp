// The page a mark-up entity lies on, recorded as its page-number attribute.
#include "database/attributes.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "markup/markup_state.h"
#include "runtime/engine_trace.h"

// Records the current page on entity n of the kind. Nothing is recorded (the
// entity shows on every page) unless the page-number attribute is registered
// and a page is current; a registered attribute without a current page is a
// fault worth a trace line.
void STO_PAGENUM(int32_t& n, int32_t& kind) {
  int32_t key = XJLAY0.page_number_key;
  int32_t page = SKETCH.current_page;
  if (key != 0 && page == 0) {
    WRT_S(FixedText<32>("SHOULD NOT HAPPEN (why?)"));
    WRT_S(FixedText<48>("page attribute known, current page 0"));
    WRT_SI(FixedText<16>("IDXNGA_PAGENUM="), key);
  }
  if (key != 0 && page != 0 && n > 0) IPUTNGA(kind, n, key, page);
}
