// Test fakes of the mark-up routines the measuring tools and the settings
// dialogs call.
#include "inquiry/fakes/markup_fakes.h"

#include <QFont>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "database/testing/entity_builders.h"
#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"

// One instance serves the whole test program, so labels, pens and counters carry over from test to
// test until reset() is called.
InquiryMarkupFakes inquiry_markup_fakes;

void ADD_MARKUP_TEXT_BLOCK(int32_t& status, int32_t& symbol, int32_t& kind, int32_t& centred, double& x, double& y,
                           double& angle, int32_t& key) {
  InquiryMarkupFakes& f = inquiry_markup_fakes;
  InquiryMarkupFakes::Label label;
  label.text = staged_text.text;
  label.kind = kind;
  label.centred = centred;
  label.horizontal = staged_text.horizontal;
  label.vertical = staged_text.vertical;
  label.x = x;
  label.y = y;
  label.angle = angle;
  label.height = staged_text.height;
  label.width_factor = staged_text.width_factor;
  label.dimension_flag = f.dimension_flag;
  // The line weight and the dimension flag are read at the moment of the call, so a test sees what
  // was in force for this label even if the caller restores them afterwards.
  label.lineweight = get_entity_lineweight();
  f.labels.push_back(label);
  status = 0;
  key = f.key;
  symbol = 0;
  // A key of 4 or more means the label was not placed, and symbol stays 0, though the call is
  // still recorded. Otherwise make_texts decides between a real text entity and a mere running
  // number with no entity behind it.
  if (key < 4) symbol = f.make_texts ? build::symbol(kCodeText, label.text) : f.next_symbol++;
}

void TOGGLE_MARKUP_LAYER() { ++inquiry_markup_fakes.layer_toggles; }
void set_dimension_text_flag(int32_t flag) { inquiry_markup_fakes.dimension_flag = flag; }
int32_t markup_colour(int32_t position) { return picker_colour_number(position); }
// The inverse of markup_colour. A colour missing from the picker gives 0, the same answer as the
// colour at position 0.
int32_t pen_colour_index(int32_t colour) {
  for (int32_t p = 0; p < kPickerColours; ++p)
    if (picker_colour_number(p) == colour) return p;
  return 0;
}
int32_t& working_dim_pen() { return inquiry_markup_fakes.pen; }
int32_t& working_dim_text_pen() { return inquiry_markup_fakes.text_pen; }
int32_t& working_dim_text_bg() { return inquiry_markup_fakes.text_bg; }
// Copies the working pens to the active ones, never the other way round.
void restore_markup_pens() {
  InquiryMarkupFakes& f = inquiry_markup_fakes;
  f.active_pen = f.pen;
  f.active_text_pen = f.text_pen;
  f.active_text_bg = f.text_bg;
  ++f.restored;
}
QFont create_preview_font(QPaintDevice* device, int32_t points) {
  QFont font(QStringLiteral("Arial"));
  const int dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  // A point is 1/72 inch: 12 points at 96 dpi give 16 pixels. The lower bound of 1 is there
  // because Qt does not accept a pixel size of 0.
  font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
  return font;
}
