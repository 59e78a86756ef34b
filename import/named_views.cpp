// The named views of the drawing (at most 128): stored by the reader's view
// pass (not while an external reference is translated) and by the native
// drawing files, read back by the drawing-file writer.
#include <algorithm>
#include <array>

#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "import/dxf_state.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kMaxViewsNamed = 128;
constexpr int32_t kViewValues = 10;

struct NamedView {
  double values[kViewValues] = {};  // centre x, y, height, width, direction (3), target (3)
  FixedText<56> name;
};
std::array<NamedView, kMaxViewsNamed> views;
int32_t view_count = 0;

bool in_table(int32_t n) { return n >= 1 && n <= kMaxViewsNamed; }

}  // namespace

int32_t named_view_count() { return view_count; }
void set_named_view_count(int32_t count) { view_count = std::clamp(count, 0, kMaxViewsNamed); }

void STORE_VIEW(int32_t& n, double* values, TextRef name) {
  if (!in_table(n)) return;
  std::copy(values, values + kViewValues, views[n - 1].values);
  views[n - 1].name.assign(name.view().substr(0, 56));
}

void STORE_VIEW(double* values, int32_t& n) {
  if (DXFXREFS.translating != 0) return;
  if (!in_table(n)) {
    ctrace_printf("STORE_VIEW %d %s: refused, the table holds %d views\n", n, get_cstring(1).c_str(),
                  kMaxViewsNamed);
    return;
  }
  std::copy(values, values + kViewValues, views[n - 1].values);
  views[n - 1].name.assign(get_cstring(1).substr(0, 56));
  view_count = n;
}

void named_view(int32_t n, double* values, TextRef name) {
  if (!in_table(n)) return;
  std::copy(views[n - 1].values, views[n - 1].values + kViewValues, values);
  name.assign(views[n - 1].name.view());
}
