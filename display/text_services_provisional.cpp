// PROVISIONAL: display/ stand-in: the block references, their explode and the
// TrueType text mode replace it. No block reference is exploded or scaled
// yet, and no text is drawn or measured with a TrueType face.
#include "text/upcalls.h"

int32_t explode_running() { return 0; }
double reference_scale() { return 1.0; }
int32_t IUSE_TTF(int32_t&, double&) { return 0; }
int32_t IGET_TTFWID(int32_t&, TextRef, int32_t&, double& width, double&) {
  width = 0.0;
  return 0;
}
int32_t IACTUAL_IFONT(int32_t& font, double&) { return font; }
int32_t IS_HARD_TTF_FONT() { return 0; }
