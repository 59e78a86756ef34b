// QA > Block Move and Markup > Move: the mark-ups inside a box (or all of
// them with Ctrl+A) move by a base point and a destination, QA symbols with
// their leaders and numbers, and the next box is asked until the user ends.
#include "markup/block_move.h"

#include <utility>
#include <vector>

#include "database/counters.h"
#include "database/copy_move.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_states.h"
#include "database/move_helpers.h"
#include "database/plane_patterns.h"
#include "database/renumber_maps.h"
#include "database/selection_range.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "files/insert_transform.h"
#include "geometry/point_transforms.h"
#include "graphics/drag_capture.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/rubber_boxes.h"
#include "markup/markup_state.h"
#include "markup/qa_command.h"
#include "markup/range_selection.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "views/point_locate.h"

namespace {

constexpr int32_t kBlockMoveBoxPrompt = 1321;  // "Locate corner of Box. Use 'Ctrl-A' to select all."
// Asked twice by QSHIF8, for the base point and for the destination.
constexpr int32_t kBlockMovePointPrompt = 1181;
// The window of Ctrl+A: every mark-up lies inside.
constexpr double kWholeWindow = 1e20;
// Keeps the stored value (MOVEST's frame angles).
constexpr double kKeepAngles = -1e19;

void block_move_view_target() {
  int32_t view = 1;
  SELVP(view);
}

void block_move_line_mode(int32_t mode) { LINMOD(mode); }

// p moved by the group-move transform, p in world axes.
void moved_world_point(double& x, double& y, double& z) {
  // ADJPNT works in local axes, so the point is taken there first and brought back to world axes
  // afterwards.
  GLOLOC(x, y, z);
  double xo = x, yo = y, zo = z;
  ADJPNT(x, y, z, xo, yo, zo);
  LOCGLO(xo, yo, zo);
  x = xo;
  y = yo;
  z = zo;
}

// Steps 9 to 14 of a move: every entity the maps mark is erased, moved and
// left inactive, and every point the maps name as its own is moved.
void move_marked_entities(const int32_t* highest) {
  // A mark is the entity's own number negated: plane 12 is taken when NEWPL gives -12. Planes are
  // erased here, while their boundary points still have the old coordinates; the rest of their
  // move waits for the second plane loop.
  for (int32_t n = XJCONT.block_start[kPlane - 1]; n <= highest[kPlane - 1]; ++n) {
    int32_t plane = n, erase = -1;
    if (NEWPL(plane) == -n) PLADL1(plane, erase);
  }
  for (int32_t n = XJCONT.block_start[kSymbol - 1]; n <= highest[kSymbol - 1]; ++n) {
    int32_t symbol = n;
    if (NEWST(symbol) != -n) continue;
    GSTSTR(symbol);
    int32_t erase_and_inactivate = 1;
    // Raised just around XJDSY1, so that code reached from the delete can learn through
    // markup_block_move_switch that a block move is erasing.
    SKETCH.block_move_erasing = 1;
    XJDSY1(symbol, erase_and_inactivate);
    SKETCH.block_move_erasing = 0;
    // Read again, so that the insertion point and rotation come from the stored symbol, whatever
    // the delete left in the buffer.
    GSTSTR(symbol);
    double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
           z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
    moved_world_point(x, y, z);
    int32_t rotation = XJTEXT.rec.word(symbol_word::kRotation), spare = 1;
    double a1 = kKeepAngles, a2 = kKeepAngles, a3 = kKeepAngles;
    MOVEST(symbol, x, y, z, rotation, a1, a2, a3, spare);
  }
  for (int32_t n = XJCONT.block_start[kCurve - 1]; n <= highest[kCurve - 1]; ++n) {
    int32_t curve = n;
    if (NEWCU(curve) != -n) continue;
    // Curves are handled before the point loop, so CURDL1 still finds their vertices at the old
    // place.
    int32_t erase_and_inactivate = 1, transform = 1, same = 0;
    CURDL1(curve, erase_and_inactivate);
    COPYCU(curve, transform, same);
  }
  for (int32_t p = XJCONT.block_start[kPoint - 1]; p <= highest[kPoint - 1]; ++p) {
    int32_t point = p;
    // Points use the opposite sign from entities: point 12 moves when NEWPT gives 12 itself. It
    // keeps its number, so an unselected line ending on it follows.
    if (NEWPT(point) != p) continue;
    double x = 0, y = 0, z = 0;
    GETPGL(point, x, y, z);
    double xo = x, yo = y, zo = z;
    ADJPNT(x, y, z, xo, yo, zo);
    LOCGLO(xo, yo, zo);
    PTSTD1(xo, yo, zo, point);
  }
  for (int32_t n = XJCONT.block_start[kPlane - 1]; n <= highest[kPlane - 1]; ++n) {
    int32_t plane = n;
    if (NEWPL(plane) != -n) continue;
    GSTPLA(plane);
    // The extents box moves with the boundary points moved above.
    PlaneRecord& r = XJPLAN.rec;
    const int32_t e = plane_word::kExtents;
    // Each axis takes four words, the maximum first and then the minimum, two words per double: y
    // has its maximum at e + 4 and its minimum at e + 6.
    double hi[3] = {r.dbl(e), r.dbl(e + 4), r.dbl(e + 8)}, lo[3] = {r.dbl(e + 2), r.dbl(e + 6), r.dbl(e + 10)};
    if (hi[0] >= lo[0] && hi[1] >= lo[1]) {  // unset extents stay unset
      moved_world_point(hi[0], hi[1], hi[2]);
      moved_world_point(lo[0], lo[1], lo[2]);
      for (int32_t i = 0; i < 3; ++i) {
        // A transform that turns can reverse a pair, and a maximum below its minimum would read as
        // unset extents.
        if (hi[i] < lo[i]) std::swap(hi[i], lo[i]);
        r.set_dbl(e + 4 * i, hi[i]);
        r.set_dbl(e + 4 * i + 2, lo[i]);
      }
    }
    PSTPLA(plane);
    // The pattern lines the plane keeps move with its boundary.
    if (const std::vector<PatternFamily>* families = plane_pattern(plane)) {
      // The stored list is const, so a copy is changed and put back. Moving the base points alone
      // is enough for a pure displacement; a turn or scale would also affect directions and
      // offsets.
      std::vector<PatternFamily> moved = *families;
      for (PatternFamily& f : moved) moved_world_point(f.base[0], f.base[1], f.base[2]);
      set_plane_pattern(plane, std::move(moved));
    }
    int32_t inactivate_quietly = -99;
    PLADL1(plane, inactivate_quietly);
  }
}

}  // namespace

