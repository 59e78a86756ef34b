// PROVISIONAL: markup/ stand-in: the mark-up and QA settings replace it.
// Until the mark-up and QA settings are built, QA symbols and mark-up texts
// are drawn with pen 1, dimension texts with the active dimension text pen,
// and texts and QA symbols have the sizes of a fresh setting; they are not
// kept apart from the palette, so a palette change has nothing to re-apply.
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "markup/dimension_pens.h"

namespace {
void use_pen(int32_t pen) { set_entity_pen(pen); }
}  // namespace

int32_t get_qa_pen() { return 1; }
double get_qa_symbol_size() { return 5.0; }
double get_markup_text_height() { return 2.5; }
void select_qa_pen() { use_pen(get_qa_pen()); }
void select_markup_text_pen() { use_pen(1); }
void select_dim_text_pen() { use_pen(dimension_text_pen()); }
void refresh_markup_pens() {}
