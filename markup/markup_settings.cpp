// The mark-up settings: read at start-up from section "Markup" of the user
// ini, handed to the engine as its mark-up and dimension pens, and the 22
// pen colours that every pen picker offers.
#include "markup/markup_settings.h"

#include <QFont>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "inquiry/measure_settings.h"
#include "inquiry/upcalls.h"
#include "markup/edits_folders.h"
#include "markup/markup_state.h"
#include "markup/markup_text_entry.h"
#include "markup/qa_inquiries.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/pixel_size.h"

// Holds two pen sets: the active one is handed to the engine, the working one is what
// restore_markup_pens copies back over it.
MarkupSettings markup_settings;

namespace {

constexpr int32_t kColourCount = 22;
// The place in this table is what markup_colour takes and pen_colour_index returns, so a new order
// shifts both: position 7 is colour 257, position 9 is colour 8.
constexpr int32_t kMarkupColours[kColourCount] = {1,   2,   3,   4,  5,   6,  7,   257, 258, 8,  9,
                                                  150, 134, 106, 40, 181, 11, 234, 54,  43,  41, 61};


void use_pen(int32_t pen) { set_entity_pen(pen); }

}  // namespace

// Each key keeps its current value when the file lacks it; the engine gets
// the pens as soon as they are read, and the working pens start equal to the
// active ones.
void load_markup_settings() {
  MarkupSettings& s = markup_settings;
  MarkupPens& a = s.active;
  // File and section must be chosen before the reads below, which name only a key.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  ini_read_int("MarkupTextSizeAuto", s.text_size_auto);
  ini_read_int("MarkupTextSizeAutoAdjust", s.text_size_adjust);
  ini_read_double("MarkupTextSize", s.text_size);
  ini_read_double("MarkupTextAutoSmall", s.auto_heights[0]);
  ini_read_double("MarkupTextAutoMedium", s.auto_heights[1]);
  ini_read_double("MarkupTextAutoLarge", s.auto_heights[2]);
  ini_read_int("Border", s.border);
  ini_read_int("BlankBackground", s.blank_background);
  ini_read_int("Pen", a.pen);
  ini_read_int("TextPen", a.text_pen);
  ini_read_int("TextBGPen", a.text_bg);
  INIT_MARKUP_PENS(a.pen, a.text_pen, a.text_bg);
  ini_read_int("DimPen", a.dim_pen);
  ini_read_int("DimTextPen", a.dim_text_pen);
  ini_read_int("DimTextBG", a.dim_text_bg);
  INIT_DIM_PENS(a.dim_pen, a.dim_text_pen, a.dim_text_bg);
  // This copy has to wait until both pen groups are read, or a later restore_markup_pens would
  // bring back values from before the load.
  s.working = a;
  set_arrow_head(ini_get_int("ArrowHead", get_arrow_head()));
  ini_read_int("DrawFrames", s.draw_frames);
  INIT_DRAW_FRAMES(s.draw_frames);
  load_edits_folders();
}

// Keeps the setting in memory and the one in the user ini equal, so the next load finds the same
// flag.
void store_draw_frames(int32_t& flag) {
  markup_settings.draw_frames = flag;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  ini_write_int("DrawFrames", flag);
}

// ---- Border and blank background of mark-up texts ----

int32_t get_markup_border() { return markup_settings.border; }
void set_markup_border(int32_t on) { markup_settings.border = on; }
int32_t get_markup_blank_bg() { return markup_settings.blank_background; }
void set_markup_blank_bg(int32_t on) { markup_settings.blank_background = on; }
// Kind 0 is a mark-up text; other kinds take their border from the measure settings.
int32_t get_text_border_for(int32_t& kind) { return kind == 0 ? markup_settings.border : get_measure_border(kind); }
int32_t get_text_blank_bg_for(int32_t& kind) {
  return kind == 0 ? markup_settings.blank_background : get_measure_blank_bg(kind);
}

