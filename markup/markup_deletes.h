#pragma once
// Deleting mark-ups: the pick-and-delete tool, the removal of the links that
// hang on a deleted entity (measurement partners, a QA symbol's number text
// and leader), and deleting every mark-up at once. DEL_MARKUP_ENTS is
// declared with the other mark-up tools, DELETE_MARKUPS with its callers.
#include <cstdint>

// Picks mark-ups of the current page one after another and deletes each for
// good with what hangs on it; indicator 0 once something was picked.
void DEL_MARKUP_ENT(int32_t& indicator);
// Removes attribute key2 from the entity of kind2 that attribute key of
// entity n of kind names; iassoc: that entity, 0 when none is named.
void DEL_ASSOC_NGA(int32_t& n, int32_t& kind, int32_t& kind2, int32_t& key, int32_t& key2, int32_t& iassoc);
// A QA symbol's leader, its number text; the symbol and its leader. Each is
// erased and then removed; a missing part is skipped.
void DEL_QA_LEADER(int32_t& isym);
void DEL_QA_NUM(int32_t& isym);
void DEL_QA_NUM_OWNER(int32_t& isym);
