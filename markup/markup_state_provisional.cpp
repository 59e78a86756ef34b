// PROVISIONAL: markup/ stand-in: the mark-up and QA state (SKETCH) replaces it.
// Least mark-up state (see markup_state.h).
#include "markup/markup_state.h"

#include "database/upcalls.h"

SketchBlock SKETCH;

int32_t G_DRAWING_MARKUPS() { return SKETCH.drawing_markups; }
int32_t qa_list_building_mode() { return SKETCH.list_building; }
int32_t markup_layer_only_mode() { return SKETCH.markup_layer_only; }
int32_t markup_text_move_switch() { return SKETCH.markup_text_move; }
int32_t markup_current_page() { return SKETCH.current_page; }
int32_t& markup_layer_index() { return SKETCH.markup_layer; }
int32_t& markup_layer_exists() { return SKETCH.markup_layer_exists; }
void set_markup_layer_only_mode(int32_t mode) { SKETCH.markup_layer_only = mode; }
int32_t markup_page_count() { return SKETCH.page_count; }
