#pragma once
// The redraw: one walk over the drawing database, kind by kind in a fixed
// order or entity by entity in draw order, with the mark-up passes, progress
// while printing and the latched user break, into the view, the background
// bitmap or an image.
#include <cstdint>

#include "runtime/fixed_text.h"

// A clip word from above the first curve number up to this one names a
// viewport's clip curve.
inline constexpr int32_t kFirstCurveId = 40000000, kLastCurveId = 80000000;
inline bool is_viewport(int32_t clip_word) { return clip_word > kFirstCurveId && clip_word <= kLastCurveId; }

// The walk's clip flags. All inside, no line clipping and the coordinate
// overflow are kept by the graphics kernel's range test; the entity-inside
// flag and its default are set by CLPSTX and by each walker per entity (the
// line entry reads them as entity_inside_flag() and entity_inside_saved());
// the last two belong to the print and image range set-up.
struct XjNochBlock {
  int32_t ent_inside = 0;          // the entity now drawn lies wholly inside the window
  int32_t ent_inside_default = 0;  // what each walker resets ent_inside to before the next entity
  int32_t range_fixed = 0;         // a print or image range was set: the range test keeps the flags
  int32_t never_clip = 0;          // lines are never clipped (print set-up)
};
extern XjNochBlock XJNOCH;

struct RedrawState {
  int32_t in_redraw = 0;       // 1 while XJWAL_P or XJWAL_NO_REFRESH runs
  int32_t redraw_stop = 0;     // the break flag a broken nested walk leaves
  int32_t refs_done = 0;       // 1 after the reference pass and the text pass
  int32_t has_wipeouts = 0;    // the drawing holds wipe-out planes
  int32_t thick_line_key = 0;  // attribute key of the thick-line tag; 0 none
  // 1: the drawing just read is not walked by XJ12X (its view is set next
  // without drawing, for a window that is never shown)
  int32_t read_unwalked = 0;
};
extern RedrawState redraw_state;

// True when the walks draw entities in the drawing's own order rather than
// in passes by kind: the drawing keeps an explicit draw order, or it holds
// wipe-outs and no mark-ups are being drawn (a wipe-out or fill then covers
// what comes before it and never what comes after, in a block by the
// block's own order).
bool drawn_in_file_order();

// Reference nesting: the depth (0 between walks) and a name per level.
inline constexpr int32_t kRefStackDepth = 64;
struct RefStackBlock {
  int32_t depth = 0;
  FixedText<256> names[kRefStackDepth];
};
extern RefStackBlock REFSTACK;

void XJWAL_P(int32_t& mode);
void XJWAL_NO_REFRESH(int32_t& mode);
void XJWAL(int32_t& mode);
void XJWA0(int32_t& stop);
void XJWA0_DO(int32_t& stop);
void XJWA0_DO_MU_PLA(int32_t& stop);
void XJWA0_DO_MU_LINES(int32_t& stop);
void XJWA0_DO_MU_REFS(int32_t& stop);
void XJWA0_DO_MU_TEXT(int32_t& stop);
void XJWA0_DO_MU_HILITES(int32_t& stop);
void DRAW_VIEWPORTS();
void DRAW_SYM(int32_t& n, int32_t& vpmode, int32_t& stop);
void UPD_PROGRESS(int32_t percent);
void XJWA1();
void CLPSTX(int32_t& a, int32_t& b, int32_t& c);
void SETVMD(int32_t& mode);

// The walkers of the kinds drawn by later passes: planes with the thick-line
// selection, wipe-out release and highlight selection; curves; the PDF page,
// raster image, block reference and text passes over the symbol range.
void XJWPL(int32_t& first, int32_t& last, int32_t& stop, int32_t& thick, int32_t& wipeout, int32_t& highlight);
void XJWCU(int32_t& first, int32_t& last, int32_t& stop);
void DRAW_PDFS(int32_t& first, int32_t& last, int32_t& stop);
void DRAW_BITMAPS(int32_t& first, int32_t& last, int32_t& stop);
void DRAW_REFSYMS(int32_t& first, int32_t& last, int32_t& stop);
void DRAW_TEXT_SYMS(int32_t& first, int32_t& last, int32_t& stop);
