// The mark-up state and the flags through which the documents learn that a
// drawing's mark-ups need saving.
#include "markup/markup_state.h"

#include <algorithm>

#include "database/upcalls.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/item_stream.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "views/upcalls.h"

// Holds the one shared SKETCH block and the small functions through which other modules read and
// set it. Unsaved mark-ups are recorded twice: in a session_list cell for each drawing slot and
// layout row, and in a single SKETCH flag for the current drawing. Marking sets both, while
// clearing takes two separate calls, one for the cell and one for the flag.
SketchBlock SKETCH;

namespace {

// The needs-save cell of a slot: row -1 for a drawing of fewer than two
// layouts, else the row of the slot's current layout.
int32_t& needs_save_cell(int32_t slot) {
  const int32_t number = drawing_layout_count(slot) < 2 ? -1 : session_list.current_layout[slot];
  // The clamp limits the row to -2 to 64, so layouts numbered 65 and above share row 64. The cell
  // is returned by reference, so callers can assign to it.
  return session_list.needs_markup_save[slot][layout_number_index(std::clamp(number, -2, 64))];
}

}  // namespace

int32_t G_DRAWING_MARKUPS() { return SKETCH.drawing_markups; }
int32_t INQ_DRAWING_MARKUPS() { return SKETCH.drawing_markups; }
int32_t qa_list_building_mode() { return SKETCH.list_building; }
int32_t markup_layer_only_mode() { return SKETCH.markup_layer_only; }
int32_t markup_text_move_switch() { return SKETCH.markup_text_move; }
int32_t markup_current_page() { return SKETCH.current_page; }
int32_t& markup_layer_index() { return SKETCH.markup_layer; }
int32_t& markup_layer_exists() { return SKETCH.markup_layer_exists; }
void set_markup_layer_only_mode(int32_t mode) { SKETCH.markup_layer_only = mode; }
int32_t markup_page_count() { return SKETCH.page_count; }
int32_t wipeout_frames_shown() { return SKETCH.frames_shown; }

void set_markup_document_pages(int32_t& page_count, int32_t& current_page) {
  SKETCH.page_count = page_count;
  SKETCH.current_page = current_page;
}

void INIT_MARKUP_PENS(int32_t& pen, int32_t& text_pen, int32_t& text_bg_pen) {
  SKETCH.pen = pen;
  SKETCH.text_pen = text_pen;
  SKETCH.text_bg_pen = text_bg_pen;
}

void INIT_DIM_PENS(int32_t& pen, int32_t& text_pen, int32_t& text_bg_pen) {
  SKETCH.dim_pen = pen;
  SKETCH.dim_text_pen = text_pen;
  SKETCH.dim_text_bg_pen = text_bg_pen;
}

int32_t dimension_pen() { return SKETCH.dim_pen; }

void INIT_DRAW_FRAMES(int32_t& flag) { SKETCH.frames_shown = flag; }

// ---- Needs-save flags ----

void SET_NEED_SAVE_MARKUPS() {
  const int32_t slot = slot_at(session_list.hist_current);
  // A slot below 1 means there is no drawing at that history position, and no cell is touched.
  if (slot >= 1) needs_save_cell(slot) = 1;
}

void FLAG_MARKUPS_NEED_SAVE() {
  SET_NEED_SAVE_MARKUPS();
  SKETCH.unsaved = 1;
  update_window_title();
  set_subdrawing_stale(1);
}

// Position -1 stands for the current history position. Only the row of the layout that the slot
// shows now is cleared, so other layouts keep their flags. SKETCH.unsaved stays as it is until
// FLAG_MARKUPS_ICUR_SAVED.
void FLAG_MARKUP_EDITS_SAVED(int32_t& position) {
  const int32_t p = position == -1 ? session_list.hist_current : position;
  const int32_t slot = slot_at(p);
  if (slot >= 1) needs_save_cell(slot) = 0;
  update_window_title();
}

void FLAG_MARKUPS_ICUR_SAVED() { SKETCH.unsaved = 0; }
int32_t markups_in_progress() { return SKETCH.unsaved; }

// ---- The mark-up edits folder of the drawing ----

int32_t IGET_IDX_MARKUPS_FOLDER() { return SKETCH.edits_folder; }
void STO_IDX_MARKUPS_FOLDER(int32_t& index) { SKETCH.edits_folder = index; }
void clear_markup_edits_folder() { SKETCH.edits_folder = 0; }

// ---- The database clear ----

void clear_markup_placement_flags() {
  SKETCH.command_running = 0;
  SKETCH.drawing_markups = 0;
}

// Index -1 means no mark-up layer and font slot 0 means no font loaded. The needs-save cells in
// session_list are not reset here.
void reset_markup_session_values() {
  SKETCH.markup_layer_exists = 0;
  SKETCH.unsaved = 0;
  SKETCH.markup_font = 0;
  SKETCH.markup_layer = -1;
}

void reset_markup_pages() {
  SKETCH.page_count = 1;
  SKETCH.current_page = 1;
}
