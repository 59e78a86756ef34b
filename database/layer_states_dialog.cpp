// The engine side of the Layers dialog: the sorted name order, the line
// texts and on flags the dialog shows, and the settings command that runs it
// and applies the flags it returns.
#include <algorithm>
#include <cstring>

#include "database/layer_states.h"
#include "database/upcalls.h"
#include "geometry/sort.h"
#include "geometry/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kSortItemLength = kLayerNameLength + 4;  // name, then the index's 4 bytes

}  // namespace

// Fills XJLAY0.sorted with the used layers in name order. Each item carries its layer index behind
// the name, so the index moves with the name during the sort and is read back afterwards.
void SORT_LAYER_NAMES(int32_t& n, int32_t& cur) {
  n = 0;
  // Static because 4096 items of 60 bytes take 245,760 bytes, much for a stack; the buffer is
  // therefore shared between calls.
  static char items[kLayerSlots * kSortItemLength];
  LayerRecord rec;
  for (int32_t i = 1; i <= last_mapped_layer(); ++i) {
    if (!XJLAY0.slot_used(i)) continue;
    read_layer_record(i, rec);
    char* item = items + n * kSortItemLength;
    std::memcpy(item, rec.name().data(), kLayerNameLength);
    std::memcpy(item + kLayerNameLength, &i, 4);
    ++n;
  }
  // Stays 1 when the current layer is not among the listed ones.
  cur = 1;
  if (n > 0) {
    int32_t length = kSortItemLength, ascending = 1;
    SORTER(TextRef(items, n * kSortItemLength), n, length, ascending, length);
  }
  for (int32_t p = 1; p <= n; ++p) {
    int32_t i = 0;
    std::memcpy(&i, items + (p - 1) * kSortItemLength + kLayerNameLength, 4);
    XJLAY0.sorted[p - 1] = i;
    if (i == XJLAY0.current_layer) cur = p;
  }
}

// Relies on the order left by the last SORT_LAYER_NAMES, but reads the on bit fresh from the
// record. The text goes out through string slot 1; a position without a layer gives on = 0 and a
// blank line.
void RETRIEVE_LAYER(int32_t& pos, int32_t& on) {
  FixedText<kLayerLineLength> line;
  on = 0;
  const int32_t* idx = XJLAY0.sorted_entry(pos);
  if (idx && XJLAY0.in_table(*idx)) {
    LayerRecord rec;
    read_layer_record(*idx, rec);
    on = rec.props() & kLayerShown;
    if (on == 1)
      line.ref().sub(1, kLayerNameLength).assign(rec.name().view());
    else {
      line.assign("(-)");
      line.ref().sub(4, kLayerNameLength).assign(rec.name().view());
    }
  }
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, line);
}

void LAYERS_CONTROL(int32_t& n, int32_t& result) {
  int32_t count = std::clamp(n, 0, kLayerSlots);
  hide_cursor();
  flush_drawing();
  layers_dialog(LAYDLG.flags, count, LAYDLG.chosen, result);
  int32_t shown = 0;
  restore_background(shown);
}

void LAYER_ONOFF(int32_t& ierr) {
  ierr = 0;
  int32_t n = 0, cur = 0, result = 0;
  SORT_LAYER_NAMES(n, cur);
  LAYERS_CONTROL(n, result);
  // Cancelled: the flags are not looked at.
  if (result == -1) return;
  bool changed = false;
  LayerRecord rec;
  for (int32_t p = 1; p <= n; ++p) {
    int32_t i = XJLAY0.sorted[p - 1];
    int32_t flag = LAYDLG.flags[p - 1] & kLayerShown;
    int32_t* s = XJLAY0.state_entry(i);
    if (!s || !XJLAY0.in_table(i) || INQ_LAYER_ON(i) == flag) continue;
    changed = true;
    *s = with_shown(*s, flag);
    read_layer_record(i, rec);
    // Thickness and line type come from the record, the state bits from the array entry. A record
    // of 2088 (8 + 32 + 2048) whose entry has just gone from 8 to 9 is stored as 2089.
    UNPACK_LAY_PROPS0(rec.props());
    XJLAY0.state = *s;
    rec.props() = IPACK_LAY_PROPS();
    write_layer_record(i, rec);
  }
  // Flags that match the present states cost no redraw.
  if (!changed) return;
  INIBLK_LAY();
  int32_t ask = -1;
  if (IMODE_RENDER(ask) == 1) {
    int32_t again = 3, status = 0;
    XJSHAD(again, status);
  } else {
    int32_t on = 1, off = 0, whole = 2;
    HOURGLASS(on);
    XJWAL_P(whole);
    HOURGLASS(off);
  }
  set_view_changed(1);
}