int32_t markup_block_move_switch() { return SKETCH.block_move_erasing; }

// Each pass takes a box, selects, asks for two points and moves. The result becomes 0 at the first
// completed move and stays so even if a later box is cancelled. Every way out of the loop is a
// break, because the layers must be restored after it.
void BLOCK_MOVE(int32_t& result) {
  ctrace_printf("BLOCK_MOVE\n");
  result = kQaNothingChanged;
  bool ended_at_point = false;
  for (;;) {
    int32_t regenerate = 1;
    MARKUP_LAYER_ACTIVE_ONLY();
    // Emptied first, then widened by both corners, so the corners may come in either order: (20,
    // 20) and (5, 5) give the same box as the reverse.
    SETMAX(XJRANG.extents);
    arm_ctrl_a_break();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t status = 1, prompt = kBlockMoveBoxPrompt, no_dialog = 0, ctrl_a = 0;
    VBOX1(x1, y1, x2, y2, status, prompt, no_dialog, ctrl_a);
    // Tested before status, so Ctrl+A selects everything whatever status VBOX1 returns.
    if (ctrl_a != 0) {
      x1 = y1 = -kWholeWindow;
      x2 = y2 = kWholeWindow;
    } else if (status != 0) {
      break;
    }
    double z = 0;
    CHKXYM(XJRANG.extents, x1, y1, z);
    CHKXYM(XJRANG.extents, x2, y2, z);

    XJRANG.selection_count = 0;
    XJRANG.whole_drawing = 0;
    SEL_ENTS_IN_RANGE();
    if (XJRANG.selection_count <= 0) break;

    // The move loops stop at these counts, so entities added while moving are not visited.
    int32_t highest[6] = {};
    for (int32_t k = 0; k < 6; ++k) highest[k] = XJCONT.highest[k];

    double dx = 0, dy = 0, dz = 0, x0 = 0, y0 = 0, z0 = 0;
    int32_t key = 0;
    QSHIF8(dx, dy, dz, x0, y0, z0, key);
    if (key > 2) {
      ended_at_point = true;
      break;
    }

    double one = 1.0, no_turn = 0.0;
    int32_t set = 1;
    // Scale 1 and no turns leave a pure displacement, in the local axes that QSHIF8 returns.
    TRASE1(one, one, one, no_turn, no_turn, no_turn, dx, dy, dz, set);
    XJTRAN.pivot[0] = x0;
    XJTRAN.pivot[1] = y0;
    XJTRAN.pivot[2] = z0;
    int32_t spare1 = 1, spare2 = 0, moving = 0;
    SETVAL(spare1, spare2, moving);
    move_marked_entities(highest);
    result = 0;

    int32_t stop = 0, quietly = 0, off = 0;
    double zero = 0;
    SAMXXX(stop);
    CLIDEF();
    REGENR(regenerate, quietly);
    SETMAP(off, zero, zero, zero);
    DRAW_MARKUPS();
  }
  RESTORE_ACTIVE_LAYERS();
  // A completed move has already redrawn the mark-ups inside the loop; leaving at a point prompt
  // has not.
  if (ended_at_point) DRAW_MARKUPS();
}

