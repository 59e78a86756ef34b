/*
 * Moves points, line pairs, draw-order entries and packed rotations between callers and the paged
 * stores. Line functions build on GETLNP and PUTLNP, where the sign of the start point marks a
 * line as active or not. Line attributes travel through the shared block XJLLAY, so PNSTLI stores
 * whatever was last put there.
 */
#include "database/store_accessors.h"

#include <cmath>

#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/upcalls.h"
#include "geometry/half_words.h"
#include "geometry/point_transforms.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

namespace {

bool point_in_range(int32_t n) { return n >= 0 && n <= kMaxPerKind; }

void draw_order_entry(int32_t i, int32_t& n, int32_t& kind) {
  // The list mixes entities of several kinds, so its bound is six times the limit for one kind.
  int32_t code = checked_ilist_get(store_word::kDrawOrder, i, 6 * kMaxPerKind);
  kind = IEN_TYPE(code, n);
  if (kind == kPoint) kind = kLine;
}

// Scaled and rounded half away from zero.
int32_t scaled(double v) { return static_cast<int32_t>(std::lround(v * 10000.0)); }

}  // namespace

void PUTXYZ(int32_t& n, double* xyz) {
  if (!point_in_range(n)) return;
  pnt_put(n, xyz[0], xyz[1], xyz[2]);
}

void PUTLNP(int32_t& line, int32_t& p1, int32_t& p2) {
  checked_ipair_put(store_word::kLineEnds, line, kMaxPerKind, p1, p2);
}

void GETLNP(int32_t& line, int32_t& p1, int32_t& p2) {
  checked_ipair_get(store_word::kLineEnds, line, kMaxPerKind, p1, p2);
}

void DISABLE_LINE(int32_t& line) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  // A start point that is already negative is kept, so disabling twice does not bring the line
  // back: 5 becomes -5 and -5 stays -5.
  int32_t inactive = p1 < 0 ? p1 : -p1;
  PUTLNP(line, inactive, p2);
}

void GETLPC(int32_t& line, int32_t& p1, int32_t& p2, double& x1, double& y1, double& z1, double& x2,
            double& y2, double& z2) {
  GETLNP(line, p1, p2);
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  if (p1 > 0) {
    GETXYZ(p1, a);
    GETXYZ(p2, b);
  }
  x1 = a[0], y1 = a[1], z1 = a[2];
  x2 = b[0], y2 = b[1], z2 = b[2];
}

void GETLNC(int32_t& line, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  // Only the line number is changed for an empty line; the caller's coordinates keep their old
  // values.
  if (p1 == 0) {
    line = 0;
    return;
  }
  int32_t start = p1 < 0 ? -p1 : p1;
  double a[3], b[3];
  GETXYZ(start, a);
  GETXYZ(p2, b);
  x1 = a[0], y1 = a[1], z1 = a[2];
  x2 = b[0], y2 = b[1], z2 = b[2];
}

void GETLN0(int32_t& line, double& x1, double& y1, double& x2, double& y2) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  if (p1 == 0) {
    line = 0;
    return;
  }
  int32_t start = p1 < 0 ? -p1 : p1;
  // One bad number zeros both ends here, while GETLNC zeros only the bad end.
  if (!point_in_range(start) || !point_in_range(p2)) {
    x1 = y1 = x2 = y2 = 0.0;
    return;
  }
  GETPTC(start, x1, y1);
  GETPTC(p2, x2, y2);
}

int32_t NSTLIN(int32_t& line) {
  checked_ipair_get(store_word::kLineAttrs, line, kMaxPerKind, XJLLAY.pen_word, XJLLAY.layer_word);
  return XJLLAY.pen_word;
}

void PNSTLI(int32_t& line) {
  checked_ipair_put(store_word::kLineAttrs, line, kMaxPerKind, XJLLAY.pen_word, XJLLAY.layer_word);
}

void SLINLA(int32_t& layer) {
  int32_t l = layer;
  if (l == 0) {
    l = ITHLAYQ();
  } else if (import_paper_space_mode() == 2) {
    // Only a layer given by number is mapped to its paper-space copy; the current layer, asked for
    // with 0, is used as it stands.
    l = DXFIN_UNPACK_PS_UNFROZEN(l);
  }
  PUTLAY(XJLLAY.layer_word, l);
  SLAYER(XJLLAY.layer_word);
}

void GET_DRAW_ORDER_ENT(int32_t& i, int32_t& n, int32_t& kind) { draw_order_entry(i, n, kind); }

void GET_DRAW_ORDER_DF3(int32_t& i, int32_t& n, int32_t& kind) { draw_order_entry(i, n, kind); }

void PUSHL(int32_t& v) { ipush(v); }

void POPL(int32_t& v) { ipop(v); }

void PCOSSI(int32_t& word, double& cos, double& sin) {
  int32_t c = scaled(cos);
  int32_t s = scaled(sin);
  // A sine that rounds to 0 forces a full cosine, so -0.3 and 0 are stored as -10000 and 0. It
  // also means the packed word is never 0, which GCOSSI reads as no rotation.
  if (s == 0) c = c < 0 ? -10000 : 10000;
  PACK(word, c, s);
}

void GCOSSI(int32_t& word, double& cos, double& sin) {
  if (word == 0) {
    cos = 1.0;
    sin = 0.0;
    return;
  }
  int32_t c = 0, s = 0;
  BREAKF(word, c, s);
  // The cosine half is tested first, and a half beyond 10000 becomes a full unit while the other
  // is dropped: 12000 and 0 read as 1 and 0.
  if (c > 10000) {
    c = 10000, s = 0;
  } else if (c < -10000) {
    c = -10000, s = 0;
  } else if (s > 10000) {
    c = 0, s = 10000;
  } else if (s < -10000) {
    c = 0, s = -10000;
  }
  cos = c / 10000.0;
  sin = s / 10000.0;
}
