// Putting the pick aids back after a redraw of the view during a locate.
#include "views/pick_aid_redraw.h"

#include "database/upcalls.h"
#include "display/upcalls.h"
#include "views/upcalls.h"

PickAidState pick_aid_state;

namespace {

constexpr int32_t kCurveVertices = 3, kSurfaceReferences = 6, kSymbolsBase = 100;

}  // namespace

void CHECK_HIGHLITE() {
  PickAidState& aid = pick_aid_state;
  if (aid.code == kCurveVertices) {
    DWCUPT();
  } else if (aid.code == kSurfaceReferences) {
    // The redraw wiped the markers the flag says are shown; drawing them
    // again (which flips the flag) leaves them shown, so the picker's own
    // second drawing still takes them away.
    if (aid.surface_markers_shown != 0) {
      aid.surface_markers_shown = 0;
      DWPLRF();
    }
  } else if (aid.code > kSymbolsBase) {
    int32_t kinds = aid.code - kSymbolsBase, mode = markup_text_move_switch(), count = 0;
    DWSYRF(kinds, mode, count);
  }
}
