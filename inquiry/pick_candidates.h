#pragma once
// The candidate protocol every picker follows: collect the entity numbers
// near the position into the shared list (at most 500), put the best first,
// then take a lone one or offer them one by one for confirmation.
#include <cstdint>

// Appends n as candidate count + 1; false (and nothing appended) when the
// list is full, which the 501st candidate reports on the error line.
bool add_candidate(int32_t n, int32_t& count);
// Swaps candidate i (counted from 1) with the first.
void candidate_to_front(int32_t i);
// Offers candidates 1..count of the kind in turn, each flashed alone: the
// accepted one is returned; key := each answer; an answer above 2 sets
// cancel := 1 and ends the offer with 0; 0 when all were rejected.
int32_t offer_candidates(int32_t kind, int32_t count, int32_t& key, int32_t& cancel);

// Messages of the pickers.
inline constexpr int32_t kListFullMessage = 1040;     // with the list's size
inline constexpr int32_t kNoSelectionMessage = 1194;  // "No selection"
// Shows the message with a count.
void show_count(int32_t message, int32_t count);
// Shows a message on the message line.
void show_message(int32_t message);
// Shows a message on the error line.
void show_error(int32_t message);
