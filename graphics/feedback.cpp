// The rubber-band feedback: the kind switch, the figure for one cursor
// position, the point snap and the path continued to the cursor.
#include "graphics/feedback.h"

#include "database/local_frames.h"
#include "database/renumber_maps.h"
#include "database/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"

XjCuryBlock XJCURY;

namespace {

// Size of the point highlight's box.
constexpr int32_t kHighlightSize = 2;

void highlight(int32_t point) {
  int32_t size = kHighlightSize;
  DRAW_REMOVE_PT_HILITE(point, size);
}

}  // namespace

void SETFAS(int32_t& kind) {
  // A highlight still on the view is forgotten, not erased.
  XJFCIR.IPTHIL = 0;
  if (kind != 0) {
    int32_t width = 0, complement = 2, on = 1;
    set_line_width(width);
    // The line mode first: it is ignored once a kind is set.
    LINMOD(complement);
    XJFCIR.IFASKD = kind;
    SUSPEND_TTF(on);
  } else {
    int32_t normal = 0, off = 0;
    XJFCIR.IFASKD = 0;
    LINMOD(normal);
    SUSPEND_TTF(off);
  }
}

void FASDRW(double& x, double& y) {
  hide_cursor();
  // Arcs and curves of the figure with half as many segments.
  const double factor = arc_coarseness();
  set_arc_coarseness(2.0 * factor);
  int32_t target = IGETVP();
  int32_t solid = 0;
  LINSTY(solid);
  double z = 0.0;
  const int32_t kind = XJFCIR.IFASKD;
  int32_t mode = kind - 40;
  switch (kind) {
    case 33: FASCUR(x, y, z); break;
    case 40: FASDIM(mode, x, y, z); break;
    case 41: FASDIM_HZ(mode, x, y, z); break;
    case 42: FASDIM_VT(mode, x, y, z); break;
    case 45: FASDIM_PLACE_DIM(x, y, z); break;
    case 46: FASDIM_PLACE_DIM_HZ(x, y, z); break;
    case 47: FASDIM_PLACE_DIM_VT(x, y, z); break;
    case 50: FASPNT(x, y, z); break;
    case 78: FAS_PAPER_AREA(x, y); break;
    default: break;  // 60 and unknown kinds: nothing
  }
  // The point highlight selects the view window.
  if (IGETVP() != target) SELVP(target);
  set_arc_coarseness(factor);
}

void erase_snap_highlight() {
  if (XJFCIR.IPTHIL != 0) {
    highlight(XJFCIR.IPTHIL);  // complement mode: this removes it
    XJFCIR.IPTHIL = 0;
  }
}

void FASPNT(double& x, double& y, double& z) {
  erase_snap_highlight();
  if (shift_key_down() != 0) return;
  double cx = x, cy = y, cz = z;
  int32_t point = 0;
  float aperture = kSnapAperture;
  GGETPT(cx, cy, cz, point, aperture);
  if (point != 0) {
    highlight(point);
    XJFCIR.IPTHIL = point;
  }
}

void FASCUR(double& x, double& y, double& z) {
  FASPNT(x, y, z);
  double cx = x, cy = y, cz = z;
  int32_t count = 0, overflow = 0, last = 0;
  for (int32_t i = 1; i <= XJCURY.NPCURY; ++i) {
    int32_t p = NEWPT(i);
    last = p;
    double px = 0.0, py = 0.0, pz = 0.0;
    GETPCV(p, px, py, pz);
    STOREC(count, px, py, pz, overflow);
  }
  int32_t point = 0;
  float aperture = kSnapAperture;
  GGETPT(cx, cy, cz, point, aperture);
  CUVLOC(cx, cy, cz);
  // A cursor resting on the last collected point adds no zero-length segment.
  if (point == 0 || point != last) STOREC(count, cx, cy, cz, overflow);
  int32_t stop = 0;
  SPLIN(count, XJCURY.ITCURY, stop);
}
