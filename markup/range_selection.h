#pragma once
// The range selection of the block move: the mark-ups that the window of
// XJRANG selects go into its selection list, each marked on the view, with
// the leader and number text of every listed QA symbol (and the symbol and
// number of every listed leader), followed by one entry per point of a
// listed entity: -p when the point moves with the selection, -p - 5,000,000
// when another user keeps it in place.
#include <cstdint>

// Added to a point entry (after negating) for a point that stays.
inline constexpr int32_t kStayingPointOffset = 5000000;
// The LSTLST argument that records the points' link states.
inline constexpr int32_t kRecordLinkStates = -999;

// Fills the selection list and count of XJRANG from its window; the caller
// has made the mark-up layer the only active one, set the window, the count
// to 0 and the whole-drawing flag to 0.
void SEL_ENTS_IN_RANGE();
// Adds the QA links of entries 1..count as they stand on entry; count grows.
void SELECT_LINKED_ENTS(int32_t& count);
// Adds entity n of the kind (5 symbol, 6 plane) unless entries 1..count hold it.
void ADD_IF_NEEDED_TO_ILIST(int32_t& kind, int32_t& n, int32_t& count);
// 1 when one of entries 1..count is entity n of the kind, else 0.
int32_t ISEARCH_ISLIST(int32_t& kind, int32_t& n, int32_t& count);
// Appends symbol (kind 5) or plane (kind 6) n above 0 and marks it on the
// view; anything else is ignored.
void ADD_TO_ILIST(int32_t& kind, int32_t& n, int32_t& count);
// m = kRecordLinkStates: records every point's link state in the point map.
// Otherwise m is the number of entries: the point entries of the listed
// entities are appended and m grows by their number.
void LSTLST(int32_t& m);
// 1 when plane n's boundary meets the window rectangle, else 0. A boundary
// too long for the vertex work area counts as meeting it.
int32_t ICHECK_PLA_INTERSECT(int32_t& n);
