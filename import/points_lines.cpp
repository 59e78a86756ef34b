#include "import/points_lines.h"

#include <algorithm>
#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "display/upcalls.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/line_weights.h"
#include "runtime/paged_store.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"

namespace {

// The flag of a staged point that carries a page tag of the mark-ups.
constexpr int32_t kPageTagFlag = 0x2000;

int32_t merging_forced = 0;

bool keeps_every_point() {
  return merging_forced == 0 && (IS_POINTS_SHAPEFILE() != 0 || shapefile_type() == -1);
}

// Line k joins p1 and p2 (either way) and is not deleted.
bool joins(int32_t k, int32_t p1, int32_t p2) {
  int32_t a = 0, b = 0;
  GETLNP(k, a, b);
  if (a <= 0) return false;
  return (a == p1 && b == p2) || (a == p2 && b == p1);
}

// The lowest-numbered line from first on that joins p1 and p2, 0 when none.
// The lines of a point are its user list, so only the lines at p1 are read
// (the whole range only while user lists are not kept, in a reference).
int32_t joining_line(int32_t p1, int32_t p2, int32_t first) {
  const int32_t highest = XJCONT.highest[kLine - 1];
  if (IN_REFSYM() >= 1) {
    for (int32_t k = first; k <= highest; ++k)
      if (joins(k, p1, p2)) return k;
    return 0;
  }
  int32_t found = 0;
  int32_t cell = p1, value = 0, next = 0;
  const int32_t steps = max_list_steps();
  for (int32_t step = 0; step < steps; ++step) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    if (value >= first && value <= highest && (found == 0 || value < found) && joins(value, p1, p2))
      found = value;
    cell = next;
  }
  return found;
}

// The lowest-numbered of points first..last (first at least 1) that lies
// within tolerance of p on each axis, 0 when none; every point read as
// GETXYZ reads it (zeros where it has no place). Points that lie one after
// another in the store (the static table, a page of the paged part) are
// read by a step from the first instead of being looked up one by one.
int32_t lowest_point_near(int32_t first, int32_t last, const double* p, double tolerance) {
  static constexpr double kZeros[3] = {0.0, 0.0, 0.0};
  const auto near_p = [p, tolerance](const double* q) {
    return std::fabs(q[0] - p[0]) < tolerance && std::fabs(q[1] - p[1]) < tolerance &&
           std::fabs(q[2] - p[2]) < tolerance;
  };
  for (int32_t k = first; k <= last;) {
    const double* q = k <= kMaxPerKind ? pnt_at(k) : nullptr;
    if (q == nullptr) {
      if (near_p(kZeros)) return k;
      ++k;
      continue;
    }
    // The last point lying in q's block, and the step between two points.
    int32_t block_end = kPntStaticLast;
    size_t step = 3;
    if (k > kPntStaticLast) {
      const uint32_t mask = static_cast<uint32_t>(pnt_store.paged->index_mask);
      block_end = k + static_cast<int32_t>(mask - (static_cast<uint32_t>(k - kPntStaticLast) & mask));
      step = kPntStride / sizeof(double);
    }
    const int32_t end = std::min({block_end, last, kMaxPerKind});
    for (; k <= end; ++k, q += step)
      if (near_p(q)) return k;
  }
  return 0;
}

}  // namespace

ForcedPointMerging::ForcedPointMerging() : saved_(merging_forced) { merging_forced = 1; }
ForcedPointMerging::~ForcedPointMerging() { merging_forced = saved_; }

void DXF_ADDPNT(double* xyz, int32_t* pts, int32_t& n, int32_t& status, int32_t& lookback) {
  status = 0;
  int32_t lower = XJCONT.highest[kPoint - 1] - std::max(lookback, 2);
  lower = std::max(lower, XJCONT.block_start[kPoint - 1]);
  lower = std::max(lower, 1);
  const bool merge = !keeps_every_point();
  const double tolerance = DXF.tolerance;
  for (int32_t i = 0; i < n; ++i) {
    double* p = xyz + 3 * i;
    if (merge) {
      if (const int32_t match = lowest_point_near(lower, XJCONT.highest[kPoint - 1], p, tolerance); match != 0) {
        pts[i] = match;
        continue;
      }
    }
    int32_t point = 0;
    GSETP0(p[0], p[1], p[2], point, status);
    if (status != 0) return;
    pts[i] = point;
  }
}

void DXF_ADD_LINE(double* xyz, int32_t* pts, int32_t& status) {
  status = 0;
  int32_t two = 2, lookback = 0, refused = 0;
  DXF_ADDPNT(xyz, pts, two, refused, lookback);
  if (refused != 0) {
    status = 1;
    return;
  }
  if (pts[0] == pts[1]) return;
  const int32_t highest = XJCONT.highest[kLine - 1];
  const int32_t first = DXF.check_all != 0 ? 1 : std::max(highest - 2, 1);
  if (int32_t k = joining_line(pts[0], pts[1], first); k != 0) {
    DXF.last_kind = kLine;
    DXF.last_entity = k;
    return;
  }
  int32_t msg = 0, draw = 0, line = 0, ierr = 0;
  ADDLN1(pts, XJCML.pen_requested, XJCML.ltype_requested, XJCML.thick_requested, msg, draw, line, ierr);
  if (ierr == 0 && line > 0) {
    DXF.last_kind = kLine;
    DXF.last_entity = line;
  }
}

namespace {

// Steps shared by the two point builders: the staged point found or added,
// made the last entity; its extra-data flags word out.
void add_staged_point(int32_t& point, int32_t& status, int32_t& lookback, int32_t& flags) {
  status = 0;
  double xyz[3] = {0, 0, 0};
  int32_t one = 1, refused = 0;
  flags = 0;
  dxfin_get_point(xyz[0], xyz[1], xyz[2], flags);
  point = 0;
  DXF_ADDPNT(xyz, &point, one, refused, lookback);
  if (refused != 0) {
    status = 1;
    return;
  }
  DXF.last_kind = kPoint;
  DXF.last_entity = point;
}

}  // namespace

void DXFIN_POINT(int32_t& point, int32_t& status, int32_t& lookback) {
  int32_t flags = 0;
  add_staged_point(point, status, lookback, flags);
  if (status != 0) return;
  if ((flags & kPageTagFlag) != 0) extra_data_state.extra_data_point = 1;
  int32_t kind = kPoint, ierr = 0, value = 0, hyperlink = 0;
  READ_XDATA(flags, kind, point, ierr, value, hyperlink);
  if (hyperlink != 0) STORE_HYPER_ENT(kind, point);
}

void DXFIN_POINT0(int32_t& point, int32_t& status) {
  int32_t lookback = 0, flags = 0;
  add_staged_point(point, status, lookback, flags);
}

void DXFIN_LINE(int32_t& status) {
  double xyz[6] = {0, 0, 0, 0, 0, 0};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_line(xyz, layer, pen, ltype, weight, flags);
  SLINLA(layer);
  XJCML.pen_requested = pen;
  XJCML.ltype_requested = ltype;
  XJCML.thick_requested = ISET_LINETH(weight);
  int32_t pts[2] = {0, 0};
  // The extra data goes to the line made or reused here; when no line
  // results (both ends on one point) it is dropped.
  const int32_t kept_kind = DXF.last_kind, kept = DXF.last_entity;
  DXF.last_kind = DXF.last_entity = 0;
  DXF_ADD_LINE(xyz, pts, status);
  if (DXF.last_kind != kLine) {
    DXF.last_kind = kept_kind;
    DXF.last_entity = kept;
    return;
  }
  attach_extra_data(flags, kLine, DXF.last_entity);
}
