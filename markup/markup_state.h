#pragma once
// The mark-up state (SKETCH): the mark-up command's flags, the unsaved
// mark-ups of the current drawing, the mark-up-layer-only mode, the engine's
// copies of the mark-up and dimension pens, the mark-up edits folder of the
// drawing, the shown document's pages and the mark-up block state (name
// counters of the program run, the block being built and its file).
#include <cstdint>

#include "runtime/fixed_text.h"

struct SketchBlock {
  int32_t command_running = 0;    // 1 while MARKUP runs
  int32_t unsaved = 0;            // the current drawing has unsaved mark-ups
  int32_t markup_layer_only = 0;  // only the mark-up layer is active
  int32_t markup_text_move = 0;   // a mark-up text or QA symbol is being moved
  int32_t page_count = 1;
  int32_t current_page = 1;
  int32_t drawing_markups = 0;  // the mark-ups are being drawn or created
  int32_t list_building = 0;    // list-building mode of the QA routines (LSTLST)
  int32_t block_move_erasing = 0;  // the block move erases a symbol it moves
  int32_t markup_layer = -1;    // index of the mark-up layer, -1 = none
  int32_t markup_layer_exists = 0;
  // Engine copies of the pens: line, text, text background (0 = the
  // background colour); dimension line, text, text background.
  int32_t pen = 1, text_pen = 1, text_bg_pen = 2;
  int32_t dim_pen = 1, dim_text_pen = 1, dim_text_bg_pen = 0;
  int32_t frames_shown = 0;  // wipe-out frames are drawn ("DrawFrames")
  int32_t edits_folder = 0;  // -1 the drawing's own folder, 0.. a configured one
  // Mark-up blocks: the name counters of "_V_W_M" and "_V_W_T" (for the whole
  // run), the block-building and two-point flags, and the open block's file.
  int32_t markup_counter = 99, text_counter = 99;
  int32_t building_block = 0;
  int32_t two_point = 0;
  FixedText<256> block_path;
  int32_t temp_folder_made = 0;  // ~t was emptied and made anew in this run
  int32_t markup_font = 0;       // font slot of the mark-up font in this drawing, 0 = not loaded
  // Mark-up texts: 1 while one is picked or moved (3 for QA symbols); the
  // text being edited and the block made by its last re-insert; the picked
  // text's extents; the border and blank background of the text block read
  // for an edit.
  int32_t text_mode = 0;
  int32_t edited_symbol = 0, new_symbol = 0;
  double saved_extents[6] = {};
  int32_t picked_border = 0, picked_blank = 0;
};
extern SketchBlock SKETCH;

// Sets the engine's mark-up pens and dimension pens.
void INIT_MARKUP_PENS(int32_t& pen, int32_t& text_pen, int32_t& text_bg_pen);
void INIT_DIM_PENS(int32_t& pen, int32_t& text_pen, int32_t& text_bg_pen);
// Wipe-out frames are drawn (1) or not (0).
void INIT_DRAW_FRAMES(int32_t& flag);
// The needs-save flag of the current drawing's slot and layout row := 1.
void SET_NEED_SAVE_MARKUPS();
