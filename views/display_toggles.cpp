// The display switches of the Settings menu and the side toolbar: points
// shown or hidden, the shaded view, black and white; the points of a
// points-only drawing shown after an import and the points without users
// deleted; and the switches put back from an entry's flags word when the
// session list swaps a drawing in.
#include "database/attributes.h"
#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/link_cells.h"
#include "database/upcalls.h"
#include "display/display_commands.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "display/walkers.h"
#include "files/upcalls.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/view_helpers.h"
#include "text/line_pipeline.h"
#include "views/toggle_settings.h"
#include "views/upcalls.h"
#include "views/view_commands.h"
#include "views/view_state.h"

namespace {

// Toolbar toggle indices of the switches.
constexpr int32_t kTrueTypeToggle = 0, kPointsToggle = 1, kRenderToggle = 2, kBlackWhiteToggle = 5;
constexpr int32_t kDisplaySelectAnOption = 1034;
constexpr int32_t kNothingToRender = 1263;
// The shaded view's answer when the drawing holds no 3-D surfaces.
constexpr int32_t kNoSurfaces = -1;
// Entry flags word bits, as the session list packs them.
constexpr int32_t kPointsBit = 1, kShadedBit = 2, kTrueTypeBit = 8, kPaperLimitsBit = 64, kModelLimitsBit = 128,
                  kFitBit = 65536;

// What only feeds the points button: it follows the points-shown flag.
int32_t points_button = 0;

void set_button(int32_t toggle, int32_t on) { set_toggle_button_state(toggle, on); }

// A kind holds entities when its first number is not above its highest.
bool holds(EntityKind kind) { return XJCONT.block_start[kind - 1] <= XJCONT.highest[kind - 1]; }

// Lines, curves, circles, symbols or planes in the drawing; a highest line
// number of exactly 4 counts as no lines.
bool other_entities() {
  if (holds(kLine) && XJCONT.highest[kLine - 1] != 4) return true;
  return holds(kCurve) || holds(kCircle) || holds(kSymbol) || holds(kPlane);
}

void draw_all_points() {
  int32_t first = XJCONT.block_start[kPoint - 1], last = XJCONT.highest[kPoint - 1], mode = 0;
  XJWPT(first, last, mode);
}

bool drawing_open() { return IDX_CUR_HIST() != 0; }

void delete_unused_points(bool keep_attributed) {
  for (int32_t p = XJCONT.block_start[kPoint - 1]; p <= XJCONT.highest[kPoint - 1]; ++p) {
    int32_t n = p;
    if (keep_attributed) {
      int32_t has = 0;
      POINT_HAS_NGAS(n, has);
      if (has == 1) continue;
    }
    GDELPZ(n);
  }
}

}  // namespace

int32_t points_shown() { return XJDMOD.draw_points; }

void DRAW_POINTS_SOLID() {
  if (XJDMOD.draw_points != 0) draw_all_points();
}

void SET_RENDER_MODE_OFF() {
  XJM11.render_on = 0;
  set_button(kRenderToggle, 0);
}

void UPDATE_TOGGLE_SETTINGS(int32_t& flags) {
  if (flags == -1) return;
  XJMODX.ttf_mode = (flags & kTrueTypeBit) != 0 ? 1 : 0;
  XJDMOD.draw_points = (flags & kPointsBit) != 0 ? 1 : 0;
  points_button = XJDMOD.draw_points;
  // A drawing left shaded comes back unshaded while black and white is on:
  // the two views exclude each other.
  XJM11.render_on = (flags & kShadedBit) != 0 && graphics_device.black_white != 1 ? 1 : 0;
  DXFHDR.plimits_flag = (flags & kPaperLimitsBit) != 0 ? 1 : 0;
  DXFHDR.limits_flag = (flags & kModelLimitsBit) != 0 ? 1 : 0;
  XJZPAR.fit = (flags & kFitBit) != 0 ? 1 : 0;
  set_button(kTrueTypeToggle, XJMODX.ttf_mode);
  set_button(kPointsToggle, points_button);
  set_button(kRenderToggle, XJM11.render_on);
}

int32_t IMODE_RENDER(int32_t& n) {
  if (n <= 0) return XJM11.render_on;
  int32_t position = n;
  const int32_t slot = IDX_ITH_DRAWING(position);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SettingsHist");
  return (ini_get_int_n(slot, 0) & kShadedBit) != 0 ? 1 : 0;
}

void TOGGLE_DRAW_PTS() {
  points_button = XJDMOD.draw_points != 0 ? 0 : 1;
  set_button(kPointsToggle, points_button);
  if (XJDMOD.draw_points != 0) {
    XJDMOD.draw_points = 0;
    XJ12X();
  } else {
    XJDMOD.draw_points = 1;
    draw_all_points();
  }
  int32_t message = kDisplaySelectAnOption;
  C_PRNTZ(message);
}

void TOGGLE_PTS_IF_PTS_ONLY() {
  if (!other_entities()) {
    XJDMOD.draw_points = 1;
    draw_all_points();
  }
  points_button = XJDMOD.draw_points;
  set_button(kPointsToggle, points_button);
  WRITE_ICUR_HIST_FLAGS();
}

void DXFIN_DEL_PTS() {
  if (other_entities() && DXF.delete_points != 0 && DXF.converter_origin == 0) XJDPT_WO_NGAS();
}

void XJDPT_WO_NGAS() {
  if (hyperlink_count() == 0)
    delete_unused_points(false);
  else
    XJDPT_WO_NGAS0();
}

void XJDPT_WO_NGAS0() { delete_unused_points(true); }

void POINT_HAS_NGAS(int32_t& p, int32_t& has) {
  int32_t cell = XJLPTX.base[kPoint - 1] + p;
  int32_t key = 0, is_int = 0, value = 0, aux = 0, next = 0;
  LGTLNG(cell, key, is_int, value, aux, next);
  has = next != 0 ? 1 : 0;
}

void TOGGLE_RENDER() {
  if (!drawing_open() || graphics_device.black_white == 1) return;
  for (;;) {
    XJM11.render_on = XJM11.render_on != 0 ? 0 : 1;
    set_button(kRenderToggle, XJM11.render_on);
    if (XJM11.render_on == 0) {
      XJ12X();
      break;
    }
    int32_t mode = 3, status = 0;
    XJSHAD(mode, status);
    if (status != kNoSurfaces) break;
    int32_t count = 2, first = kNothingToRender, bell = 0;
    C_MSG(count, first, bell);
  }
  reset_cursor_f();
  WRITE_ICUR_HIST_FLAGS();
  update_menu_states();
}

void TOGGLE_COLOR(int32_t& shift) {
  if (XJM11.render_on == 1) return;
  int32_t flip = -1;
  toggle_colour_mode(flip);
  const int32_t black_white = graphics_device.black_white;
  set_button(kBlackWhiteToggle, black_white);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  ini_write_int("BlackWhite", black_white);
  if (!drawing_open()) return;
  // The loaded images are read again in the new colour mode.
  clear_images();
  int32_t first = 1, last = XJCONT.highest[kSymbol - 1];
  CLEAR_BITMAP_HANDLES(first, last);
  if (shift == 1) {
    int32_t mode = 0, no_write = 0;
    set_canvas_colour_f(mode, no_write);
  }
  // A raster document's redraw keeps the picture under the new images
  // instead of clearing the view first.
  if (INQ_HAS_BASE_BITMAP() != 0) skip_next_new_page();
  int32_t mode = 2;
  XJWAL_P(mode);
  reset_cursor_f();
}
