#pragma once
// Add/Edit QA Symbol Attributes (dialog 5700): the values of one QA
// symbol's user tags, typed or chosen from the tags' values lists.
#include <cstdint>

// Runs the dialog for QA number text entity qa_number (0: none). flags 1:
// an existing symbol (its stored values are shown); else bits 2, 4 and 8
// show the captured dimension value, plus and minus tolerance. Returns -1
// (Cancel: nothing stored), 0 (OK, nothing changed) or 1 (OK, a value or
// the number text changed); after OK the number text is in string slot 1.
int32_t edit_qa_attributes(int32_t& qa_number, int32_t& flags);

// The view rectangle (pixels) about a new QA symbol and the point it refers
// to, and the corner of it farthest from that point (1 lower left, 2 upper
// left, 3 upper right, 4 lower right); recorded only: the dialog does not
// move because of it.
struct QaDialogExclusion {
  int32_t left = 0, top = 0, right = 0, bottom = 0, corner = 0;
};
extern QaDialogExclusion qa_dialog_exclusion;
void store_dialog_exclude_rect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t& corner);
