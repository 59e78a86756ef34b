// PROVISIONAL: least mark-up state (see markup_state.h).
#include "markup/markup_state.h"

#include "database/upcalls.h"

SketchBlock SKETCH;

int32_t G_DRAWING_MARKUPS() { return SKETCH.drawing_markups; }
int32_t qa_list_building_mode() { return SKETCH.list_building; }
int32_t markup_layer_only_mode() { return SKETCH.markup_layer_only; }
int32_t markup_text_move_switch() { return SKETCH.markup_text_move; }
int32_t markup_current_page() { return SKETCH.current_page; }
