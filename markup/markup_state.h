// PROVISIONAL: markup/ stand-in: the mark-up and QA state (SKETCH) replaces it.
#pragma once
// Mark-up and QA session state that the database's tests read.
//
// Least form, until the mark-up and QA state (SKETCH) is built.
#include <cstdint>

struct SketchBlock {
  int32_t markup_layer_only = 0;  // only the mark-up layer is active
  int32_t markup_text_move = 0;   // a mark-up text or QA symbol is being moved
  int32_t page_count = 1;
  int32_t current_page = 1;
  int32_t drawing_markups = 0;    // the mark-ups are being drawn
  int32_t list_building = 0;      // list-building mode of the QA routines (LSTLST)
  int32_t markup_layer = -1;      // index of the mark-up layer, -1 = none
  int32_t markup_layer_exists = 0;
};
extern SketchBlock SKETCH;
