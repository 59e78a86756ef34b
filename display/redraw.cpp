#include "display/redraw.h"

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/interactive_state.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/local_axes.h"
#include "database/upcalls.h"
#include "display/block_display_lists.h"
#include "display/block_references.h"
#include "display/circle_drawer.h"
#include "display/display_commands.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "display/walkers.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/device_open.h"
#include "graphics/drag_capture.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"
#include "runtime/int_stacks.h"
#include "runtime/string_slots.h"
#include "runtime/time_stamps.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

XjNochBlock XJNOCH;

int32_t& entity_inside_flag() { return XJNOCH.ent_inside; }
int32_t& entity_inside_saved() { return XJNOCH.ent_inside_default; }
RedrawState redraw_state;
RefStackBlock REFSTACK;

namespace {

constexpr int32_t kViewWindow = 1;
constexpr int32_t kBackgroundBitmap = 10;

bool printing() { return print_running() != 0; }

void select_target(int32_t target) {
  int32_t t = target;
  SELVP(t);
}

void clip_flags_from_window() {
  int32_t inside = XJCLPX.IDWGIN;
  int32_t a = inside, b = inside, c = inside;
  CLPSTX(a, b, c);
}

// The line type and thickness set again after the target is put back: with
// the same target and no list being recorded, the setting made before (the
// clip flags and the printing switch leave it alone) still holds, and a
// second would change nothing.
void put_back_target(int32_t requested) {
  int32_t zero = 0;
  if (IGETVP() != requested) {
    select_target(requested);
    LINSN3(zero);
    LNTHIN();
  } else if (block_list_recording() != 0) {
    LINSN3(zero);
    LNTHIN();
  }
}

}  // namespace

namespace {

// The shaded view while the render mode is on, else the full redraw.
void shaded_view_or_walk() {
  int32_t ask = -1;
  if (IMODE_RENDER(ask) == 1) {
    int32_t shaded = 3, status = 0;
    XJSHAD(shaded, status);
  } else {
    int32_t mode = 0;
    XJWAL_P(mode);
  }
}

}  // namespace

int32_t redraw_in_progress() { return redraw_state.in_redraw; }

bool drawn_in_file_order() {
  return DRWORDER.explicit_order != 0 || (redraw_state.has_wipeouts != 0 && G_DRAWING_MARKUPS() == 0);
}

void UPD_PROGRESS(int32_t percent) {
  if (!printing()) return;
  int32_t p = percent;
  PROGRESSMSG(p);
}

void XJ12X() {
  SET_NOLOCK();
  const int32_t ttf_mode = XJMODX.ttf_mode;
  set_print_range_code(1);
  select_target(kViewWindow);
  NEWPAG();
  int32_t on = 1, off = 0;
  if (!printing()) HOURGLASS(on);
  if (redraw_state.read_unwalked == 0) shaded_view_or_walk();
  if (!printing())
    HOURGLASS(off);
  else
    END_PRINTJOB();
  LOCKOF();
  XJMODX.ttf_mode = ttf_mode;
  reset_print_line_width_factor();
}

void XJWAL_P(int32_t& mode) {
  if (NOENTI() != 0) return;
  redraw_state.in_redraw = 1;
  GET_MSPACE_LAYER();
  const bool markup_only = INQ_MU_LAY_ACTIVE_ONLY() == 1;
  if (markup_only) RESTORE_ACTIVE_LAYERS();
  const int32_t markup_state = INQ_MARKUP_LAYER_STATE();
  if (markup_state == 1) {
    int32_t off = 0;
    ACTIVATE_MARKUP_LAYER(off);
  }
  XJWAL(mode);
  int32_t raster = 0;
  if (XJDMOD.draw_points != 0) {
    int32_t first = XJCONT.block_start[kPoint - 1], last = XJCONT.highest[kPoint - 1];
    XJWPT(first, last, raster);
  } else if (IS_POINTS_SHAPEFILE() != 0 || shapefile_type() == -1) {
    int32_t first = 1, last = XJCONT.highest[kPoint - 1];
    XJWPT(first, last, raster);
  }
  if (markup_state == 1) {
    int32_t on = 1;
    ACTIVATE_MARKUP_LAYER(on);
    DRAW_MARKUPS();
  }
  if (markup_only) MARKUP_LAYER_ACTIVE_ONLY();
  redraw_state.in_redraw = 0;
}

void XJWAL_NO_REFRESH(int32_t& mode) {
  redraw_state.in_redraw = 1;
  XJWAL(mode);
  redraw_state.in_redraw = 0;
}

