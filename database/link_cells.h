#pragma once
// Link cells: pairs (value, next cell) in six families. A list runs from its
// head cell through the cells its values point to, up to a terminator whose
// value is 0; k values occupy k + 1 cells. Point p's user list starts at cell
// p, curve n's vertex list at 20,000,000 + n, plane n's at 40,000,000 + n;
// further cells come from the overall counter (80,000,001 after a clear) up
// to the last cell 119,999,999. Attribute cells (four words) of kinds 1..7
// are read and written here too; their chains belong to the attributes.
#include <cstdint>

#include "database/link_cell_reads.h"

// One link cell. A cell number of 0 or less, above the overall counter, or
// beyond what its family has had written reads as (0, 0). Inline: every walk
// of a user or vertex list takes a cell per step.
inline void LPTBRK(int32_t& cell, int32_t& value, int32_t& next) { read_link_cell(cell, value, next); }
// Writes one link cell; a cell number outside families 1..6 is refused
// (traced). Inline: every point made and every user entered writes cells.
void refuse_link_cell(int32_t cell);
inline void LPTPCK(int32_t& cell, int32_t& value, int32_t& next) {
  const int32_t family = cell / kKindSpan + 1, index = cell % kKindSpan;
  if (cell < 1 || family > kCellFamilies) return refuse_link_cell(cell);
  checked_ipair_put(store_word::kCells1 + family - 1, index, kKindSpan - 1, value, next);
  if (index > XJNEXT.family_highest[family - 1]) XJNEXT.family_highest[family - 1] = index;
}

// One attribute cell: a stored key above 10,000 comes back as key - 10,000
// with is_int 1 (an integer value).
void LGTLNG(int32_t& cell, int32_t& key, int32_t& is_int, int32_t& value, int32_t& aux, int32_t& next);
void PUTLNG(int32_t& cell, int32_t& key, int32_t& value, int32_t& aux, int32_t& next);

// Writes value into cell, giving the cell a successor from the overall
// counter when it has none, and moves cell on to the successor. When the
// cells are exhausted (the counter is past 119,999,999) nothing is written,
// cell stays where it is and the refusal is traced.
void LPTSTO(int32_t& value, int32_t& cell);
// LPTSTO for a cell just read: next is the successor it holds (0 when none).
void store_in_read_cell(int32_t value, int32_t& cell, int32_t next);

// Appends the values of the list from head to list(n + 1), list(n + 2), ...
// (mode not 0: only plane ids, as plane numbers). A full list (n = max)
// reports message 1040 with max and stops.
void POINTR(int32_t& head, int32_t* list, int32_t& max, int32_t& mode, int32_t& n);

// Deletes point p: x := -1e19, counted down, attributes dropped, head value
// -32000 (its next kept).
void LPTDEL(int32_t& p);

// Removes the entity id from the user lists of the n points given.
void LCONDENSE_PTR_LINKS_LIST(int32_t& n, int32_t* points, int32_t& id);

// How point p is used: 0 no users, 1 only absent users (inactive or on layers
// that are off), 2 only present ones, 3 both.
void CKPTLK(int32_t& p, int32_t& result);
// The same, but a first user that is a circle defined by p (its centre, or
// its fourth point where that differs from the start) gives 1 at once.
void CKPTLK_1(int32_t& p, int32_t& result);

// The user that point_counts_in_extents tested last and what the test gave,
// kept by a walk over many points in a row. A line's two end points, a
// polyline's vertices and a circle's points follow each other, and each
// begins its user list with the same entity: that entity is tested once. A
// test repeated straight after itself reads the same records and leaves the
// same working records (the entity last loaded, the line's attribute words),
// so the walk's answers and the state it leaves are those of testing every
// user. Start each walk with a fresh one; nothing may change the drawing
// while it is in use.
struct LastUserTest {
  int32_t id = 0;  // 0: none yet
  bool absent = false;
};

// Whether point p counts in the drawing's extents: what G_PTINAC(p) false and
// a CKPTLK_1 result other than 1 give together (no users, or a present user
// and no circle defined by p first in its list), with p's head cell read
// once and its users walked only up to the first present one. With last, a
// user tested just before is not tested again.
bool point_counts_in_extents(int32_t p, LastUserTest* last = nullptr);

// Head value a deleted point keeps.
constexpr int32_t kDeletedPointHead = -32000;

// The most cells a walk may visit before the list must have ended: bounds
// walks of damaged (looping) lists.
int32_t max_list_steps();
