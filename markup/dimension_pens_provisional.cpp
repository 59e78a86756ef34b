// PROVISIONAL: markup/ stand-in: the mark-up settings and pens (load_markup_settings, INIT_DIM_PENS) replace it.
// The dimension pens of the mark-up settings: the working and active
// dimension pen, text pen and text background, read once from section
// "Markup" of the user ini together with the arrowhead; the 22 pen colours
// the pickers offer; the dimension-text flag; the settings dialogs' preview
// font.
#include <QFont>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "database/upcalls.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"
#include "markup/dimension_pens.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

namespace {

struct DimensionPens {
  int32_t pen = 1, text_pen = 1, text_bg = 0;
};

struct PenState {
  bool loaded = false;
  DimensionPens active, working;
  int32_t dimension_text = 0;
};
PenState state;

constexpr int32_t kMarkupColours[22] = {1, 2, 3, 4, 5, 6, 7, 257, 258, 8, 9, 150, 134, 106, 40, 181, 11, 234, 54, 43, 41, 61};

PenState& pens() {
  load_dimension_pens();
  return state;
}

}  // namespace

void load_dimension_pens() {
  if (state.loaded) return;
  state.loaded = true;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  DimensionPens& a = state.active;
  a.pen = ini_get_int("DimPen", a.pen);
  a.text_pen = ini_get_int("DimTextPen", a.text_pen);
  a.text_bg = ini_get_int("DimTextBG", a.text_bg);
  state.working = a;
  set_arrow_head(ini_get_int("ArrowHead", get_arrow_head()));
}

int32_t dimension_pen() { return pens().active.pen; }
int32_t dimension_text_pen() { return pens().active.text_pen; }
int32_t dimension_text_background() { return pens().active.text_bg; }
int32_t& working_dim_pen() { return pens().working.pen; }
int32_t& working_dim_text_pen() { return pens().working.text_pen; }
int32_t& working_dim_text_bg() { return pens().working.text_bg; }
void restore_markup_pens() { pens().active = state.working; }

void set_dimension_text_flag(int32_t flag) { state.dimension_text = flag; }
int32_t dimension_text_flag() { return state.dimension_text; }

int32_t markup_colour(int32_t position) { return position >= 0 && position < 22 ? kMarkupColours[position] : 0; }

int32_t pen_colour_index(int32_t colour) {
  for (int32_t p = 0; p < 22; ++p)
    if (kMarkupColours[p] == colour) return p;
  return 0;
}

QFont create_preview_font(QPaintDevice* device, int32_t points) {
  QFont font(QStringLiteral("Arial"));
  font.setWeight(QFont::Normal);
  const int dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
  return font;
}
