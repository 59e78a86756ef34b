#pragma once
// The mark-up tools that MARKUP runs. Each takes the nothing-added indicator:
// 1 on entry, 0 once the tool added, changed or deleted something.
#include <cstdint>

// Sketch tools: a chain of straight segments, rectangles by two corners,
// arrows (one segment, the head at the second point).
void SKETCH_LINE(int32_t& nothing_added);
void SKETCH_BOX(int32_t& nothing_added);
void SKETCH_LEADER(int32_t& nothing_added);
// One plane of the mark-up width from the staged face of the mark-up
// polyline; its number, 0 when none was made.
void THICK_MARKUP_POLYLINE(int32_t& plane);

// Mark-up texts: edit and move; the delete tool; the highlight.
void TEXT_MARKUP_EDIT(int32_t& nothing_added);
void TEXT_MARKUP_MOVE(int32_t& nothing_added);
void DEL_MARKUP_ENTS(int32_t& nothing_added);
void DRAW_HILITE(int32_t& nothing_added);
// The Enter Markup Text dialog: flags -1 a new text; 4 when cancelled. 1 when
// the dialog was moved since the last ask (the view then needs a repaint).
int32_t enter_markup_text(int32_t flags, int32_t pass);
int32_t take_text_dialog_moved();