// ---- Pens ----

int32_t& working_dim_pen() { return markup_settings.working.dim_pen; }
int32_t& working_dim_text_pen() { return markup_settings.working.dim_text_pen; }
int32_t& working_dim_text_bg() { return markup_settings.working.dim_text_bg; }
int32_t dimension_text_pen() { return markup_settings.active.dim_text_pen; }
int32_t dimension_text_background() { return markup_settings.active.dim_text_bg; }
// Overwrites the active set in memory only, so apply_markup_dim_pens or refresh_markup_pens must
// follow before the engine draws with the restored pens.
void restore_markup_pens() { markup_settings.active = markup_settings.working; }

void apply_markup_dim_pens() {
  MarkupPens& a = markup_settings.active;
  INIT_MARKUP_PENS(a.pen, a.text_pen, a.text_bg);
  INIT_DIM_PENS(a.dim_pen, a.dim_text_pen, a.dim_text_bg);
}

// Belongs after the pen restores, as in reset_markup_qa_state, because it sends whatever the
// active set and the QA pen hold at that moment.
void refresh_markup_pens() {
  apply_markup_dim_pens();
  int32_t qa_pen = get_qa_pen();
  INIT_QA_PEN(qa_pen);
}

int32_t get_markup_text_pen() { return markup_settings.active.text_pen; }

// Changes the active set and the engine but not the working set, so these pens last until the next
// restore_markup_pens.
void set_markup_pens(int32_t& pen, int32_t& text_pen, int32_t& text_bg) {
  MarkupPens& a = markup_settings.active;
  a.pen = pen;
  a.text_pen = text_pen;
  a.text_bg = text_bg;
  INIT_MARKUP_PENS(a.pen, a.text_pen, a.text_bg);
}

void select_markup_text_pen() { use_pen(markup_settings.active.text_pen); }
void select_dim_text_pen() { use_pen(markup_settings.active.dim_text_pen); }

void set_dimension_text_flag(int32_t flag) { markup_settings.dimension_text = flag; }
int32_t dimension_text_flag() { return markup_settings.dimension_text; }

int32_t markup_colour(int32_t position) {
  return position >= 0 && position < kColourCount ? kMarkupColours[position] : 0;
}

// A colour missing from the table gives position 0, the same answer as colour 1, so the result is
// a usable position: 8 gives 9, 12 gives 0.
int32_t pen_colour_index(int32_t colour) {
  const int32_t* found = std::find(kMarkupColours, kMarkupColours + kColourCount, colour);
  return found == kMarkupColours + kColourCount ? 0 : int32_t(found - kMarkupColours);
}

// ---- Text height ----

double auto_markup_text_height() {
  double dx = 0.0, dy = 0.0;
  GET_PIXEL_SIZE(dx, dy);
  const int32_t choice = markup_settings.text_size_adjust;
  // The automatic heights are multiples of the pixel height dy: with dy 0.5 and a medium height of
  // 20 the text is 10 high. A choice outside 0..2 takes the medium height.
  return dy * markup_settings.auto_heights[choice >= 0 && choice <= 2 ? choice : 1];
}

// While a text is edited its own height stands (the border of its block is
// as wide as when it was made).
double get_markup_text_height() {
  if (markup_text_editing() != 0) return edited_text_height();
  // Only the value 1 selects the automatic height; otherwise the stored size is used without
  // regard to the pixel size.
  return markup_settings.text_size_auto == 1 ? auto_markup_text_height() : markup_settings.text_size;
}

// Turns points, 72 to the inch, into pixels at the device's vertical resolution, or at 96 dpi
// without a usable device: 10 points at 96 dpi is 13.33, rounded to 13. The minimum of 1 is needed
// because Qt does not accept a pixel size of zero or less.
QFont create_preview_font(QPaintDevice* device, int32_t points) {
  QFont font(QStringLiteral("Arial"));
  font.setWeight(QFont::Normal);
  const int dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
  return font;
}
