// PROVISIONAL: dwgread/ stand-in: the reader's dimension table replaces it.
// The dimension table is not kept yet.
#include "dwgread/item_stream.h"

void init_dim_table(int32_t& status) { status = 0; }
