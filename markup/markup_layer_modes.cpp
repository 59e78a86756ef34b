// The mark-up layer's modes: the mark-up layer as the only active layer,
// switching it on and off with its toolbar button and menu check, the
// mark-ups-only redraw over the picture, and whether any mark-up exists.
#include "database/counters.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "graphics/kernel_services.h"
#include "import/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_state.h"
#include "markup/menu_state_queries.h"
#include "markup/upcalls.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kMarkupToggle = 4;  // the side toolbar's toggle and the menu check

// The mark-up layer's index among all layers, 0 when there is none.
int32_t find_markup_layer() {
  if (XJLAY0.store == nullptr || XJLAY0.layer_count < 1) return 0;  // no layer table yet
  FixedText<kLayerNameLength> name("_MARKUP");
  int32_t length = kLayerNameLength, limit = 0;
  return ISEARCH_LAYER_NAMES(name, length, limit);
}

}  // namespace

int32_t INQ_MU_LAY_ACTIVE_ONLY() { return SKETCH.markup_layer_only; }

// Without a mark-up layer there is no mark-up to show or pick, and switching
// every layer off and back would only discard the block caches (every
// redraw's highlight pass enters the mode): nothing is done then.
void MARKUP_LAYER_ACTIVE_ONLY() {
  if (SKETCH.markup_layer_only == 1 || find_markup_layer() <= 0) return;
  STORE_ACTIVE_LAYERS_MAP();
  int32_t off = 0, on = 1;
  ACTIVATE_ALL_LAYERS(off);
  ACTIVATE_MARKUP_LAYER(on);
  SKETCH.markup_layer_only = 1;
}

void ACTIVATE_MARKUP_LAYER(int32_t& on) {
  FixedText<kLayerNameLength> name("_MARKUP");
  ACTIVATE_LAYER(name, on);
}

void ACTIVATE_MSPACE_LAYER(int32_t& on) {
  FixedText<kLayerNameLength> name("_MODEL_SPACE");
  ACTIVATE_LAYER(name, on);
}

void SET_MARKLAY_BUTTON_STATE(int32_t& state) {
  if (state < 0) {
    int32_t idx = find_markup_layer();
    state = idx > 0 && INQ_LAYER_ON(idx) != 0 ? 1 : 0;
  }
  int32_t toggle = kMarkupToggle, check = kMarkupToggle;
  set_toggle_button_state(toggle, state);
  check_menu_item_f(check, state);
}

void TOGGLE_MARKUP_LAYER() {
  if (INQ_IN_REDRAW() == 1) return;
  int32_t idx = find_markup_layer();
  if (idx <= 0) return;
  redraw_state.in_redraw = 1;
  int32_t state = INQ_LAYER_ON(idx) != 0 ? 0 : 1;
  IDX_ACTIVATE_LAY(idx, state);
  SET_MARKLAY_BUTTON_STATE(state);
  int32_t repaint = 9;
  DRAW_BG_MAP_FG(repaint);
  set_subdrawing_stale(1);
  redraw_state.in_redraw = 0;
}

void DRAW_MARKUPS() {
  if (NOENTI() == 1) return;
  GET_MSPACE_LAYER();
  if (INQ_MARKUP_LAYER_STATE() != 1) return;
  MARKUP_LAYER_ACTIVE_ONLY();
  SKETCH.drawing_markups = 1;
  int32_t mode = 0;
  XJWAL_NO_REFRESH(mode);
  SKETCH.drawing_markups = 0;
  RESTORE_ACTIVE_LAYERS();
}

// Points do not count: they are the corners that every mark-up leaves.
int32_t IHAS_MARKUP_ENTS() {
  if (SKETCH.markup_layer_exists == 0 || find_markup_layer() <= 0) return 0;
  const int32_t entered = SKETCH.markup_layer_only == 0;
  MARKUP_LAYER_ACTIVE_ONLY();
  int32_t result = 0;
  for (int32_t n = 1; result == 0 && n <= XJCONT.highest[1]; ++n) result = G_LN_INACT(n) ? 0 : 1;
  for (int32_t n = 1; result == 0 && n <= XJCONT.highest[2]; ++n) result = G_CU_INACT(n) ? 0 : 1;
  for (int32_t n = 1; result == 0 && n <= XJCONT.highest[3]; ++n) result = G_CI_INACT(n) ? 0 : 1;
  for (int32_t n = 1; result == 0 && n <= XJCONT.highest[5]; ++n) result = G_PL_INACT(n) ? 0 : 1;
  int32_t mask = 15, mode = 0;
  for (int32_t n = 1; result == 0 && n <= XJCONT.highest[4]; ++n) result = G_SY_INACT(mask, n, mode) ? 0 : 1;
  if (entered) RESTORE_ACTIVE_LAYERS();
  return result;
}
