// PROVISIONAL: dwgread/ stand-in: the reader's entity walk and layout records replace it.
// Until the walk is built the stream delivers the items that tests script
// (item code and the reader's error flag) and then the end-of-section item;
// with nothing scripted it holds no block definitions. The layout records
// and field-expression variables are not kept yet.
#include "dwgread/item_stream.h"
#include "dwgread/testing/item_script.h"

std::deque<ScriptedItem> scripted_items;

void next_block_definition(int32_t& status) { status = scripted_items.empty() ? -1 : 0; }
void dxfin_next_item(int32_t& item, int32_t&, int32_t& error) {
  error = 0;
  item = 119;
  if (scripted_items.empty()) return;
  item = scripted_items.front().item;
  error = scripted_items.front().error;
  scripted_items.pop_front();
}
void init_dim_table(int32_t& status) { status = 0; }
void remove_duplicate_model_layout(int32_t&, int32_t&) {}
void number_layouts(int32_t&) {}
int32_t drawing_layout_count() { return 1; }
void set_diesel_vars_for_open() {}
