// The range selection of the block move: which mark-ups a box takes, the
// QA symbols' leaders and numbers that come with them, and which of their
// points move along.
#include "markup/range_selection.h"

#include <unordered_map>
#include <vector>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/renumber_maps.h"
#include "database/selection_range.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/polygon_records.h"
#include "graphics/kernel.h"
#include "inquiry/selection_window.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"
#include "markup/block_move.h"
#include "markup/markup_state.h"
#include "runtime/paged_store.h"
#include "views/upcalls.h"

namespace {

// Window test answers of KENTOT_X.
constexpr int32_t kRangeInside = 0, kRangeCrossing = 2;
// A point's map entry grows by this for each listed entity that uses it.
constexpr int32_t kListedUseMark = 1000;
// The link state of a point whose users are all present (CKPTLK).
constexpr int32_t kOnlyPresentUsers = 2;
// The delete-visit mode that only counts a listed entity's points.
constexpr int32_t kCountPointsVisit = 99;

void range_line_mode(int32_t mode) { LINMOD(mode); }

void append_entry(int32_t& count, int32_t value) {
  ++count;
  ilist_put(XJRANG.selection_list, count, value);
}

bool taken_by_window(int32_t r) { return r == kRangeInside || r == kRangeCrossing; }

bool on_shown_page(int32_t n, int32_t kind) { return G_MU_ON_CURRENT_PAGE(n, kind); }

// A listed symbol is drawn in the background colour, then in colour 0.
void mark_listed_symbol(int32_t n) {
  int32_t mode = 0, work = 0;
  range_line_mode(1);
  XJWS1(n, mode, work);
  range_line_mode(0);
  const int32_t kept = XJFCIR.ISELHL;
  XJFCIR.ISELHL = 1;
  XJWS1(n, mode, work);
  XJFCIR.ISELHL = kept;
}

// A listed plane: erased, then drawn highlighted.
void mark_listed_plane(int32_t n) {
  GSTPLA(n);
  int32_t erase = 1, zero = 0, one = 1, highlight = -2;
  XJWP1(n, erase, zero, zero, one);
  XJWP1(n, zero, highlight, zero, one);
  range_line_mode(0);
}

// The first shown leader and the first shown number text of each QA symbol,
// found in one walk of the planes and texts.
struct QaOwnedEntities {
  std::unordered_map<int32_t, int32_t> leader, number;
};

QaOwnedEntities qa_owned_entities() {
  QaOwnedEntities owned;
  for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
    int32_t plane = n, owner = 0;
    if (G_PL_INACT(plane)) continue;
    if (INQ_IS_QA_LEADER(plane, owner) == 1) owned.leader.emplace(owner, n);
  }
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t text = n, texts = 1, mode = 0, owner = 0;
    if (G_SY_INACT(texts, text, mode)) continue;
    if (INQ_IS_QA_NUM(text, owner) == 1) owned.number.emplace(owner, n);
  }
  return owned;
}

