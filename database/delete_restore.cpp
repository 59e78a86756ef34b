/*
 * Deletes and restores lines, curves, circles, symbols and planes by changing the status word in
 * their stored records. A deleter loads the record into a shared buffer, draws it in the wanted
 * screen mode, loads it again because drawing may have replaced the buffer, then changes the
 * status and stores it. Removal instead collects the entity's points, unlinks the entity from
 * their user lists and then drops the record and its attributes. Inactivation leaves the user
 * lists alone, which is why REGENR can bring an entity back by mending its status. GDELPT2 and
 * DEL_ENT are built on the same deleters.
 */
#include "database/delete_restore.h"

#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/upcalls.h"  // flush_drawing
#include "runtime/upcalls.h"

namespace {

// Vertex words of a curve up to this size name points; above it come circle
// ids (arc pieces) and bulge words.
constexpr int32_t kLargestVertexPoint = 60000000;
// Deleter modes: screen work below kRemoveFirst, removal up to kRemoveLast
// (kSymbolRemoveLast for symbols), unlinking only above.
constexpr int32_t kRemoveFirst = 2;
constexpr int32_t kRemoveLast = 90;
constexpr int32_t kSymbolRemoveLast = 4;
constexpr int32_t kNoDrawing = -99;

int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

// Entity n exists: a number that was handed out (a higher one would load a
// cleared record and store it as a new entity).
bool handed_out(int32_t kind, int32_t n) { return n >= 1 && n <= XJCONT.highest[kind - 1]; }

void screen_mode(int32_t mode) { LINMOD(mode); }

// Inactive status word of a curve or plane: negated, an inactivated 0 as -9998.
int32_t inactivated(int32_t word) {
  // Zero has no negative, so it gets a marker of its own. Other words go through abs32 first, so
  // inactivating twice is harmless: 5 and -5 both give -5.
  if (word == 0) return kInactiveZeroStatus;
  return -abs32(word);
}

// The status word made active again.
int32_t restored(int32_t word) {
  // The marker has to be tested before the sign is dropped, or an inactivated 0 would come back as
  // 9998.
  if (word == kInactiveZeroStatus) return 0;
  return abs32(word);
}

void unlink(std::vector<int32_t>& points, int32_t id) {
  int32_t count = static_cast<int32_t>(points.size());
  if (count > 0) LCONDENSE_PTR_LINKS_LIST(count, points.data(), id);
}

void unlink_point(int32_t p, int32_t id) {
  std::vector<int32_t> points{p};
  unlink(points, id);
}

void draw_curve(int32_t n, int32_t mode) {
  int32_t work = 0;
  XJWC1(n, mode, work);
}

void draw_plane(int32_t n, int32_t mode) {
  int32_t zero = 0, work = 0, zero2 = 0;
  XJWP1(n, mode, zero, work, zero2);
}

void draw_symbol(int32_t n) {
  int32_t normal = 0, work = 0;
  XJWS1(n, normal, work);
}

// Leaves the screen mode as set; the callers put it back to 0 when they have finished drawing.
void draw_line(int32_t line, int32_t mode) {
  screen_mode(mode);
  XJWL1(line);
}

void draw_circle(int32_t n, int32_t mode) {
  screen_mode(mode);
  XJWCA(n);
}

// The points in curve n's vertex list.
std::vector<int32_t> curve_points(int32_t n) {
  std::vector<int32_t> points;
  int32_t cell = NSHIFT.curve_base + n;
  // The step limit ends the walk even if the cells form a loop; normally a value of 0 ends it.
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == 0) break;
    // The sign is dropped because user lists are kept per |point|. A word such as 370000123 is
    // above the limit and is skipped. A curve closed on its first point yields that point twice.
    if (abs32(value) <= kLargestVertexPoint) points.push_back(abs32(value));
    cell = next;
  }
  return points;
}

// The defining points of the circle in the buffer: centre, start point, end
// point and fourth point where they differ from the start point.
std::vector<int32_t> circle_points() {
  // The centre is negative while the circle is inactive, hence abs32. A full circle with end 0 and
  // fourth equal to start yields just the centre and the start point.
  const CircleRecord& c = XJCIRC.rec;
  int32_t start = c.word(circle_word::kStart);
  int32_t end = c.word(circle_word::kEnd);
  int32_t fourth = c.word(circle_word::kFourth);
  std::vector<int32_t> points;
  for (int32_t p : {abs32(c.word(circle_word::kCentre)), start, end != 0 && end != start ? end : 0,
                    fourth != start ? fourth : 0})
    if (p > 0) points.push_back(p);
  return points;
}

