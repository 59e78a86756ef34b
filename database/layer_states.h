#pragma once
// Switching layers on and off: one at a time, all at once, temporarily
// through a saved on/off map that is put back afterwards, and through the
// Layers dialog of the Windows layer, which lists the names in sorted order.
// Every change is made in both copies of a layer's state (the state array
// entry and the stored properties word); a change of what is drawn discards
// the cached block display lists.
#include <cstdint>

#include "database/layer_table.h"
#include "runtime/fixed_text.h"

// The work area of the Layers dialog: one on flag per position of the sorted
// order, and the layer state last picked in the dialog's list (-1 = none; the
// clear of the database sets it back).
struct LayersDialogBlock {
  int32_t flags[kLayerSlots] = {};
  int32_t chosen = -1;
};
extern LayersDialogBlock LAYDLG;

// Width of a line of the Layers dialog's list.
inline constexpr int32_t kLayerLineLength = 72;

// Layers whose per-layer entries exist: 1..min(layer count, 4096).
inline int32_t last_mapped_layer() { return XJLAY0.layer_count < kLayerSlots ? XJLAY0.layer_count : kLayerSlots; }
// A state or properties word with bit value 1 replaced by on (0 or 1).
inline int32_t with_shown(int32_t word, int32_t on) { return (word & ~kLayerShown) | (on & kLayerShown); }

// Switching on and off.
void IDX_ACTIVATE_LAY(int32_t& idx, int32_t& on);
int32_t IACT_LAYER(int32_t& idx, int32_t& on);
void ACTIVATE_LAYER(TextRef name, int32_t& mode);
void ACTIVATE_ALL_LAYERS(int32_t& on);
void STORE_LAYER_ONOFF(int32_t& idx, int32_t& state);
void STORE_LAYER_STATE(int32_t& idx);
void STORE_ACTIVE_LAYERS_MAP();
void RESTORE_LAYER_STATE(int32_t& idx);
void RESTORE_ACTIVE_LAYERS();
void INIBLK_LAY();

// Layers dialog.
void SORT_LAYER_NAMES(int32_t& n, int32_t& cur);
void RETRIEVE_LAYER(int32_t& pos, int32_t& on);
void LAYERS_CONTROL(int32_t& n, int32_t& result);
void LAYER_ONOFF(int32_t& ierr);
