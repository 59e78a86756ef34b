// PROVISIONAL: documents/ stand-in: the session list and the swapping of drawings replace it.
// The least of the session's layout data and of the sub-drawing write that
// the import needs: a layout table per drawing slot (numbers -2..64, with
// -2, -1 and 0 as their own start values) and the database written as a
// named sub-drawing of a drawing file in the work folder.
#include <array>
#include <map>

#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "import/upcalls.h"

namespace {

constexpr int32_t kFirstLayout = -2, kLastLayout = 64;

struct SlotLayouts {
  std::array<int32_t, kLastLayout - kFirstLayout + 1> index{};
  int32_t current = 0;
  SlotLayouts() {
    for (int32_t n = kFirstLayout; n <= 0; ++n) index[size_t(n - kFirstLayout)] = n;
  }
};

std::map<int32_t, SlotLayouts> slots;
int32_t spare = 0;

}  // namespace

int32_t& session_layout_index(int32_t slot, int32_t layout) {
  if (layout < kFirstLayout || layout > kLastLayout) {
    spare = 0;
    return spare;
  }
  return slots[slot].index[size_t(layout - kFirstLayout)];
}

int32_t& session_current_layout(int32_t slot) { return slots[slot].current; }

void VW_WRITE_DTA(TextRef file, TextRef name, int32_t& error) {
  int32_t state = 1;
  UFEXS1(file, state);
  int32_t mode = state == 0 ? 1 : 2;
  if (mode == 2) INIT_NEW_DTA();
  UOFILE(file, mode, error);
  if (error != 0) return;
  XJSUBD.name.assign(name.view().substr(0, 8));
  WRITE_SUBD(error);
  int32_t write_index = 1;
  UCFILE(write_index);
}