// Unlinks the text in the symbol buffer (symbol n) from its linked points.
void unlink_text(int32_t n) {
  int32_t first = XJTEXT.rec.word(symbol_word::kPoint1);
  // Symbols that are not texts are left in the user lists; GDELPT2 has to step over them.
  if (IS_TEXT() != 1 || first == 0) return;
  std::vector<int32_t> points{abs32(first)};
  int32_t second = XJTEXT.rec.word(symbol_word::kPoint2);
  if (second != 0) points.push_back(second);
  unlink(points, kSymbolIdBase + n);
}

}  // namespace

void GDELLN(int32_t& line, int32_t& mode) {
  int32_t p1 = 0, p2 = 0;
  // The first point number doubles as the line's state: positive is active, negative inactive, 0
  // removed.
  GETLNP(line, p1, p2);
  if (mode == kRemoveFirst) {
    if (p1 == 0) return;
    // Taken from the pair before it is cleared below; abs32 lets an inactive line be removed too.
    std::vector<int32_t> points{abs32(p1), p2};
    unlink(points, line);
    int32_t zero = 0;
    PUTLNP(line, zero, zero);
    LINDEC(line);
    int32_t kind = kLine;
    DELETE_NGAS(kind, line);
    return;
  }
  // Without this test an inactive line would be negated a second time and become active: -(-5) =
  // 5.
  if (p1 <= 0) return;
  if (mode == -22) {
    draw_line(line, 1);
    draw_line(line, 2);
    screen_mode(0);
    return;
  }
  draw_line(line, 1);
  screen_mode(0);
  int32_t inactive = -p1;
  PUTLNP(line, inactive, p2);
}

void CURDL1(int32_t& n, int32_t& mode) {
  if (!handed_out(kCurve, n)) return;
  GSTCUR(n);
  // Has to come before the modes are looked at, so that mode 0 cannot turn a removed curve active
  // again.
  if (XJCURV.rec.word(curve_word::kPen) == kRemovedStatus) return;
  if (mode >= kRemoveFirst) {
    std::vector<int32_t> points = curve_points(n);
    unlink(points, kCurveIdBase + n);
    if (mode > kRemoveLast) return;
    // Puts curve n back into the shared buffer, whatever the unlinking may have loaded there.
    GSTCUR(n);
    CURDEC(n);
    int32_t kind = kCurve;
    DELETE_NGAS(kind, n);
    return;
  }
  bool inactivate = false;
  if (mode == 0) {
    // Stored before drawing because the drawer gets just the number; with the extents unset,
    // drawing works them out afresh.
    set_unset_extents(XJCURV.rec, curve_word::kExtents);
    PSTCUR(n);
    draw_curve(n, 0);
  } else if (mode == 1) {
    draw_curve(n, 1);
    // The status is changed after the drawing below, so the drawer still finds an active curve
    // when it erases.
    inactivate = true;
  } else if (mode == -1) {
    draw_curve(n, 1);
  } else if (mode == -2) {
    draw_curve(n, 1);
    draw_curve(n, 2);
    inactivate = true;
  } else if (mode != kNoDrawing) {
    draw_curve(n, abs32(mode));
  }
  // The drawer may have loaded the record anew; the state goes on the stored one.
  GSTCUR(n);
  // This refers into the shared buffer, so no other curve may be loaded between here and PSTCUR.
  int32_t& status = XJCURV.rec.word(curve_word::kPen);
  if (mode == 0) status = restored(status);
  if (inactivate) status = inactivated(status);
  screen_mode(0);
  PSTCUR(n);
}

void CIRDL1(int32_t& n, int32_t& mode) {
  if (!handed_out(kCircle, n)) return;
  GSTCIR(n);
  // The centre point number is the circle's status word. Point numbers start at 1, so 0 is free to
  // mean removed and no marker for an inactive zero is needed.
  if (XJCIRC.rec.word(circle_word::kCentre) == 0) return;
  if (mode >= kRemoveFirst) {
    std::vector<int32_t> points = circle_points();
    unlink(points, kCircleIdBase + n);
    if (mode > kRemoveLast) return;
    GSTCIR(n);
    CIRDEC(n);
    int32_t kind = kCircle;
    DELETE_NGAS(kind, n);
    return;
  }
  bool inactivate = false;
  if (mode == 0) {
    // The old extents are dropped and the record stored first, as for curves, so that the drawer
    // starts from unset extents.
    set_unset_extents(XJCIRC.rec, circle_word::kExtents);
    PSTCIR(n);
    draw_circle(n, 0);
  } else if (mode == 1) {
    draw_circle(n, 1);
    inactivate = true;
  } else if (mode == -2 || mode == -22) {
    draw_circle(n, 1);
    draw_circle(n, 2);
    inactivate = mode == -2;
  } else if (mode == kNoDrawing) {
    inactivate = true;
  } else {
    draw_circle(n, abs32(mode));
  }
  GSTCIR(n);
  int32_t& centre = XJCIRC.rec.word(circle_word::kCentre);
  if (mode == 0) centre = abs32(centre);
  if (inactivate) centre = -abs32(centre);
  screen_mode(0);
  PSTCIR(n);
}

