// The view's background colour, the redraw of raster images, the raster
// aspect ratio, a raster symbol's file, and the preference switches that
// the engine keeps for the axes, the coordinate tracking and the silenced
// error messages.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kBlackRgb = 0, kWhiteRgb = 0xFFFFFF;
double raster_aspect_ratio = 1.0;

// The background bitmap inverted and shown: the picture changes colour
// without a redraw.
void invert_picture() {
  int32_t all = 0, shown = 0;
  invert_background(all);
  restore_background(shown);
}

}  // namespace

void SET_BACKGROUND_COL(int32_t& colour, int32_t& mode) {
  XJCOLR.background = colour;
  XJCOLR.foreground = colour == kBlackRgb ? kWhiteRgb : kBlackRgb;
  // The palette's background entry is swapped only when it is not already
  // the one asked for, so that asking twice for one colour keeps it.
  const int32_t white = colour != kBlackRgb ? 1 : 0;
  if (graphics_device.white_background != white) swap_background_colour();
  reset_background_brush(mode);
  if (mode != 1) return;
  if (IDX_CUR_HIST() == 0) {
    invert_picture();
    return;
  }
  // A black-and-white drawing of lines only looks the same inverted; colours,
  // raster images and mark-ups need the redraw.
  if (graphics_device.black_white == 1 && IS_RASTER_DOCUMENT() == 0 && raster_symbol_state.has_bitmaps == 0 &&
      IHAS_MARKUP_ENTS() == 0) {
    invert_picture();
    return;
  }
  // The view is always drawn in true colour here, so the frame's toolbars
  // never need repainting for a palette change.
  if (INQ_HAS_BASE_BITMAP() == 0) {
    int32_t first = 1, last = XJCONT.highest[kSymbol - 1];
    CLEAR_BITMAP_HANDLES(first, last);
    clear_images();
  }
  int32_t whole = 2;
  XJWAL_P(whole);
}

void DRAW_IMAGES() {
  ctrace_printf("DRAW_IMAGES\n");
  if (INQ_HAS_BASE_BITMAP() != 0) {
    int32_t background_copy = 9;
    DRAW_BG_MAP_FG(background_copy);
    return;
  }
  int32_t first = 1, last = XJCONT.highest[kSymbol - 1], stop = 0;
  DRAW_BITMAPS(first, last, stop);
  int32_t whole = -1, exists = 0;
  save_background(whole, exists);
}

void BITMAP_NAME(int32_t& n, int32_t& found) {
  FixedText<256> path;
  GET_BITMAP_PATHNAME(n, path, found);
  if (found < 1) {
    int32_t one = 1;
    ASSIGN_C_STRING(one, path);
  }
}

void SET_BM_ASPECT_RATIO(double& width, double& height) {
  if (width > 0.0) raster_aspect_ratio = height / width;
}

double bitmap_aspect_ratio() { return raster_aspect_ratio; }

void IGSET_MODAXE(int32_t& mode, int32_t& value) {
  if (mode == 1)
    XJMODX.axes_mode = value;
  else
    value = XJMODX.axes_mode;
}

void SET_MODE_TRACKING(int32_t& value) { XJMODX.tracking = value; }

int32_t& no_error_msgs_flag() {
  static int32_t flag = 0;
  return flag;
}

void SET_NO_ERROR_MSGS(int32_t& flag) { no_error_msgs_flag() = flag; }
