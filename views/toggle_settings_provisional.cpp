// PROVISIONAL: views/ stand-in: the display toggles and the entry flags replace it. Until then only the
// TrueType text mode is replayed from an entry's flags word; points are not
// shown and the shaded view is only switched off.
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "views/toggle_settings.h"

void UPDATE_TOGGLE_SETTINGS(int32_t& flags) {
  if (flags == -1) return;
  XJMODX.ttf_mode = (flags & 8) != 0 ? 1 : 0;
}
int32_t points_shown() { return 0; }
void DRAW_POINTS_SOLID() {}
void SET_RENDER_MODE_OFF() { XJM11.render_on = 0; }
