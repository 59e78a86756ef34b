// PROVISIONAL: documents/ stand-in: the layout, page and named-view selection dialogs replace it.
// Until then the layout choice steps through the drawing's layouts (model
// space first) without a list, and the page list keeps the page.
#include "documents/layouts_pages.h"
#include "documents/session_list.h"
#include "dwgread/layouts.h"
#include "runtime/trace.h"

int32_t select_page(int32_t page, int32_t count) {
  ctrace_printf("select_page: %d of %d\n", page, count);
  return page;
}

int32_t select_layout(int32_t value, int32_t mode, int32_t) {
  const int32_t slot = session_list.hist_current >= 1 ? session_list.hist_slot[session_list.hist_current] : 0;
  const int32_t index = find_drawing_layouts(slot);
  const int32_t count = index >= 0 ? layout_table[size_t(index)].count() : 0;
  if (count <= 1) return value;
  // Model space is -1, then the layout records 0..count-1.
  if (mode == 3) return value <= -1 ? count - 1 : value - 1;
  return value >= count - 1 ? -1 : value + 1;
}
