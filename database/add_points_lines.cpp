#include "database/add_points_lines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/point_search_index.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/view_matrices.h"
#include "runtime/engine_messages.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// Sum of axis distances below which a candidate is an exact hit.
constexpr double kExactHit = 1e-20;

// Creates point n; extents: also widen the drawing extents.
void new_point(double x, double y, double z, int32_t& n, int32_t& ierr, bool extents) {
  if (std::fabs(z) > kFlatZ)
    XJM11.has_3d_points = 1;
  else
    z = 0.0;
  // The number as PTSINC gives it (points never join the draw order); at the
  // limit PTSINC refuses it and traces the refusal.
  int32_t& highest = XJCONT.highest[kPoint - 1];
  int32_t& count = XJCONT.count[kPoint - 1];
  const int32_t limit = XJLIMT.limit[kPoint - 1];
  if (highest < limit && count < limit) [[likely]] {
    ierr = 0;
    highest += 1;
    count += 1;
    n = highest;
  } else {
    PTSINC(ierr, n);
    if (ierr != 0) return;
  }
  int32_t zero = 0;
  LPTPCK(n, zero, zero);
  uint64_t writes_before = pnt_store.writes;
  pnt_put(n, x, y, z);
  point_index_added(n, writes_before, x, y, z);
  if (extents) CHKMXY(x, y, z);
}

// Nothing changes the point user lists while a block or external reference is
// being read or drawn: its entities are not hooked into the drawing's points.
bool reading_reference() { return IN_REFSYM() >= 1; }

void register_user(int32_t p, int32_t ref) {
  if (reading_reference()) return;
  GSETXX(p, ref);
}

}  // namespace

void GGETP3(double& x, double& y, double& z, int32_t& n, float& tol) {
  n = 0;
  double best = 1.0e10;
  double eps = drawing_tolerance() * (tol == 0.0f ? 0.000001 : static_cast<double>(tol));
  int32_t first = std::max(XJCONT.block_start[kPoint - 1], 1);
  int32_t last = XJCONT.highest[kPoint - 1];

  // One candidate of the walk from the highest number down; true ends it.
  auto consider = [&](int32_t i) {
    double xi = 0, yi = 0, zi = 0;
    pnt_get(i, xi, yi, zi);
    double dx = std::fabs(x - xi);
    if (dx > eps) return false;
    double dy = std::fabs(y - yi);
    if (dy > eps) return false;
    double dz = std::fabs(z - zi);
    if (dz > eps) return false;
    double sum = dx + dy + dz;
    if (!(sum < best)) return false;
    int32_t use = 0;
    CKPTLK(i, use);
    if (use == 1) return false;  // every user is absent
    best = sum;
    n = i;
    return sum < kExactHit;
  };

  // The index narrows the walk to the points near (x, y, z); walking those in
  // the same order gives the same point as walking them all.
  static std::vector<int32_t> candidates;
  if (point_index_candidates(first, last, x, y, z, eps, candidates)) {
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (int32_t i : candidates)
      if (consider(i)) break;
  } else {
    for (int32_t i = last; i >= first; --i)
      if (consider(i)) break;
  }
  if (n != 0) pnt_get(n, x, y, z);
  set_last_located_point(x, y, z);
}

void GSETPT(double& x, double& y, double& z, int32_t& n, float& tol) {
  double zs = std::fabs(z) < kFlatZ ? 0.0 : z;
  set_last_located_point(x, y, zs);
  n = 0;
  float t = std::fabs(tol) > 0.02f ? tol : tol * 0.001f;
  if (std::fabs(t) > 1e-8f) {
    float reach = std::fabs(t);
    GGETP3(x, y, zs, n, reach);
    if (n != 0) return;
  }
  int32_t ierr = 0;
  GSETP1(x, y, zs, n, ierr);
}

void GSETP1(double& x, double& y, double& z, int32_t& n, int32_t& ierr) { new_point(x, y, z, n, ierr, true); }

void GSETP0(double& x, double& y, double& z, int32_t& n, int32_t& ierr) { new_point(x, y, z, n, ierr, false); }

