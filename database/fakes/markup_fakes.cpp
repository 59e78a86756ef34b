/*
 * Answers the mark-up queries from the global markup_fake, which tests script beforehand.
 * CLEAR_SYM_VARS just counts its calls and leaves the scripted values alone.
 */
#include "database/fakes/markup_fakes.h"

#include "database/upcalls.h"

MarkupFake markup_fake;

void CLEAR_SYM_VARS() { ++markup_fake.clear_sym_vars_calls; }
int32_t G_DRAWING_MARKUPS() { return markup_fake.drawing_markups; }
int32_t qa_list_building_mode() { return markup_fake.list_building; }
int32_t markup_layer_only_mode() { return markup_fake.layer_only; }
int32_t markup_text_move_switch() { return markup_fake.text_move; }
int32_t markup_current_page() { return markup_fake.current_page; }