void QSHIF8(double& dx, double& dy, double& dz, double& x0, double& y0, double& z0, int32_t& key) {
  x0 = y0 = z0 = 0;
  int32_t point = 0;
  block_move_view_target();
  block_move_line_mode(0);
  int32_t solid = 0;
  LINSTY(solid);
  int32_t prompt = kBlockMovePointPrompt, start = 0;
  SEL1PT(point, x0, y0, z0, key, prompt, start);
  // On this return and the later one dx, dy and dz are not written, so the caller must test key
  // before using them.
  if (key > 2) return;

  int32_t on = 1, off = 0, status = 0;
  // The selection is drawn between switching SETMAP on at the base point and the second locate,
  // which is what gives that locate its drag preview.
  SETMAP(on, x0, y0, z0);
  DRWENL(status);
  PCFLUSH();
  block_move_view_target();
  point = 0;
  int32_t active = 1, inactive = 0;
  CURACT(active);
  XJPLST.XLOC = x0;
  XJPLST.YLOC = y0;
  XJPLST.ZLOC = z0;
  double x1 = 0, y1 = 0, z1 = 0;
  SEL1PT(point, x1, y1, z1, key, prompt, start);
  CURACT(inactive);
  double zero = 0;
  // Switched off before key is tested, so that a cancelled destination does not leave the drag
  // mapping on.
  SETMAP(off, zero, zero, zero);
  if (key > 2) return;

  // Both points are converted before subtracting, as the transform expects local axes. With local
  // and world axes alike, (20, 20) to (26, 24) gives dx 6 and dy 4.
  GLOLOC(x0, y0, z0);
  GLOLOC(x1, y1, z1);
  dx = x1 - x0;
  dy = y1 - y0;
  dz = z1 - z0;
}

void DRWENL(int32_t& status) {
  status = 0;
  for (int32_t i = 1; i <= XJRANG.selection_count; ++i) {
    const int32_t id = ilist_get(XJRANG.selection_list, i);
    // The list holds entities first and then points as negative entries, so the first negative one
    // ends the drawing.
    if (id < 0) break;
    int32_t n = 0, zero = 0, work = 0;
    switch (entity_kind_of_id(id, n)) {
      case kPlane: {
        int32_t highlight = 2;
        XJWP1(n, highlight, zero, work, zero);
        break;
      }
      case kSymbol: XJWS1(n, zero, work); break;
      case kCircle: XJWCA(n); break;
      case kCurve: XJWC1(n, zero, work); break;
      default: XJWL1(n); break;
    }
  }
  block_move_view_target();
  block_move_line_mode(0);
}

void DELENT(int32_t& id, int32_t& mode) {
  if (id <= 0) return;
  int32_t n = 0;
  // Sets n to the number within the kind, which the delete routines expect instead of the id. An
  // id of no other kind is treated as a line.
  switch (entity_kind_of_id(id, n)) {
    case kPlane: PLADL1(n, mode); break;
    case kSymbol: XJDSY1(n, mode); break;
    case kCircle: CIRDL1(n, mode); break;
    case kCurve: CURDL1(n, mode); break;
    default: GDELLN(n, mode); break;
  }
}

// The mode is ignored, and the circle buffer must be filled before the call.
void XJCIR9(int32_t& n, int32_t&) { PSTCIR(n); }
