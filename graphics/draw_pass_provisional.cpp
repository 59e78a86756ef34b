// PROVISIONAL: graphics/ stand-in: the entity display's clip set-up of the draw walk replaces it.
// The entity-inside flag of the draw walk and its saved copy, until the
// walk's clip set-up (CLPSTX) keeps them.
#include "graphics/kernel.h"

namespace {
int32_t entity_inside = 0;
int32_t entity_inside_copy = 0;
}  // namespace

int32_t& entity_inside_flag() { return entity_inside; }
int32_t& entity_inside_saved() { return entity_inside_copy; }
