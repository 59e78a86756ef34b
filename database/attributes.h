#pragma once
// Non-graphic attributes: the reads and the drop that the state tests and the
// point deleter use.
//
// PROVISIONAL: least form, until the attribute chains (put, get, copy,
// display) are built; those routines replace these.
#include <cstdint>

// The value word of the key's cell of entity n of the kind, 0 when absent
// (notfound 1). With mode 1 an inactive owner counts as absent.
int32_t IGETNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& mode, int32_t& notfound);
// Sets integer attribute key of entity n of the kind to ival.
void IPUTNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& ival);
// Removes all attributes of the entity (zeroes its head cell).
void DELETE_NGAS(int32_t& kind, int32_t& n);
// Entity n of kind 1..6 is inactive, deleted or on a layer that is off.
bool G_INACTIV(int32_t& n, int32_t& kind);
