// PROVISIONAL: the least the circle and curve creators need of the point
// adder, the user-list registrations and the circle deleter: exact-coordinate
// merging, plain appends, and removal without drawing. Replaced (not wrapped)
// by adding points and lines and by deleting entities when those are built.
#include "database/point_adders.h"

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"

namespace {

void append_user(int32_t p, int32_t ref) {
  if (p <= 0) return;
  int32_t cell = p;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == ref) return;
    if (value == 0) {
      LPTSTO(ref, cell);
      return;
    }
    if (next == 0) return;
    cell = next;
  }
}

}  // namespace

void GSETPT(double& x, double& y, double& z, int32_t& n, float& tol) {
  if (tol != 0.0f) {
    for (int32_t p = XJCONT.block_start[0]; p <= XJCONT.highest[0]; ++p) {
      double px = 0, py = 0, pz = 0;
      pnt_get(p, px, py, pz);
      if (px == x && py == y && pz == z) {
        n = p;
        return;
      }
    }
  }
  int32_t ierr = 0, p = 0;
  PTSINC(ierr, p);
  if (ierr != 0) {
    n = 0;
    return;
  }
  pnt_put(p, x, y, z);
  n = p;
}

void GSETCI(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& n) {
  if (IN_REFSYM() >= 1) return;
  const int32_t ref = kCircleIdBase + n;
  append_user(p1, ref);
  append_user(p2, ref);
  if (p3 != 0 && p3 != p2) append_user(p3, ref);
}

void GSETCE(int32_t& p, int32_t& n) {
  if (IN_REFSYM() >= 1) return;
  append_user(p, kCircleIdBase + n);
}

void GSETCU(int32_t& p, int32_t& n) {
  if (IN_REFSYM() >= 1) return;
  append_user(p, kCurveIdBase + n);
}

void CIRDL1(int32_t& n, int32_t& mode) {
  if (mode != 2) return;
  GSTCIR(n);
  const int32_t centre = XJCIRC.rec.word(circle_word::kCentre);
  if (centre == 0) return;
  int32_t points[4] = {centre < 0 ? -centre : centre, XJCIRC.rec.word(circle_word::kStart),
                       XJCIRC.rec.word(circle_word::kEnd), XJCIRC.rec.word(circle_word::kFourth)};
  int32_t count = 4, id = kCircleIdBase + n;
  LCONDENSE_PTR_LINKS_LIST(count, points, id);
  XJCIRC.rec.word(circle_word::kCentre) = 0;
  PSTCIR(n);
}
