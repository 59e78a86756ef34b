// PROVISIONAL: dxfwrite/ stand-in: the plane export (the issue in which every
// mark-up comes back from its edit file) replaces this file. Until then a
// plane that would have to be written is traced and fails the save, so that
// no save drops mark-ups unnoticed.
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "runtime/trace.h"

namespace {

// The first entity of the kind's range that would be written fails the save.
template <typename Inactive, typename Words>
void refuse_first(int32_t kind, const char* what, Inactive inactive, Words words) {
  int32_t first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n;
    if (inactive(number)) continue;
    int32_t pen_word = 0, layer_word = 0;
    words(number, pen_word, layer_word);
    if (entity_passes_filters(pen_word, layer_word) == 0) continue;
    ctrace_printf("%s %d not written yet\n", what, n);
    fail_export("an entity cannot be written yet");
    return;
  }
}

}  // namespace

void DXFOUT_PLANES() {
  refuse_first(
      6, "DXFOUT_PLANES: plane", [](int32_t& n) { return G_PL_INACT(n); },
      [](int32_t& n, int32_t& pen, int32_t& layer) {
        GSTPLA(n);
        pen = XJPLAN.rec.word(plane_word::kPen);
        layer = XJPLAN.rec.word(plane_word::kLayer);
      });
}
