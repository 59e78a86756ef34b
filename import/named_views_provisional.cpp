// PROVISIONAL: import/ stand-in: the drawing import's view table replaces it.
// The named views of the drawing (at most 128) as the native drawing files
// read and write them.
#include <algorithm>
#include <array>

#include "files/upcalls.h"

namespace {
struct NamedView {
  double values[10] = {};
  FixedText<56> name;
};
std::array<NamedView, 128> views;
int32_t view_count = 0;
}  // namespace

int32_t named_view_count() { return view_count; }
void set_named_view_count(int32_t count) { view_count = std::clamp(count, 0, 128); }

void STORE_VIEW(int32_t& n, double* values, TextRef name) {
  if (n < 1 || n > 128) return;
  std::copy(values, values + 10, views[n - 1].values);
  views[n - 1].name.assign(name.view().substr(0, 56));
}

void named_view(int32_t n, double* values, TextRef name) {
  if (n < 1 || n > 128) return;
  std::copy(views[n - 1].values, views[n - 1].values + 10, values);
  name.assign(views[n - 1].name.view());
}