void PLADL1(int32_t& n, int32_t& mode) {
  if (!handed_out(kPlane, n)) return;
  GSTPLA(n);
  if (XJPLAN.rec.word(plane_word::kPen) == kRemovedStatus) return;
  if (mode >= kRemoveFirst) {
    int32_t words = 0, count = 0, distinct = 0;
    PLAVER(n, words, count, distinct);
    const int32_t* table = plaver_vertices();
    // Copied out of the table PLAVER filled before other calls are made, and cut to the table's
    // size in case the count is larger.
    std::vector<int32_t> points(table, table + (count < kPlaverMaxVertices ? count : kPlaverMaxVertices));
    int32_t id = kPlaneIdBase + n;
    unlink(points, id);
    GSTPLA(n);
    // The reference point is unlinked apart from the vertices; 0 means the plane has none.
    int32_t ref = XJPLAN.rec.word(plane_word::kRefPoint);
    if (ref != 0) unlink_point(ref, id);
    if (mode > kRemoveLast) return;
    GSTPLA(n);
    PLADEC(n);
    int32_t kind = kPlane;
    DELETE_NGAS(kind, n);
    return;
  }
  bool inactivate = false;
  if (mode == -1) {
    draw_plane(n, 1);
  } else if (mode == -2) {
    draw_plane(n, 1);
    draw_plane(n, 2);
    inactivate = true;
  } else if (mode == kNoDrawing) {
    inactivate = true;
  }
  GSTPLA(n);
  // Modes 0 and 1 arrive here without drawing and store the status as it was. Planes are made
  // active again in REGENR, not here.
  int32_t& status = XJPLAN.rec.word(plane_word::kPen);
  if (inactivate) status = inactivated(status);
  screen_mode(0);
  PSTPLA(n);
}

void XJDSY1(int32_t& n, int32_t& mode) {
  if (!handed_out(kSymbol, n)) return;
  GSTSTR(n);
  if (XJTEXT.rec.word(symbol_word::kCode) == 0) return;
  if (mode >= kRemoveFirst) {
    unlink_text(n);
    // The limit is 4 here and not 90, so a mode such as 5 leaves the symbol itself in place.
    if (mode > kSymbolRemoveLast) return;
    GSTSTR(n);
    // Set in the buffer before SYMDEC, so the removed record ends up with unset extents.
    set_unset_extents(XJTEXT.rec, symbol_word::kExtents);
    SYMDEC(n);
    int32_t kind = kSymbol;
    DELETE_NGAS(kind, n);
    return;
  }
  if (mode == -1) DRAW_SYMBOL_REF_PT(n);
  screen_mode(1);
  draw_symbol(n);
  GSTSTR(n);
  SymbolRecord& rec = XJTEXT.rec;
  if (mode == 1) {
    double x = rec.dbl(symbol_word::kInsertion), y = rec.dbl(symbol_word::kInsertion + 2),
           z = rec.dbl(symbol_word::kInsertion + 4);
    int32_t erase = 1;
    DRAWPT_XBOX(x, y, z, erase);
    rec.word(symbol_word::kCode) = -abs32(rec.word(symbol_word::kCode));
  }
  screen_mode(0);
  // Sets the line state to the symbol's own pen and layer words, except while the block move
  // switch is 1.
  if (markup_block_move_switch() != 1) LINSN2(rec.word(symbol_word::kPen), rec.word(symbol_word::kLayer));
  PSTSTR(n);
}

void GDELPT2(int32_t& p) {
  if (p < 1 || p > XJCONT.highest[kPoint - 1] || G_PTINAC(p)) return;
  // Curves go in the first pass and circles in the second, because a curve's vertex words can name
  // circles. In the first pass circles and lines are stepped over by moving to the next cell.
  for (int32_t pass = 1; pass <= 2; ++pass) {
    int32_t cell = p, last = -9999, removal = kRemoveFirst;
    // Twice the list limit, since one entry can take two steps: one to run its deleter and one to
    // move past it if it is still there.
    for (int32_t steps = max_list_steps() * 2; steps > 0; --steps) {
      int32_t value = 0, next = 0;
      LPTBRK(cell, value, next);
      if (value <= 0) break;
      // A removed symbol that is not a text is still linked, so the same id is read again. Without
      // this step the loop would stay on that cell until the steps ran out.
      if (value == last) {  // its deleter left it in the list
        cell = next;
        continue;
      }
      last = value;
      int32_t n = 0;
      int32_t kind = entity_kind_of_id(value, n);
      if (kind == kPlane) {
        PLADL1(n, removal);
      } else if (kind == kSymbol) {
        XJDSY1(n, removal);
      } else if (kind == kCurve) {
        CURDL1(n, removal);
      } else if (pass == 2 && kind == kCircle) {
        CIRDL1(n, removal);
      } else if (pass == 2) {
        GDELLN(n, removal);
      } else {
        cell = next;  // left for the second pass
      }
      // After a removal the same cell holds the next user: read it again.
    }
  }
  LPTDEL(p);
}

