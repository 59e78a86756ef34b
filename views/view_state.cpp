// The zoom's switches and the 1:1 view's centre.
#include "views/view_state.h"

#include "database/entity_records.h"
#include "files/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "views/upcalls.h"

XjZparBlock XJZPAR;

int32_t IAUTOZOOM_1TO1() { return XJZPAR.one_to_one == 1 ? 1 : 0; }

void AUTOZOOM_1TO1(double& x, double& y, double& z) {
  x = y = z = 0.0;
  if (INQ_HAS_BASE_BITMAP() == 0) return;
  int32_t symbol = 0, page = 0;
  GET_BASE_BITMAP(symbol, page);
  if (symbol == 0) return;
  GSTSTR(symbol);
  // The image's centre: a raster document lies at the origin, or where its
  // world file puts it.
  x = XJTEXT.rec.dbl(symbol_word::kInsertion) + XJTEXT.rec.dbl(symbol_word::kSize1) / 2.0;
  y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2) + XJTEXT.rec.dbl(symbol_word::kSize2) / 2.0;
}

void reset_view_session_values() {
  XJZPAR.zoomed_all = 0;
  XJZPAR.named_views = 0;
  set_named_view_count(0);
  XJZPAR.view_changed = 0;
}

void clear_viewport_clip_flag() { viewport_clip_flag() = 0; }
