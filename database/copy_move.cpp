#include "database/copy_move.h"

#include <cmath>
#include <cstdlib>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/add_points_lines.h"
#include "database/delete_restore.h"
#include "database/entity_state.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/paged_store.h"

namespace {

// A symbol's linked-point word holds the point plus this offset when the
// word's owner marks it so.
constexpr int32_t kLinkedPointOffset = 1600000;
// Angles nearer 0 than this count as none.
constexpr double kNoAngle = 1e-6;
// Vertex words from here on are bulge words.
constexpr int32_t kFirstBulgeWord = 350000000;
// A frame turn given to COPYPL at or below this means none.
constexpr double kNoFrameTurn = -990.0;
// ADJANG flag: recompute whatever the drawing holds.
int32_t kRecomputeAlways = 0;

int32_t g_vertex_table[kCurveVertexTableSize];

using MapWriter = void (*)(int32_t&, int32_t&);

// Map writers of kinds 1..6.
constexpr MapWriter kMapWriter[6] = {PNEWPT, PNEWLN, PNEWCU, PNEWCR, PNEWST, PNEWPL};

void put_map(int32_t kind, int32_t n, int32_t v) { kMapWriter[kind - 1](n, v); }

// The replacement of point p in a moved entity: the point map's entry,
// without its sign.
int32_t mapped_point(int32_t p) { return std::abs(NEWPT(p)); }

// Frame angles at word `first` of a record through the move transform.
template <int32_t N>
void adjust_frame_angles(WordRecord<N>& rec, int32_t first) {
  double a1 = rec.dbl(first), a2 = rec.dbl(first + 2), a3 = rec.dbl(first + 4);
  ADJANG(a1, a2, a3, kRecomputeAlways);
  rec.set_dbl(first, a1);
  rec.set_dbl(first + 2, a2);
  rec.set_dbl(first + 4, a3);
}

// A linked-point word of a copied symbol: the point through the point map,
// the copy entered in the new point's user list; 0 when the point has no
// map entry.
int32_t relinked_point_word(int32_t word, int32_t symbol) {
  bool offset = word > kLinkedPointOffset;
  int32_t p = offset ? word - kLinkedPointOffset : word;
  int32_t q = mapped_point(p);
  if (q == 0) return 0;
  GSETSY(q, symbol);
  return offset ? q + kLinkedPointOffset : q;
}

// A text's frame rotation about z alone is folded into its own rotation
// word; the frame angles become 0.
void fold_rotation_into_text(SymbolRecord& rec) {
  double a1 = rec.dbl(symbol_word::kAngles);
  double a2 = rec.dbl(symbol_word::kAngles + 2);
  double a3 = rec.dbl(symbol_word::kAngles + 4);
  if (!(std::fabs(a2) < kNoAngle && std::fabs(a3) < kNoAngle && a1 > kNoAngle)) return;
  double t = RADIAN(a1);
  for (int32_t i = 0; i < 3; ++i) rec.set_dbl(symbol_word::kAngles + 2 * i, 0.0);
  double c = 0.0, s = 0.0;
  GCOSSI(rec.word(symbol_word::kRotation), c, s);
  double nc = c * std::cos(t) - s * std::sin(t);
  double ns = s * std::cos(t) + c * std::sin(t);
  PCOSSI(rec.word(symbol_word::kRotation), nc, ns);
}

}  // namespace

const int32_t* curve_vertex_table() { return g_vertex_table; }

void SETVAL(int32_t& /*spare1*/, int32_t& /*spare2*/, int32_t& copy_flag) {
  for (int32_t kind = kPoint; kind <= kPlane; ++kind) {
    for (int32_t n = XJCONT.block_start[kind - 1]; n <= XJCONT.highest[kind - 1]; ++n) put_map(kind, n, 0);
  }
  int32_t count = selection_list_count();
  for (int32_t i = 1; i <= count; ++i) {
    int32_t id = selection_list_entry(i);
    if (id == 0) continue;
    if (id < 0) {
      put_map(kPoint, -id, -id);
      continue;
    }
    int32_t n = 0;
    int32_t kind = entity_kind_of_id(id, n);
    put_map(kind, n, -n);
    if (kind == kLine && copy_flag == 0) {
      int32_t erase_and_inactivate = 1;
      GDELLN(n, erase_and_inactivate);
    }
  }
}

void TRASE1(double& sx, double& sy, double& sz, double& a, double& b, double& c, double& tx, double& ty,
            double& tz, int32_t& flag) {
  if (flag == 1) TRASET(sx, sy, sz, a, b, c, tx, ty, tz);
}

void GETPGL(int32_t& p, double& x, double& y, double& z) {
  double xyz[3];
  GETXYZ(p, xyz);
  x = xyz[0];
  y = xyz[1];
  z = xyz[2];
  GLOLOC(x, y, z);
}

void PTSTD1(double& x, double& y, double& z, int32_t& p) {
  double zz = 0.0;
  if (std::fabs(z) > kFlatZ) {
    zz = z;
    XJM11.has_3d_points = 1;
  }
  double xyz[3] = {x, y, zz};
  PUTXYZ(p, xyz);
  CHKMXY(xyz[0], xyz[1], xyz[2]);
}

void NEWPTZ(int32_t& p, int32_t& new_point, int32_t& ref) {
  if (new_point == p || new_point == 0) return;
  int32_t one = 1;
  LCONDENSE_PTR_LINKS_LIST(one, &p, ref);
  p = new_point;
  GSETXX(new_point, ref);
}

