/*
 * Draws the lines and circles of an inclusive range of entity numbers, or one line alone. Both
 * range walks hold XJMODX.line_pass at 1 while they run and clear it on the normal end and on a
 * break alike. They drop entities that fail the shared visibility test, and poll SAMXXX so that a
 * nonzero stop ends the walk and reaches the caller. The layer word of a line is read from XJLLAY
 * directly after NSTLIN for the same line.
 */
#include <cmath>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/line_widths.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/circle_drawer.h"
#include "display/walkers.h"
#include "graphics/kernel.h"
#include "text/line_pipeline.h"

namespace {

constexpr int32_t kLinePollPace = 200;
constexpr double kLoneAngle = 0.00001;

// Drawn when its layer is on and, while the mark-ups are drawn, it lies on
// the current page.
bool shown(int32_t pen_word, int32_t attr_word, int32_t n, int32_t kind) {
  int32_t pen = pen_word, layer = IGETLAY(attr_word);
  if (PENCHK(pen, layer)) return false;
  return G_ON_CURRENT_PAGE(n, kind);
}

}  // namespace

void XJWLN(int32_t& first, int32_t& last, int32_t& stop) {
  int32_t normal = 0;
  LINMOD(normal);
  stop = 0;
  XJMODX.line_pass = 1;
  int32_t pen_cache = -9999, attr_cache = -9999, drawn = 0;
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i, p1 = 0, p2 = 0;
    GETLNP(n, p1, p2);
    // A first point number of zero or less marks an entry with no line to draw.
    if (p1 <= 0) continue;
    const int32_t pen = NSTLIN(n), attr = XJLLAY.layer_word;
    if (!shown(pen, attr, n, kLine)) continue;
    // Only lines that pass the filter count, so the first poll comes at the 200th of them, and a
    // break leaves that line undrawn.
    if (++drawn % kLinePollPace == 0) {
      SAMXXX(stop);
      if (stop != 0) {
        XJMODX.line_pass = 0;
        return;
      }
    }
    if (pen != pen_cache || attr != attr_cache) {
      pen_cache = pen;
      attr_cache = attr;
      // Copies go to LINSN2, so the cached words stay as read even if it changes its arguments.
      int32_t p = pen, a = attr;
      LINSN2(p, a);
    }
    double a[3], b[3];
    GETXYZ(p1, a);
    GETXYZ(p2, b);
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
    LINTDR(a[0], a[1], a[2], b[0], b[1], b[2]);
  }
  XJMODX.line_pass = 0;
}

void XJWCR(int32_t& first, int32_t& last, int32_t& stop) {
  XJMODX.line_pass = 1;
  int32_t normal = 0;
  LINMOD(normal);
  stop = 0;
  CirclePensKept pens;  // circles in a row share their pens, as lines do
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    GSTCIR(n);
    CircleRecord& rec = XJCIRC.rec;
    if (rec.word(circle_word::kCentre) <= 0) continue;
    // A frame turned about its first axis only is drawn unturned (in the
    // buffer; the stored record keeps its angle).
    if (std::fabs(rec.dbl(circle_word::kFrame)) > kLoneAngle &&
        std::fabs(rec.dbl(circle_word::kFrame + 2)) < kLoneAngle &&
        std::fabs(rec.dbl(circle_word::kFrame + 4)) < kLoneAngle)
      rec.set_dbl(circle_word::kFrame, 0.0);
    if (!shown(rec.word(circle_word::kPen), rec.word(circle_word::kLayer), n, kCircle)) continue;
    // Circles are polled one by one, without the pace the lines use.
    SAMXXX(stop);
    if (stop != 0) {
      XJMODX.line_pass = 0;
      return;
    }
    int32_t forward = 0;
    draw_walked_circle(n, forward, pens);
  }
  XJMODX.line_pass = 0;
}

// Draws without the layer and page test of the range walks.
void XJWL1(int32_t& line) {
  const int32_t target = IGETVP();
  int32_t p1 = 0, p2 = 0;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  GETLPC(line, p1, p2, x1, y1, z1, x2, y2, z2);
  if (p1 > 0) {
    int32_t pen = NSTLIN(line), attr = XJLLAY.layer_word;
    LINSN2(pen, attr);
    LINTDR(x1, y1, z1, x2, y2, z2);
  }
  // Drawing may leave another selection than the one found on entry, which is put back here.
  if (IGETVP() != target) {
    int32_t t = target;
    SELVP(t);
  }
}
