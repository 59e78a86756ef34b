// The line-type table's store, freed when the engine closes.
#include "graphics/upcalls.h"
#include "text/line_types.h"

void free_line_type_store() { parray_free(XJLTYP.store); }
