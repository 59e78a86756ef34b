// PROVISIONAL: dwgread/ stand-in: the reader's dimension table and layout records replace it.
// The layout records are not kept yet.
#include "dwgread/item_stream.h"

void init_dim_table(int32_t& status) { status = 0; }
void remove_duplicate_model_layout(int32_t&, int32_t&) {}
void number_layouts(int32_t&) {}
int32_t drawing_layout_count() { return 1; }