void GDELPZ(int32_t& p) {
  int32_t value = 0, next = 0;
  LPTBRK(p, value, next);
  // A value of 0 in the first cell means an empty user list, so a single read settles whether the
  // point is used.
  if (value == 0 && !G_PTINAC(p)) LPTDEL(p);
}

void REGENR(int32_t& flag, int32_t& redraw) {
  if (flag == 0) return;
  int32_t solid = 0;
  LINSN3(solid);
  screen_mode(0);
  flag = 0;
  // Starts at the first line of the latest addition; lines made inactive before it keep their
  // state.
  for (int32_t i = XJCONT.block_start[kLine - 1]; i <= XJCONT.highest[kLine - 1]; ++i) {
    int32_t p1 = 0, p2 = 0;
    GETLNP(i, p1, p2);
    if (p1 >= 0) continue;
    int32_t active = -p1;
    PUTLNP(i, active, p2);
    if (redraw != 0) XJWL1(i);
  }
  for (int32_t i = XJCONT.block_start[kCurve - 1]; i <= XJCONT.highest[kCurve - 1]; ++i) {
    GSTCUR(i);
    int32_t& status = XJCURV.rec.word(curve_word::kPen);
    // Removed curves must be passed over explicitly, or restored would give them an active word.
    if (status >= 0 || status == kRemovedStatus) continue;
    status = restored(status);
    PSTCUR(i);
    if (redraw != 0) draw_curve(i, 0);
  }
  for (int32_t i = XJCONT.block_start[kCircle - 1]; i <= XJCONT.highest[kCircle - 1]; ++i) {
    GSTCIR(i);
    int32_t& centre = XJCIRC.rec.word(circle_word::kCentre);
    if (centre >= 0) continue;
    centre = -centre;
    PSTCIR(i);
    int32_t normal = 0;
    // The centre is already positive and stored, so mode 0 merely unsets the extents, draws and
    // stores once more.
    if (redraw != 0) CIRDL1(i, normal);
  }
  for (int32_t i = XJCONT.block_start[kSymbol - 1]; i <= XJCONT.highest[kSymbol - 1]; ++i) {
    GSTSTR(i);
    int32_t& code = XJTEXT.rec.word(symbol_word::kCode);
    if (code >= 0) continue;
    code = -code;
    PSTSTR(i);
    // draw_symbol does not set a screen mode itself, so normal drawing is chosen here.
    screen_mode(0);
    if (redraw != 0) draw_symbol(i);
  }
  for (int32_t i = XJCONT.block_start[kPlane - 1]; i <= XJCONT.highest[kPlane - 1]; ++i) {
    GSTPLA(i);
    int32_t& status = XJPLAN.rec.word(plane_word::kPen);
    if (status >= 0 || status == kRemovedStatus) continue;
    status = restored(status);
    PSTPLA(i);
    if (redraw != 0) draw_plane(i, 0);
  }
  flush_drawing();
}

void DEL_ENT(int32_t& key) {
  int32_t off = 0;
  SET_WHOLDR(off);
  key = 1;
  bool answered = false;
  for (;;) {
    int32_t pick_mode = 0, kind = 0, n = 0;
    double x = 0, y = 0, z = 0;
    SENTI1(key, pick_mode, kind, n, x, y, z);
    if (key > 2) break;
    // Set before the kind is looked at, so picking a point or empty space also leads to the redraw
    // at the end.
    answered = true;
    int32_t erase = 1, remove = kRemoveFirst;
    switch (kind) {
      case kPlane: {
        // Mode 1 does nothing to a plane, so planes are erased with -1.
        int32_t erase_only = -1;
        PLADL1(n, erase_only);
        PLADL1(n, remove);
        break;
      }
      case kLine:
        // Erasing comes first because removal clears the point numbers needed to draw the line.
        // The line is inactive in between, which removal accepts.
        GDELLN(n, erase);
        GDELLN(n, remove);
        break;
      case kCurve:
        CURDL1(n, erase);
        CURDL1(n, remove);
        break;
      case kCircle:
        CIRDL1(n, erase);
        CIRDL1(n, remove);
        break;
      case kSymbol:
        XJDSY1(n, erase);
        XJDSY1(n, remove);
        break;
      default:  // a point, or nothing found
        break;
    }
  }
  if (!answered) return;
  int32_t view = 1;
  SELVP(view);
  screen_mode(0);
  REDRAW();
}
