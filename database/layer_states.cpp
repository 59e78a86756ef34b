/*
 * Changes the shown bit of layers in the state array and in the stored records together, so that
 * the two copies agree on it. A temporary change is bracketed by STORE_ACTIVE_LAYERS_MAP and
 * RESTORE_ACTIVE_LAYERS, with saved_map_flag telling whether a map is waiting. The operations on
 * the whole table end in INIBLK_LAY.
 */
#include "database/layer_states.h"

#include "database/block_list.h"
#include "database/upcalls.h"
#include "runtime/upcalls.h"

LayersDialogBlock LAYDLG;

void IDX_ACTIVATE_LAY(int32_t& idx, int32_t& on) {
  if (!XJLAY0.in_table(idx)) return;
  LayerRecord rec;
  read_layer_record(idx, rec);
  if (on >= 0) {
    rec.props() = with_shown(rec.props(), on);
    if (int32_t* s = XJLAY0.state_entry(idx)) *s = with_shown(*s, on);
  }
  write_layer_record(idx, rec);
}

int32_t IACT_LAYER(int32_t& idx, int32_t& on) {
  if (idx <= 0) return 0;
  const int32_t* s = XJLAY0.state_entry(idx);
  // The whole entry is compared, not just its shown bit: an entry of 9 with on = 1 still counts as
  // different and returns 1.
  if (!s || *s == on) return 0;
  IDX_ACTIVATE_LAY(idx, on);
  return 1;
}

void ACTIVATE_LAYER(TextRef name, int32_t& mode) {
  int32_t idx = IDX_LAYER(name);
  // Without this return ADD_CHANGE_LAYER would create the missing layer.
  if (idx == 0) return;
  int32_t keep = -1, lock = mode == 1 ? 0 : -1;
  ADD_CHANGE_LAYER(idx, name, keep, keep, keep, mode, lock);
}

void ACTIVATE_ALL_LAYERS(int32_t& on) {
  LayerRecord rec;
  for (int32_t i = 1; i <= XJLAY0.layer_count; ++i) {
    if (int32_t* s = XJLAY0.state_entry(i)) *s = with_shown(*s, on);
    read_layer_record(i, rec);
    rec.props() = with_shown(rec.props(), on);
    write_layer_record(i, rec);
  }
  // The unpacked state is a separate copy and would otherwise keep the old shown bit.
  if (const int32_t* s = XJLAY0.state_entry(XJLAY0.current_layer)) XJLAY0.state = *s;
  INIBLK_LAY();
}

void STORE_LAYER_ONOFF(int32_t& idx, int32_t& state) {
  if (!XJLAY0.in_table(idx)) return;
  LayerRecord rec;
  read_layer_record(idx, rec);
  rec.props() = (rec.props() & ~15) + (state & 15);
  if (int32_t* s = XJLAY0.state_entry(idx)) *s = state;
  write_layer_record(idx, rec);
}

void STORE_LAYER_STATE(int32_t& idx) {
  char* c = XJLAY0.saved_map_entry(idx);
  const int32_t* s = XJLAY0.state_entry(idx);
  if (c && s) *c = static_cast<char>(' ' + (*s & kLayerShown));
}

// There is one map only, so a second call before the restore overwrites the first.
void STORE_ACTIVE_LAYERS_MAP() {
  XJLAY0.saved_map_flag = 1;
  for (int32_t i = 1; i <= last_mapped_layer(); ++i) STORE_LAYER_STATE(i);
}

void RESTORE_LAYER_STATE(int32_t& idx) {
  const char* c = XJLAY0.saved_map_entry(idx);
  int32_t* s = XJLAY0.state_entry(idx);
  if (!c || !s || !XJLAY0.in_table(idx)) return;
  int32_t on = (*c - ' ') & kLayerShown;
  *s = with_shown(*s, on);
  LayerRecord rec;
  read_layer_record(idx, rec);
  rec.props() = with_shown(rec.props(), on);
  write_layer_record(idx, rec);
}

void RESTORE_ACTIVE_LAYERS() {
  if (XJLAY0.saved_map_flag != 0) {
    for (int32_t i = 1; i <= last_mapped_layer(); ++i) RESTORE_LAYER_STATE(i);
    INIBLK_LAY();
    // The map is used once; a further restore leaves the layers alone.
    XJLAY0.saved_map_flag = 0;
  }
  set_markup_layer_only_mode(0);
}

void INIBLK_LAY() {
  if (IN_REFSYM() == 0) INIBLK();
}
