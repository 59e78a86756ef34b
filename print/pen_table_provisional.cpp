// PROVISIONAL: print/ stand-in: the print settings and the print run replace it.
// Until printing is built: drawing pens are printed through the pen mapping
// table, as the setting's default has it, and the pen table only keeps the
// widths the print entries set for a run.
#include <array>

#include "documents/upcalls.h"

namespace {
constexpr int32_t kPrintPens = 300;
std::array<int32_t, kPrintPens + 1> pen_widths{};
int32_t no_pen_width = 0;
}  // namespace

int32_t print_maps_pens() { return 1; }

int32_t& print_pen_width(int32_t pen) {
  if (pen < 1 || pen > kPrintPens) {
    no_pen_width = 0;
    return no_pen_width;
  }
  return pen_widths[static_cast<size_t>(pen)];
}