namespace {

// The walk of a reference drawn from its display list (XJWAL with mode 0 for
// a definition inside a reference, with the list in place of the entities).
// The reference drawer asks for a replay only for a top-level reference drawn
// to the view or an image in the usual way: not while printing, exporting,
// shading, capturing a drag preview or asking for feedback, and with its
// reference drawing flag (IREFDR) set. Under those conditions it leaves out
// what would change nothing that the replay reads or the caller sees after:
// - the shade palette's set-up, which returns at once for the end of shading;
// - LINMOD and MODLIN: the line mode is not changed while a reference is
//   drawn (LINMOD returns at once with IREFDR set), so the mode put back is
//   the mode in force;
// - LINREF: it returns at once inside a reference;
// - the progress step, which shows only while printing.
// The pen, line type and thickness of before the walk are kept in this frame
// instead of on the integer stack, and put back as POP_AFT_DRAW would: the
// replay's routines leave the stack as they found it.
// The rest takes the same steps as XJWAL: the line-type pattern, the pending
// polyline, the local frames, the flushes of keys and buttons (with one look
// at the clock for their pump), the target,
// the clip flags and the line type and thickness after it.
void replay_walk() {
  const int32_t pen = XJCML.pen, ltype = XJCML.ltype, thick = XJCML.thick;
  XJDMOD.sym_mode = 0;
  LINCU0();
  flush_drawing();
  IROTL0();
  flush_keys_and_buttons();
  redraw_state.redraw_stop = 0;
  const double normal_coarseness = saved_arc_coarseness();
  const double capture_coarseness = arc_coarseness();
  if (normal_coarseness != 0.0) set_arc_coarseness(normal_coarseness);
  const int32_t feedback = XJFCIR.IFASKD;
  XJFCIR.IFASKD = 0;
  hide_cursor();
  const int32_t requested = IGETVP();
  if (requested != kBackgroundBitmap) select_target(kViewWindow);
  clip_flags_from_window();
  GRANCK();
  // LINMOD changes the line mode only outside a reference's drawing.
  const bool line_mode = XJFCIR.IREFDR != 1;
  const int32_t raster = line_mode ? MODLIN() : 0;
  int32_t normal = 0;
  if (line_mode) LINMOD(normal);
  redraw_state.refs_done = 0;
  if (printing() || IMAGE_ZOOM_ON() != 0) SET_PRN_LNWIDS();

  run_requested_block_list_replay();

  redraw_position_marker();
  int32_t zero = 0;
  LINSN3(zero);
  LNTHIN();
  clip_flags_from_window();
  put_back_target(requested);
  if (normal_coarseness != 0.0) set_arc_coarseness(capture_coarseness);
  int32_t keep = raster;
  if (line_mode) LINMOD(keep);
  XJFCIR.IFASKD = feedback;
  drag_capture().replay_target = -99;  // the picture under the preview changed
  XJCML.pen = pen;
  XJCML.ltype = ltype;
  XJCML.thick = thick;
  flush_drawing();
}

}  // namespace

void XJWAL(int32_t& mode) {
  PUSH_B4_DRAW();
  XJDMOD.sym_mode = 0;
  int32_t end_shading = -999, no_size = 0;
  setup_shade_palette(end_shading, no_size);
  LINCU0();
  flush_drawing();
  IROTL0();
  flush_keys();
  flush_buttons();
  redraw_state.redraw_stop = 0;
  const bool nested = IN_REFSYM() != 0;
  if (!nested) viewport_clip_depth() = 0;
  if (mode == 2) NEWPAG();
  // A redraw during a drag-preview capture draws curves at the normal
  // coarseness and leaves the capture's coarser one in force afterwards.
  const double normal_coarseness = saved_arc_coarseness();
  const double capture_coarseness = arc_coarseness();
  if (normal_coarseness != 0.0) set_arc_coarseness(normal_coarseness);
  const int32_t feedback = XJFCIR.IFASKD, raster = MODLIN();
  XJFCIR.IFASKD = 0;
  hide_cursor();
  const int32_t requested = IGETVP();
  int32_t stop = 0;
  if (requested != kBackgroundBitmap) select_target(kViewWindow);
  clip_flags_from_window();
  GRANCK();
  int32_t normal = 0, on = 1, off = 0;
  LINMOD(normal);
  LINREF(on);
  redraw_state.refs_done = 0;
  // The local frames were reset above (IROTL0); nothing since touched them.
  if (printing() || IMAGE_ZOOM_ON() != 0) SET_PRN_LNWIDS();
  UPD_PROGRESS(5);

  if (run_requested_block_list_replay()) {
    // A block reference drawn from its display list: the list holds the
    // drawing of the definition's entities.
  } else if (drawn_in_file_order()) {
    // (The passes by kind would paint every plane of a drawing with
    // wipe-outs again over its lines and texts.)
    ++REFSTACK.depth;
    if (G_DRAWING_MARKUPS() != 0 && REFSTACK.depth < 2) {
      XJWA0_DO_MU_PLA(stop);
      XJWA0_DO_MU_LINES(stop);
      XJWA0_DO_MU_REFS(stop);
      XJWA0_DO_MU_TEXT(stop);
      XJWA0_DO_MU_HILITES(stop);
    } else if (G_DRAWING_MARKUPS() != 0) {
      XJWA0(stop);
    } else {
      XJWA0_DO(stop);
    }
    --REFSTACK.depth;
  } else {
    const bool recording = begin_requested_block_list_recording();
    XJWA0(stop);
    if (recording) end_block_list_recording();
  }

  redraw_position_marker();
  int32_t zero = 0;
  LINSN3(zero);
  LNTHIN();
  if (stop != 0) redraw_state.redraw_stop = stop;
  LINREF(off);
  if (stop == 0) clip_flags_from_window();
  put_back_target(requested);
  if (normal_coarseness != 0.0) set_arc_coarseness(capture_coarseness);
  int32_t keep = raster;
  LINMOD(keep);
  XJFCIR.IFASKD = feedback;
  drag_capture().replay_target = -99;  // the picture under the preview changed
  POP_AFT_DRAW();
  flush_drawing();
  if (!nested) {
    clear_redraw_interrupt();
    if (!printing()) {
      int32_t whole = 1, exists = 0;
      save_background(whole, exists);
    }
    // A whole view drawn on the screen: the next paint of the window shows it.
    if (stop == 0 && !printing() && image_rendering() == 0) time_stamp("view drawn");
  }
}

