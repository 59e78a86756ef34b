// PROVISIONAL: markup/ stand-in: the markup and QA commands replace it.
// No markup entity is known.
#include "markup/menu_state_queries.h"

int32_t IHAS_MARKUP_ENTS() { return 0; }