void GADDL1(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, int32_t& line,
            int32_t& ierr) {
  float tol = -0.01f;
  int32_t pts[2] = {0, 0};
  GSETPT(x1, y1, z1, pts[0], tol);
  GSETPT(x2, y2, z2, pts[1], tol);
  // A line needs both end points: without one (the point limit) it is refused
  // instead of being tied to point 0.
  if (pts[0] == 0 || pts[1] == 0) {
    ierr = 1;
    ctrace_printf("GADDL1: end point not stored, line refused\n");
    return;
  }
  GADDLN(pts, line, ierr);
}

void GADDLN(int32_t* pts, int32_t& line, int32_t& ierr) {
  // The line takes the current line state (the state stays as it is).
  int32_t pen = 0, ltype = 0, thick = 0;
  current_line_state(pen, ltype, thick);
  int32_t msg = 1, draw = 1;
  ADDLN1(pts, pen, ltype, thick, msg, draw, line, ierr);
}

void ADDLN1(int32_t* pts, int32_t& pen, int32_t& ltype, int32_t& thick, int32_t& msg, int32_t& draw,
            int32_t& line, int32_t& ierr) {
  ierr = 0;
  if (pts[0] == pts[1]) {
    if (msg != 0) {
      int32_t id = 1096;
      CERRZ(id);
    }
    ierr = 1;
    return;
  }
  line = 0;
  ADDLN2(line, pts, pen, ltype, thick, draw, ierr);
}

void ADDLN2(int32_t& line, int32_t* pts, int32_t& pen, int32_t& ltype, int32_t& thick, int32_t& draw,
            int32_t& ierr) {
  LININC(ierr, line);
  if (ierr != 0) return;
  PUTLNP(line, pts[0], pts[1]);
  GSETLN(pts, line);
  set_current_line_state(pen, ltype, thick);
  XJLLAY.layer_word = IPACK_LAYER_LINTYP();
  XJLLAY.pen_word = IPACK_PEN_LINETH();
  PNSTLI(line);
  if (draw != 0) {
    int32_t solid = 0;
    LINSN3(solid);
    XJWL1(line);
  }
}

void GSETLN(int32_t* pts, int32_t& n) {
  register_user(pts[0], n);
  register_user(pts[1], n);
}

void GSETCU(int32_t& p, int32_t& n) { register_user(p, kCurveIdBase + n); }

void GSETSY(int32_t& p, int32_t& n) { register_user(p, kSymbolIdBase + n); }

void GSETPL(int32_t& p, int32_t& n) { register_user(p, kPlaneIdBase + n); }

void GSETCI(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& n) {
  int32_t ref = kCircleIdBase + n;
  register_user(p1, ref);
  register_user(p2, ref);
  if (p3 != 0 && p3 != p2) register_user(p3, ref);
}

void GSETCE(int32_t& p, int32_t& n) {
  if (p > 0) register_user(p, kCircleIdBase + n);
}

void GSETXX(int32_t& p, int32_t& ref) {
  if (p < 1) return;
  int32_t cell = p;
  // The walk's bound is taken once the list goes past its head (it is at
  // least 2): a new point's list is entered at its head.
  for (int32_t step = 0, steps = 2; step < steps; ++step) {
    if (step == 1) steps = max_list_steps();
    int32_t value = 0, next = 0;
    int32_t* const pair = stored_link_cell(cell);
    if (pair != nullptr) {
      value = pair[0];
      next = pair[1];
    }
    if (value == 0) {
      // The end of the list: the user goes into this cell, which gets the
      // next spare cell as its successor when it has none. A cell with its
      // pair in the store is written where it was read (it lies within what
      // its family has had written); any other, and running out of cells, go
      // through the general store.
      if (pair != nullptr && (next != 0 || (XJNEXT.next_cell >= 1 && XJNEXT.next_cell <= kLastCell))) {
        if (next == 0) next = XJNEXT.next_cell++;
        pair[0] = ref;
        pair[1] = next;
      } else {
        store_in_read_cell(ref, cell, next);
      }
      return;
    }
    if (value == ref) return;
    if (next == 0) break;  // a value without a successor: the list is damaged
    cell = next;
  }
  ctrace_printf("GSETXX: user list of point %d is damaged; %d not entered\n", p, ref);
}
