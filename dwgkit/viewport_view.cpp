// The view of a paper-space viewport kept in the ACAD application's data
// ("MVIEW"): R12 files and R13/R14 drawings keep it there; later DXF gives it
// as the VIEWPORT's own groups, its frozen layers as handles, and leaves that
// data out. The items become those groups and the data goes.
#include "dwgkit/viewport_view.h"

#include <cstddef>
#include <numbers>
#include <string_view>
#include <vector>

#include "dwgkit/text_utils.h"

namespace dwgkit {

namespace {

// The layer of that name (case ignored), searched in the table as it stands:
// the front ends call this before the drawing's lookups are built.
const Record* layer_named(const Drawing& d, std::string_view name) {
  for (uint32_t i : d.table(TableKind::Layer).records)
    if (equal_ignore_case(d.at(i).name(), name)) return &d.at(i);
  return nullptr;
}

}  // namespace

void view_from_mview_data(Record& r, const Drawing& d) {
  size_t begin = r.xdata.size();
  std::string_view app;
  for (size_t i = 0; i < r.xdata.size(); ++i) {
    if (r.xdata[i].code == 1001) app = r.text_of(r.xdata[i]);
    if (equal_ignore_case(app, "ACAD") && r.xdata[i].code == 1000 && r.text_of(r.xdata[i]) == "MVIEW") {
      begin = i;
      break;
    }
  }
  // The items after "MVIEW" and its "{", each of the code it must have.
  static constexpr int16_t kItems[] = {1070, 1010, 1010, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1070, 1070,
                                       1070, 1070, 1070, 1070, 1070, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070};
  constexpr size_t kCount = sizeof kItems / sizeof kItems[0];
  if (begin + 2 + kCount >= r.xdata.size() || r.xdata[begin + 1].code != 1002) return;
  const Group* v = &r.xdata[begin + 2];
  for (size_t k = 0; k < kCount; ++k)
    if (v[k].code != kItems[k]) return;
  auto real = [&](size_t k) { return v[k].real; };
  auto integer = [&](size_t k) { return v[k].integer; };
  // The layers frozen in it: names (1003) inside the next braces.
  std::vector<Handle> frozen;
  size_t end = begin + 2 + kCount;
  if (r.xdata[end].code == 1002 && r.text_of(r.xdata[end]) == "{") {
    for (++end; end < r.xdata.size() && r.xdata[end].code == 1003; ++end)
      if (const Record* layer = layer_named(d, r.text_of(r.xdata[end]))) frozen.push_back(layer->handle);
    ++end;  // its "}"
  }
  if (end < r.xdata.size() && r.xdata[end].code == 1002) ++end;  // the closing "}"
  const int64_t mode = integer(10), icon = integer(13);
  int64_t status = (mode & 0x1F) | 0x8000 | 0x40000 | 0x80000;  // always set, grid beyond limits, adaptive grid
  if (icon & 1) status |= 0x20;
  if (icon & 2) status |= 0x40;
  if (integer(14)) status |= 0x100;  // snap
  if (integer(15)) status |= 0x200;  // grid
  if (integer(16)) status |= 0x400;  // isometric snap
  if (integer(25)) status |= 0x800;  // hidden lines removed when plotting
  if (integer(17) == 1) status |= 0x1000;  // isometric plane top
  if (integer(17) == 2) status |= 0x2000;  // isometric plane right
  r.add_point(12, real(5), real(6), 0, false);
  r.add_point(13, real(19), real(20), 0, false);
  r.add_point(14, real(21), real(22), 0, false);
  r.add_point(15, real(23), real(24), 0, false);
  r.add_point(16, v[2].point[0], v[2].point[1], v[2].point[2]);
  r.add_point(17, v[1].point[0], v[1].point[1], v[1].point[2]);
  r.add_real(42, real(7));
  r.add_real(43, real(8));
  r.add_real(44, real(9));
  r.add_real(45, real(4));
  r.add_real(50, real(18) * 180.0 / std::numbers::pi);
  r.add_real(51, real(3) * 180.0 / std::numbers::pi);
  r.add_integer(72, integer(11));
  for (Handle h : frozen) r.add_handle(331, h);
  r.add_integer(90, status);
  // The data goes, and the application with it when nothing else is left.
  r.xdata.erase(r.xdata.begin() + std::ptrdiff_t(begin), r.xdata.begin() + std::ptrdiff_t(end));
  if (begin > 0 && r.xdata[begin - 1].code == 1001 && (begin == r.xdata.size() || r.xdata[begin].code == 1001))
    r.xdata.erase(r.xdata.begin() + std::ptrdiff_t(begin) - 1);
}

}  // namespace dwgkit