int32_t owned_by(const std::unordered_map<int32_t, int32_t>& map, int32_t owner) {
  auto it = map.find(owner);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

// A cleared drawing has no selection list: the window decides again. The
// list the range selection fills is the one the window tests read.
void reset_qa_selection_count() { XJRANG.selection_count = -1; }
parray_header*& qa_selection_store() { return XJRANG.selection_list; }

void SEL_ENTS_IN_RANGE() {
  int32_t record = kRecordLinkStates;
  LSTLST(record);
  XJRANG.selection_count = 0;
  int32_t k = 0;
  range_line_mode(0);

  // Lines are never taken (while the list is being built the window rates
  // each one outside); a line that is inactive is erased from the view again.
  for (int32_t n = XJCONT.block_start[kLine - 1]; n <= XJCONT.highest[kLine - 1]; ++n) {
    int32_t kind = kLine, line = n;
    const int32_t r = KENTOT_X(kind, line);
    if (taken_by_window(r)) continue;
    int32_t p1 = 0, p2 = 0;
    GETLNP(line, p1, p2);
    if (p1 >= 0) continue;
    int32_t active = -p1, redraw_erased = 0;
    PUTLNP(line, active, p2);
    GDELLN(line, redraw_erased);
  }

  // Curves and planes inside the window or across its edge; a plane only
  // when its boundary, not just its extents, meets the window.
  for (int32_t n = XJCONT.block_start[kCurve - 1]; n <= XJCONT.highest[kCurve - 1]; ++n) {
    int32_t kind = kCurve, curve = n;
    if (!taken_by_window(KENTOT_X(kind, curve)) || !on_shown_page(n, kCurve)) continue;
    GSTCUR(curve);
    range_line_mode(2);
    int32_t loaded = -n, zero = 0, work = 0;
    XJWC1(loaded, zero, work);
    range_line_mode(0);
    append_entry(k, kCurveIdBase + n);
  }
  for (int32_t n = XJCONT.block_start[kPlane - 1]; n <= XJCONT.highest[kPlane - 1]; ++n) {
    int32_t kind = kPlane, plane = n;
    const int32_t r = KENTOT_X(kind, plane);
    if (!taken_by_window(r)) continue;
    if (r == kRangeCrossing && ICHECK_PLA_INTERSECT(plane) == 0) continue;
    if (!on_shown_page(n, kPlane)) continue;
    mark_listed_plane(n);
    append_entry(k, kPlaneIdBase + n);
  }

  SKETCH.drawing_markups = 1;
  for (int32_t n = XJCONT.block_start[kSymbol - 1]; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t kind = 75, symbol = n;
    if (!taken_by_window(KENTOT_X(kind, symbol)) || !on_shown_page(n, kSymbol)) continue;
    GSTSTR(symbol);
    append_entry(k, kSymbolIdBase + n);
    mark_listed_symbol(n);
  }
  SKETCH.drawing_markups = 0;

  SELECT_LINKED_ENTS(k);
  if (k > 0) LSTLST(k);
  int32_t flag = 1, redraw = 1;
  REGENR(flag, redraw);
  XJRANG.selection_count = k;
}

void SELECT_LINKED_ENTS(int32_t& count) {
  const int32_t walked = count;
  bool looked_up = false;
  QaOwnedEntities owned;
  auto lookup = [&] {
    if (!looked_up) owned = qa_owned_entities();
    looked_up = true;
  };
  for (int32_t i = 1; i <= walked; ++i) {
    int32_t n = 0;
    const int32_t kind = entity_kind_of_id(ilist_get(XJRANG.selection_list, i), n);
    int32_t symbol_kind = kSymbol, plane_kind = kPlane;
    if (kind == kSymbol) {
      if (IS_QASYM(n) != 1) continue;
      lookup();
      int32_t leader = owned_by(owned.leader, n), number = owned_by(owned.number, n);
      ADD_IF_NEEDED_TO_ILIST(plane_kind, leader, count);
      ADD_IF_NEEDED_TO_ILIST(symbol_kind, number, count);
    } else if (kind == kPlane) {
      int32_t plane = n, owner = 0;
      if (INQ_IS_QA_LEADER(plane, owner) != 1) continue;
      lookup();
      int32_t number = owned_by(owned.number, owner);
      ADD_IF_NEEDED_TO_ILIST(symbol_kind, owner, count);
      ADD_IF_NEEDED_TO_ILIST(symbol_kind, number, count);
    }
  }
}

void ADD_IF_NEEDED_TO_ILIST(int32_t& kind, int32_t& n, int32_t& count) {
  if (ISEARCH_ISLIST(kind, n, count) == 0) ADD_TO_ILIST(kind, n, count);
}

int32_t ISEARCH_ISLIST(int32_t& kind, int32_t& n, int32_t& count) {
  for (int32_t i = 1; i <= count; ++i) {
    int32_t code = ilist_get(XJRANG.selection_list, i), number = 0;
    if (code <= 0) continue;
    if (IEN_TYPE(code, number) == kind && number == n) return 1;
  }
  return 0;
}

void ADD_TO_ILIST(int32_t& kind, int32_t& n, int32_t& count) {
  if (n <= 0) return;
  if (kind == kSymbol) {
    append_entry(count, kSymbolIdBase + n);
    mark_listed_symbol(n);
  } else if (kind == kPlane) {
    mark_listed_plane(n);
    append_entry(count, kPlaneIdBase + n);
  }
}

void LSTLST(int32_t& m) {
  const int32_t last_point = XJCONT.highest[kPoint - 1];
  if (m == kRecordLinkStates) {
    for (int32_t p = 1; p <= last_point; ++p) {
      int32_t point = p, state = 0;
      CKPTLK(point, state);
      PNEWPT(point, state);
    }
    return;
  }
  // With the list-building flag on, the delete routines only add a mark to
  // the map entry of each point the entity uses.
  SKETCH.list_building = 1;
  for (int32_t i = 1; i <= m; ++i) {
    int32_t id = ilist_get(XJRANG.selection_list, i);
    if (id < 0) break;
    int32_t mode = kCountPointsVisit;
    DELENT(id, mode);
  }
  SKETCH.list_building = 0;
  for (int32_t p = 1; p <= last_point; ++p) {
    int32_t point = p;
    const int32_t entry = NEWPT(point);
    if (entry <= kListedUseMark) continue;
    const int32_t before = entry % kListedUseMark;
    int32_t now = 0;
    CKPTLK(point, now);
    if (now == 0) continue;
    const bool moves = before == kOnlyPresentUsers && (now == 1 || now == 2);
    append_entry(m, moves ? -p : -p - kStayingPointOffset);
  }
}

int32_t ICHECK_PLA_INTERSECT(int32_t& n) {
  int32_t count = 0;
  UNPACK_HATCH_VERTS(n, count);
  // The work area keeps only its first vertices: judged by the extents alone.
  if (count >= kMaxListVertices) return 1;
  if (count < 3) return 0;  // no area to meet the window
  // The boundary in the view plane, where the window lies.
  std::vector<double> boundary(size_t(count) * 3);
  for (int32_t i = 0; i < count; ++i) {
    double* v = XJTMP.xyz[i];
    SCRPTY(v[0], v[1], v[2], boundary[size_t(i) * 3], boundary[size_t(i) * 3 + 1]);
  }
  poly_clear();
  const double* w = XJRANG.extents;
  double xmin = w[1], ymin = w[3], xmax = w[0], ymax = w[2];
  poly_set_clip_rect(xmin, ymin, xmax, ymax);
  poly_set_subject_xy(boundary.data(), count);
  int32_t intersection = 1;
  const int32_t result = poly_run_op(intersection) > 0 ? 1 : 0;
  poly_clear();
  return result;
}