void CURVER(int32_t& n, int32_t& count) {
  count = 0;
  int32_t cell = NSHIFT.curve_base + n, value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0 && count < kCurveVertexTableSize; LPTBRK(cell, value, next)) {
    g_vertex_table[count++] = value;
    cell = next;
  }
}

void XJCUR7(int32_t& n, int32_t& count, int32_t& /*spare*/) {
  CURVER(n, count);
  PSTCUR(n);
}

void COPYCU(int32_t& n, int32_t& spare, int32_t& m) {
  m = n;
  int32_t count = 0;
  GSTCUR(n);
  XJCUR7(n, count, spare);

  int32_t id = kCurveIdBase + n, one = 1;
  int32_t cell = NSHIFT.curve_base + n;
  for (int32_t i = 0; i < count; ++i) {
    int32_t v = g_vertex_table[i];
    int32_t s = std::abs(v);
    int32_t w = v;
    if (s <= kCircleIdBase) {
      LCONDENSE_PTR_LINKS_LIST(one, &s, id);
      // A point the move did not enter in the map stays where it is, so the
      // list is never cut short.
      int32_t q = mapped_point(s);
      if (q == 0) q = s;
      GSETCU(q, n);
      w = v < 0 ? -q : q;
    }
    // Arc pieces (circle references) keep pointing at their circles, which a
    // move leaves under their numbers; bulge words are not references.
    LPTSTO(w, cell);
  }

  GSTCUR(n);
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  adjust_frame_angles(XJCURV.rec, curve_word::kFrame);
  XJCUR7(n, count, spare);
}

void COPYST(int32_t& n, double& x, double& y, double& z, int32_t& new_symbol) {
  new_symbol = 0;
  if (n < 1 || n > XJCONT.highest[kSymbol - 1]) return;  // no such symbol
  int32_t ierr = 0, copy = 0;
  SYMINC(ierr, copy);
  if (ierr == 1) return;
  new_symbol = copy;
  GSTSTR(n);
  SymbolRecord& rec = XJTEXT.rec;

  // The copy owns its own text: the source's string stored again.
  int32_t len = 0, off = 0;
  UPLPST(rec.word(symbol_word::kTextRef), len, off);
  if (len >= 1 && rec.word(symbol_word::kTextPage) >= 1) {
    GETTEX(len, rec.word(symbol_word::kTextPage), off);
    PUTTEX1(len);
  }

  if (rec.word(symbol_word::kPoint1) != 0 && IS_BITMAP() == 0) {
    for (int32_t w : {symbol_word::kPoint1, symbol_word::kPoint2}) {
      if (rec.word(w) >= 1) rec.word(w) = relinked_point_word(rec.word(w), copy);
    }
  }

  rec.set_dbl(symbol_word::kInsertion, x);
  rec.set_dbl(symbol_word::kInsertion + 2, y);
  rec.set_dbl(symbol_word::kInsertion + 4, z);
  set_unset_extents(rec, symbol_word::kExtents);
  adjust_frame_angles(rec, symbol_word::kAngles);
  if (rec.word(symbol_word::kCode) > 0 && IS_TEXT() == 1) fold_rotation_into_text(rec);

  PSTSTR(copy);
  int32_t kind = kSymbol;
  COPY_NGAS(kind, n, copy);
  GSTSTR(copy);
}

void XJPLA7(int32_t& n, int32_t& count, int32_t& /*spare*/) {
  int32_t words = 0, mode = 0, plane = std::abs(n);
  PLAVER(plane, words, count, mode);
  PSTPLA(plane);
}

void COPYPL(int32_t& n, int32_t& /*spare*/, int32_t& m, double& da) {
  m = n;
  GSTPLA(n);
  int32_t id = kPlaneIdBase + n, one = 1;
  double ext[6];
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
  int32_t cell = NSHIFT.plane_base + n, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) break;
    // Point vertices only: hatch boundaries also hold curve and circle ids and
    // negative loop markers.
    if (value >= 1 && value <= kMaxPerKind) {
      LCONDENSE_PTR_LINKS_LIST(one, &value, id);
      int32_t q = mapped_point(value);
      if (q == 0) q = value;
      GSETPL(q, n);
      double xyz[3];
      GETXYZ(q, xyz);
      CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
      int32_t here = cell;
      LPTSTO(q, here);
    }
    cell = next;
  }

  GSTPLA(n);
  for (int32_t i = 0; i < 6; ++i) XJPLAN.rec.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  if (da > kNoFrameTurn) {
    XJPLAN.rec.set_dbl(plane_word::kFrame, XJPLAN.rec.dbl(plane_word::kFrame) + da);
    if (XJM11.has_3d_points != 0) adjust_frame_angles(XJPLAN.rec, plane_word::kFrame);
  }
  int32_t count = 0, spare = 0;
  XJPLA7(n, count, spare);
}

void CURPLA(int32_t& mode, int32_t& curve, int32_t& plane) {
  int32_t count = 0, id = kPlaneIdBase + plane, one = 1;
  CURVER(curve, count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t p = std::abs(g_vertex_table[i]);
    if (p > kCircleIdBase) continue;  // arc pieces and bulge words
    if (G_PTINAC(p)) break;
    if (mode == 1) {
      GSETPL(p, plane);
    } else {
      LCONDENSE_PTR_LINKS_LIST(one, &p, id);
    }
  }
}
