#pragma once
// Entity counters, limits and draw order. Every entity number is handed out
// here (kinds 1 point .. 6 plane; kind 7 counts draw-order entries); every
// kind but points is appended to the draw order when its number is allocated.
// Numbers are never reused while the drawing is open: deleting leaves a status
// value in the record; only condensing renumbers.
#include <cstdint>

// The drawing's header counters. Kinds are indexed kind - 1.
struct XjContBlock {
  int32_t version = 0;          // drawing-file version (748)
  int32_t count[7] = {};        // live count per kind
  int32_t font_count = 0;       // fonts in the drawing's font table
  int32_t range_box_on = 0;     // range-box switch of the extents routines
  int32_t date_stamp = 0;       // YYMMDD
  int32_t extents_valid = 0;
  int32_t header_word = 0;      // saved with the drawing
  int32_t spare_word = 0;
  int32_t highest[7] = {};      // highest number in use; kind 7: entries appended
  int32_t block_start[7] = {};  // first number of the latest addition
  double coord_limit = 0.0;     // coordinates beyond it stay out of the extents
  double extents[6] = {};       // xmax, xmin, ymax, ymin, zmax, zmin
  double range_box[6] = {};     // xmin, xmax, ymin, ymax, zmin, zmax
  double lt_scale = 1.0;
  double header_values[5] = {};
  // The engine header of the drawing files.
  int32_t fixed_extents = 0;    // 1: the drawing's extents are its limits
  double limits[6] = {};        // xmax, xmin, ymax, ymin, zmax, zmin
  double saved_view[31] = {};   // the view header the drawing files carry
};
extern XjContBlock XJCONT;

// The drawing offset: the drawing was moved by minus it when it was read.
struct XjOffBlock {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
extern XjOffBlock XJOFF;

// Words of XJCONT that LASTDU saves on integer stack 1, from the live counts on.
constexpr int32_t kXjContSavedWords = 64;

struct XjLimtBlock {
  int32_t limit[7] = {};  // maximum number per kind
};
extern XjLimtBlock XJLIMT;

struct DrwOrderBlock {
  int32_t explicit_order = 0;  // the drawing keeps an explicit draw order
  int32_t count[6] = {};       // draw-order entries per kind 1..6
};
extern DrwOrderBlock DRWORDER;

// The explicit-draw-order flag of DRWORDER.
int32_t G_DRAW_ORDER();

// State before the latest addition.
struct XjLastBlock {
  int32_t highest[7] = {};
  int32_t text_page = 0;     // text-store page in the buffer
  int32_t fill_page = 0;
  int32_t fill_pointer = 0;
};
extern XjLastBlock XJLAST;

// The overall link-cell counter, saved copies of it and of the highest stored
// circle, curve, symbol and plane numbers, and the highest index written in
// each cell family.
struct XjNextBlock {
  int32_t next_cell = 0;  // next free cell number (80,000,001 after a clear)
  int32_t saved_cell = 0;
  int32_t saved_circle = 0;
  int32_t saved_curve = 0;
  int32_t saved_symbol = 0;
  int32_t saved_plane = 0;
  int32_t family_highest[7] = {};
};
extern XjNextBlock XJNEXT;

// Head-cell bases of curve and plane vertex lists.
struct NShiftBlock {
  int32_t curve_base = 20000000;
  int32_t plane_base = 40000000;
};
extern NShiftBlock NSHIFT;

// Allocates a number of kind 1..7: ierr 0 and n the new highest number, or at
// the kind's limit ierr 1, n unchanged and the trace line "limits exceeded NP=".
void ATTINC(int32_t& kind, int32_t& ierr, int32_t& n);
void PTSINC(int32_t& ierr, int32_t& n);
void LININC(int32_t& ierr, int32_t& n);
void CURINC(int32_t& ierr, int32_t& n);
void CIRINC(int32_t& ierr, int32_t& n);
void SYMINC(int32_t& ierr, int32_t& n);
void PLAINC(int32_t& ierr, int32_t& n);

// Appends entity n of the kind to the draw-order list.
void STO_DRAW_ORDER(int32_t& kind, int32_t& n);

// Decrements: each stores the record in its buffer as number n with the
// removed status. No live count of kinds 2 to 6 and no highest number changes.
void PTSDEC();
void LINDEC(int32_t& n);
void CURDEC(int32_t& n);
void CIRDEC(int32_t& n);
void SYMDEC(int32_t& n);
void PLADEC(int32_t& n);

// Mode 1 saves the block starts and starts a new addition behind the highest
// numbers; any other mode restores the saved block starts (one save slot).
void CHANGB(int32_t& mode);
// Kinds 1..6: first = block start, last = highest; other kinds unchanged.
void ENTS_RANGE(int32_t& kind, int32_t& first, int32_t& last);
// Marks the start of an addition and saves the counters on integer stack 1.
void LASTDU();
// Sets the drawers' inside-window and no-clipping flags from the extents.
void GRANCK();
// 1 when there are no points and no symbols, else 0.
int32_t NOENTI();