void XJWA1() {
  // A definition drawn from its display list walks no entities: the entity
  // ranges are not set for it, nor the clip (CLIDEF sets nothing inside a
  // reference). Nor are the buttons flushed here: the walk flushes them
  // itself, and what runs before that reads no event (a second flush keeps
  // what the first kept, with whatever arrived since).
  if (IN_REFSYM() != 0 && block_list_replay_requested() && export_running() == 0) {
    replay_walk();
    return;
  }
  flush_buttons();
  int32_t seven = 7;
  ipush_n(XJCONT.block_start, seven);
  for (int32_t k = 0; k < 7; ++k) XJCONT.block_start[k] = XJLAST.highest[k] + 1;
  CLIDEF();
  if (export_running() != 0) {
    DXFOUT_BLOCK();
  } else {
    // The texts of a framed mark-up text block drawn in strokes for want
    // of their face are stretched to the width their frame was made for.
    const double kept_stretch = missing_face_stretch();
    missing_face_stretch() = 1.0;
    if (IN_REFSYM() == 1) missing_face_stretch() = framed_text_stretch();
    int32_t mode = 0;
    XJWAL(mode);
    missing_face_stretch() = kept_stretch;
  }
  ipop_n(XJCONT.block_start, seven);
}

void CLPSTX(int32_t& a, int32_t& b, int32_t& c) {
  if (viewport_clip_depth() != 0) {
    inside_window_flag() = entity_inside_flag() = entity_inside_saved() = no_clipping_flag() = 0;
    return;
  }
  if (XJNOCH.range_fixed != 0 && XJNOCH.never_clip == 0) {
    inside_window_flag() = entity_inside_flag() = entity_inside_saved() = 1;
  } else {
    inside_window_flag() = c;
    entity_inside_flag() = a;
    entity_inside_saved() = a;
  }
  no_clipping_flag() = out_of_limit_flag() != 0 ? 0 : b;
}

void SETVMD(int32_t& mode) {
  hide_cursor();
  int32_t view = kViewWindow;
  CLRVP(view);
  XJCMG.IVPCUR = -99;
  SETCLI();
  select_target(kViewWindow);
  if (mode <= 0) return;
  NEWPAG();
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  shaded_view_or_walk();
  HOURGLASS(off);
}

// The display's share of the drawing clear and of the engine start-up.

void reset_display_toggles() {
  XJDMOD.draw_points = 0;
  circle_draw_modes.plane_extents = 0;
  circle_draw_modes.intersection = 0;
  circle_draw_modes.conversion = 0;
}

void clear_wipeout_flags() {
  redraw_state.thick_line_key = 0;
  redraw_state.has_wipeouts = 0;
}

void reset_draw_walker_clip() {
  viewport_clip_depth() = 0;
  redraw_state.in_redraw = 0;
}

void set_display_modes(int32_t& ttf, int32_t& axes, int32_t& tracking, int32_t& thick_lines) {
  XJMODX.ttf_mode = ttf;
  XJMODX.axes_mode = axes;
  XJMODX.tracking = tracking;
  XJMODX.thick_lines = thick_lines;
}

int32_t& engine_quiet_flag() { return XJDMOD.quiet; }
