/*
 * Adds SYMSTA's first-character offset and IRJ_CONV's shifts to the insertion point.
 */
#include "views/text_box_start.h"

#include "text/text_state.h"
#include "text/text_widths.h"

void SYMBOX_1(TextRef text, int32_t& n, double& h, double& w, double& x, double& y, double& sx, double& sy) {
  double dx = 0.0, dy = 0.0;
  if (n > 0) {
    SYMSTA(text, n, dx, dy);
    if (XJCMS.height != h) dy = XJCMS.height + dy - h;
    double drop = 0.0;
    // IRJ_CONV also fills drop, so this call must precede the subtraction.
    if (IRJ_CONV(XJCMS.justification, drop) == 2) dx += w / 2.0;
    dy -= drop;
  }
  sx = x + dx;
  sy = y + dy;
}
