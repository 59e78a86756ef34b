#pragma once
// The mark-up tools that MARKUP runs. Each takes the nothing-added indicator:
// 1 on entry, 0 once the tool added, changed or deleted something.
#include <cstdint>

// A point located for a mark-up (prompt 1181): key above 2 ends the step; a
// free position becomes a point entity, so that points compare by number.
struct MarkupPoint {
  int32_t point = 0;
  double x = 0, y = 0, z = 0;
  int32_t key = 0;
};
MarkupPoint locate_markup_point();

// Sketch tools: a chain of straight segments, rectangles by two corners,
// arrows (one segment, the head at the second point).
void SKETCH_LINE(int32_t& nothing_added);
void SKETCH_BOX(int32_t& nothing_added);
void SKETCH_LEADER(int32_t& nothing_added);
// One plane of the mark-up width from the staged face of the mark-up
// polyline; its number, 0 when none was made.
void THICK_MARKUP_POLYLINE(int32_t& plane);

// 1 when the drawing has a mark-up text (a text block or a plain text on the
// mark-up layer, on a layer that is on); else message (when above 0) is
// shown.
int32_t IHAS_MARKUP_TEXT(int32_t& message);
// Lets the user pick a mark-up text or text block of the current page: its
// number, the key that ended the pick (above 2: none), block 1 for a text
// block, whose lines and box the edit then has.
void EXTRACT_MARKUP_TEXT(int32_t& symbol, int32_t& key, int32_t& block);
// Mark-up texts: edit and move; the delete tool.
void TEXT_MARKUP_EDIT(int32_t& nothing_added);
void TEXT_MARKUP_MOVE(int32_t& nothing_added);
void DEL_MARKUP_ENTS(int32_t& nothing_added);

// Covers: rectangles by two corners, blot-outs (mode 0, the mark-up pen) or
// wipe-outs (mode 1, the background colour), repeated until ended at the
// first corner.
void DRAW_WIPEOUT(int32_t& mode);
// One cover plane over the box: mode 0 blot-out, 1 wipe-out, 2 a text
// background in its pen; plane 0 allocates one, else fills that reserved
// plane; measurement kind 1 takes the dimension text background pen.
// Nothing is made at the plane limit.
void ADD_WIPEOUT(double& x1, double& y1, double& x2, double& y2, int32_t& mode, int32_t& plane, int32_t& kind);
// An empty plane record reserved for a later cover; 0 at the plane limit.
void ADD_DUMMY_PLANE(int32_t& plane);
// Wipe-out frames on or off (the menu check, the setting, a repaint).
void SHOW_WIPEOUT_FRAMES();
// The highlight tool: one box, filled as a highlight in the mark-up text
// background pen; nothing_added 0 once it was laid.
void DRAW_HILITE(int32_t& nothing_added);
void ADD_HILITE(double& x1, double& y1, double& x2, double& y2, int32_t& plane);
// The Enter Markup Text dialog: flags -1 a new text; kMarkupTextCancelled
// when cancelled. 1 when the dialog was moved since the last ask (the view
// then needs a repaint).
inline constexpr int32_t kMarkupTextCancelled = 4;
int32_t enter_markup_text(int32_t flags, int32_t pass);
int32_t take_text_dialog_moved();
