// Covers on the mark-up layer: blot-outs in the mark-up pen, wipe-outs in
// the background colour (hiding what lies beneath), highlights in the mark-up
// text background pen, and the blank background of mark-up texts. Each is one
// plane of four corners, drawn as soon as it is made.
#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "documents/session_list.h"
#include "geometry/half_words.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/rubber_boxes.h"
#include "import/dxf_state.h"
#include "import/hatches.h"
#include "import/points_lines.h"
#include "import/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/markup_tools.h"
#include "markup/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kPlaneKind = 6;
constexpr int32_t kHighlightFill = 13;
constexpr int32_t kFramesCheck = 7;
constexpr int32_t kDrawBoxToHighlight = 1238;

// Allocates a plane (or takes the reserved one) and starts its record:
// extents reset, scale 1. 0 at the plane limit.
int32_t start_plane(int32_t reserved) {
  int32_t n = reserved;
  if (n == 0) {
    int32_t ierr = 0;
    PLAINC(ierr, n);
    if (ierr != 0 || n <= 0) return 0;
  }
  GSTPLA(n);
  set_unset_extents(XJPLAN.rec, plane_word::kExtents);
  XJPLAN.rec.set_dbl(plane_word::kPatternScale, 1.0);
  return n;
}

// The layer and pen words (the mark-up layer, line type 0), the four corners
// in the order given as the plane's vertices, its page; stored as the last
// entity added.
void finish_plane(int32_t n, int32_t pen, double x1, double y1, double x2, double y2) {
  PlaneRecord& r = XJPLAN.rec;
  int32_t layer = IDX_MU_LAYER(), line_type = 0, thickness = 0;
  SLINLA(layer);
  set_current_line_state(pen, line_type, thickness);
  r.word(plane_word::kLayer) = IPACK_LAYER_LINTYP();
  const int32_t word = IPACK_PEN_LINETH();
  r.word(plane_word::kPen) = word < 0 ? 0 : word;
  double corners[12] = {x1, y1, 0, x1, y2, 0, x2, y2, 0, x2, y1, 0};
  int32_t points[4] = {0, 0, 0, 0}, four = 4, refused = 0, lookback = 0;
  DXF_ADDPNT(corners, points, four, refused, lookback);
  double ext[6];
  SETMAX(ext);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t p : points) {
    if (p <= 0) continue;
    int32_t point = p;
    LPTSTO(point, cell);
    GSETPL(point, n);
    double xyz[3];
    GETXYZ(point, xyz);
    CHKXYM(ext, xyz[0], xyz[1], xyz[2]);
  }
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  DXF.last_kind = kPlaneKind;
  DXF.last_entity = n;
  PSTPLA(n);
  int32_t kind = kPlaneKind;
  STO_PAGENUM(n, kind);
}

void draw_plane(int32_t n, int32_t wipeout_pass, int32_t highlight_pass) {
  int32_t first = n, last = n, stop = 0, tags = 0;
  XJWPL(first, last, stop, tags, wipeout_pass, highlight_pass);
}

void wipeout_cursor_mode(int32_t mode) { CURACT(mode); }

}  // namespace

void ADD_DUMMY_PLANE(int32_t& plane) {
  plane = 0;
  int32_t n = 0, ierr = 0;
  PLAINC(ierr, n);
  if (ierr != 0 || n <= 0) return;
  GSTPLA(n);
  PlaneRecord& r = XJPLAN.rec;
  r = PlaneRecord{};
  PSTPLA(n);
  plane = n;
}

void ADD_WIPEOUT(double& x1, double& y1, double& x2, double& y2, int32_t& mode, int32_t& plane, int32_t& kind) {
  const int32_t n = start_plane(plane);
  if (n == 0) return;
  // Solid fills: 100 % the pen's colour, 0 % the background colour, -1 a
  // text background in its pen.
  int32_t percent = mode == 0 ? 100 : mode == 1 ? 0 : -1;
  int32_t pen = SKETCH.pen;
  if (mode == 2) pen = kind == 1 ? SKETCH.dim_text_bg_pen : SKETCH.text_bg_pen;
  int32_t pattern = kSolidFillPattern, option = 0;
  double angle = 0.0;
  SET_HATCH_PAT(pattern, angle, percent, option);
  finish_plane(n, pen, x1, y1, x2, y2);
  if (mode == 0) {
    draw_plane(n, 0, 0);
  } else {
    redraw_state.has_wipeouts = 1;
    draw_plane(n, 1, 0);
  }
}

void ADD_HILITE(double& x1, double& y1, double& x2, double& y2, int32_t& plane) {
  const int32_t n = start_plane(plane);
  if (n == 0) return;
  int32_t word = 0, fill = kHighlightFill, none = 0;
  PACK(word, fill, none);
  XJPLAN.rec.word(plane_word::kFill) = word;
  finish_plane(n, SKETCH.text_bg_pen, x1, y1, x2, y2);
  draw_plane(n, 0, 1);
}

// Corners as the box tool takes them; the same point as second corner asks
// for it again, so no empty cover is made.
void DRAW_WIPEOUT(int32_t& mode) {
  for (;;) {
    const MarkupPoint first = locate_markup_point();
    if (first.key > 2) break;
    for (;;) {
      wipeout_cursor_mode(-2);
      const MarkupPoint second = locate_markup_point();
      if (second.key > 2) break;
      if (second.point == first.point) continue;
      double x1 = first.x, y1 = first.y, x2 = second.x, y2 = second.y;
      int32_t plane = 0, kind = 0;
      ADD_WIPEOUT(x1, y1, x2, y2, mode, plane, kind);
      FLAG_MARKUPS_NEED_SAVE();
      hide_cursor();
      break;
    }
    wipeout_cursor_mode(0);
  }
  wipeout_cursor_mode(0);
}

void SHOW_WIPEOUT_FRAMES() {
  SKETCH.frames_shown = SKETCH.frames_shown == 0 ? 1 : 0;
  int32_t check = kFramesCheck, on = SKETCH.frames_shown;
  check_menu_item_f(check, on);
  store_draw_frames(on);
  int32_t repaint = 9;
  DRAW_BG_MAP_FG(repaint);
}

void WIPEOUT(int32_t& command) {
  if (session_list.hist_count < 1) return;
  int32_t idx = 0;
  ADD_MARKUP_LAYER(idx);
  if (command == 1) {
    int32_t mode = 1;
    DRAW_WIPEOUT(mode);
  } else if (command == 2) {
    command = 0;
    DRAW_WIPEOUT(command);
  } else if (command == 3) {
    SHOW_WIPEOUT_FRAMES();
  }
  set_subdrawing_stale(1);
  FLAG_MARKUPS_NEED_SAVE();
  update_menu_states();
}

// The box is given with a rubber box over a copy of the view, which is put
// back afterwards; a highlight that was laid flags the mark-ups as needing
// saving.
void DRAW_HILITE(int32_t& nothing_added) {
  double none = -1e19, zero = 0.0;
  DISTRA(none, zero, zero);
  int32_t message = kDrawBoxToHighlight;
  C_PRNTZ(message);
  int32_t copy = -1, exists = 0;
  save_background(copy, exists);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t result = 1, prompt = 0, left_on_view = 3, cancelled = 0;
  VBOX1(x1, y1, x2, y2, result, prompt, left_on_view, cancelled);
  restore_background(exists);
  if (result != 0 || cancelled != 0) return;
  int32_t plane = 0;
  ADD_HILITE(x1, y1, x2, y2, plane);
  nothing_added = 0;
}
