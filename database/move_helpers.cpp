/*
 * Edits single entities for the move commands: relinks a line to new end points, carries one point
 * through the move transform, and repositions a symbol. LENDM1 and MOVEST write the change
 * straight to the stores, while ADJPNT only returns coordinates.
 */
#include "database/move_helpers.h"

#include <cmath>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"

void LENDM1(int32_t& line, int32_t* pts) {
  int32_t old1 = 0, old2 = 0;
  GETLNP(line, old1, old2);
  // An inactive line has a negative first point, and the comparisons below need the plain point
  // number.
  old1 = old1 < 0 ? -old1 : old1;
  int32_t old[2] = {old1, old2}, two = 2;
  LCONDENSE_PTR_LINKS_LIST(two, old, line);
  GSETLN(pts, line);
  bool start_to_end = pts[1] == old1;
  bool end_to_start = pts[0] == old2;
  // With old ends A, B, the pair (C, A) matches only the first test and is stored as A, C; the
  // full swap (B, A) matches both and stays as given.
  if (start_to_end == end_to_start)
    PUTLNP(line, pts[0], pts[1]);
  else
    PUTLNP(line, pts[1], pts[0]);
}

void ADJPNT(double& x, double& y, double& z, double& xo, double& yo, double& zo) {
  double pivot[3], m[16];
  if (move_transform_of(pivot, m) == 0) return;
  double d[3] = {x - pivot[0], y - pivot[1], z - pivot[2]};
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * d[0] + m[4 * r + 1] * d[1] + m[4 * r + 2] * d[2] + m[4 * r + 3] + pivot[r];
  xo = out[0];
  yo = out[1];
  zo = std::fabs(out[2]) < 0.00001 ? 0.0 : out[2];
}

void MOVEST(int32_t& n, double& x, double& y, double& z, int32_t& rotation, double& a1, double& a2,
            double& a3, int32_t&) {
  int32_t m = n < 0 ? -n : n;
  // Checked before GSTSTR, so that a number never handed out touches no record.
  if (m < 1 || m > XJCONT.highest[kSymbol - 1]) return;  // no such symbol
  GSTSTR(m);
  SymbolRecord& rec = XJTEXT.rec;
  rec.word(symbol_word::kRotation) = rotation;
  const double to[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    int32_t w = symbol_word::kInsertion + 2 * i;
    rec.set_dbl(w, n >= 0 ? to[i] : rec.dbl(w) + to[i]);
  }
  if (a1 >= -1e18) {
    rec.set_dbl(symbol_word::kAngles, a1);
    rec.set_dbl(symbol_word::kAngles + 2, a2);
    rec.set_dbl(symbol_word::kAngles + 4, a3);
  }
  set_unset_extents(rec, symbol_word::kExtents);
  PSTSTR(m);
  int32_t normal = 0, work = 0;
  XJWS1(m, normal, work);
}
