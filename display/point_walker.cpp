/*
 * Keeps a shared buffer of x, y, z triples that other code reads in place, and draws the marks of
 * a range of points. XJWPT sets line style, colour and raster mode once, takes each point through
 * the skip tests, projection and drawing, then puts viewport, colour and line width back. A stop
 * request leaves only the loop, so that restoring still runs.
 */
#include <algorithm>

#include "database/entity_state.h"
#include "database/line_widths.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "display/walkers.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"
#include "text/upcalls.h"

namespace {

double shared_points[3 * kSharedPointEntries];

constexpr int32_t kPointPollPace = 20;

}  // namespace

double* shared_point_buffer() { return shared_points; }

// The caller owns count, the number of triples stored so far. At kLastSilentCount the message is
// shown but the point is still stored; above it nothing is stored and full becomes 1.
void STOREP(int32_t& count, double& x, double& y, double& z, int32_t& full) {
  if (count >= kLastSilentCount) {
    if (count > kLastSilentCount) {
      full = 1;
      return;
    }
    int32_t message = 1114, limit = kSharedPointEntries;
    C_PRT1I(message, limit);
  }
  double* entry = shared_points + 3 * count;
  entry[0] = x;
  entry[1] = y;
  entry[2] = z;
  ++count;
  full = 0;
}

void XJWPT(int32_t& first, int32_t& last, int32_t& raster) {
  const bool printing = print_running() != 0;
  int32_t solid = 0, one = 1, colour = printing ? 8 : 0;
  LINSTY(solid);
  GLINWD(one);
  STLNCL(colour);
  bool circles = false;
  LINMOD(raster);
  const int32_t o = raster == 2 ? 1 : 0;
  const int32_t target = IGETVP();
  const bool paged = markup_page_count() >= 1;
  const bool shapefile = IS_POINTS_SHAPEFILE() != 0 || shapefile_type() == -1;
  const double width = XJGWID.IWIDTH, height = XJGWID.IHEIGHT;
  const int32_t pixel = printing ? std::max(print_output_settings().pixel_units, 1) : 1;
  for (int32_t i = first; i <= last; ++i) {
    int32_t n = i;
    if (n % kPointPollPace == 0) {
      int32_t stop = 0;
      SAMXXX(stop);
      if (stop != 0) break;
    }
    if (paged ? G_PTINAC_MU(n) : G_PTINAC(n)) continue;
    int32_t users = 0;
    CKPTLK(n, users);
    if (users == 1) continue;
    double xyz[3];
    GETXYZ(n, xyz);
    double px = 0.0, py = 0.0;
    ZCNXY3(xyz[0], xyz[1], xyz[2], px, py);
    if (shapefile && !circles) {
      circles = true;
      int32_t shape_colour = 13;
      STLNCL(shape_colour);
    }
    int32_t h = 12;
    if (!printing) {
      h = 3;
      if (px < 0.0 || px > width || py < 0.0 || py > height) continue;
    }
    // Circles take half size 5 on screen and paper alike. Paper then multiplies it: with 4 pixel
    // units a cross reaches 48 pixels from its centre and a circle 20.
    if (circles) h = 5;
    // On paper the mark has its size in printed pixels.
    if (printing) h *= pixel;
    const int32_t ix = NINT(px), iy = NINT(py);
    int32_t x0 = ix - h, x1 = ix + h, y0 = iy - h, y1 = iy + h;
    if (circles) {
      int32_t top = y1 + 1, right = x1 + 1;
      draw_ellipse(x0, top, right, y0);
    } else {
      int32_t ex = x1 + o, ey = y1 + o, bx = x0 - o;
      draw_line(x0, y0, ex, ey);
      draw_line(x1, y0, bx, ey);
    }
  }
  if (IGETVP() != target) {
    int32_t t = target;
    SELVP(t);
  }
  int32_t reset = -1;
  STLNCL(reset);
  SETLWD();
  int32_t flags = 0, exists = 0;
  save_background(flags, exists);
  flush_drawing();
}
