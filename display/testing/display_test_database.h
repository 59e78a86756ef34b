#pragma once
// Test helper of the display: an empty drawing database (stores, counters,
// limits, text store) as the clear leaves it.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "runtime/paged_store.h"

inline void start_display_test_database() {
  create_database_stores();
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  XJCONT = XjContBlock{};
  for (int32_t& b : XJCONT.block_start) b = 1;
  for (int32_t& l : XJLIMT.limit) l = kMaxPerKind;
  XJNEXT = XjNextBlock{};
  XJNEXT.next_cell = kFirstSpareCell;
  XJTEXT = XjTextBlock{};
  reset_text_store();
}

inline void end_display_test_database() {
  free_text_store();
  free_database_stores();
  pnt_store_free();
}
