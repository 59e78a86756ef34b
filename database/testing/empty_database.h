#pragma once
// Test helper: the drawing database's stores and counters as a clear leaves
// them (empty stores, zero counters, block starts 1, limits 20,000,000, cell
// counter 80,000,001, one layer that is on), without any fake of the folders
// above it, so that every folder's tests can start from it.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

inline void start_empty_database() {
  create_database_stores();
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  for (auto& p : pnt_store.fixed) p[0] = p[1] = p[2] = 0.0;
  istacks_init();
  XJCONT = XjContBlock{};
  XJCONT.version = 748;
  for (int32_t& b : XJCONT.block_start) b = 1;
  XJCONT.coord_limit = static_cast<double>(9.9e13f);
  for (int32_t& l : XJLIMT.limit) l = kMaxPerKind;
  DRWORDER = DrwOrderBlock{};
  XJLAST = XjLastBlock{};
  XJNEXT = XjNextBlock{};
  XJNEXT.next_cell = kFirstSpareCell;
  XJCIRC = XjCircBlock{};
  XJCURV = XjCurvBlock{};
  XJTEXT = XjTextBlock{};
  XJPLAN = XjPlanBlock{};
  XJLLAY = XjLlayBlock{};
  if (XJLAY0.store) parray_free(XJLAY0.store);
  XJLAY0 = XjLay0Block{};
  INIT_LAYER_TABLE();
}

inline void end_empty_database() {
  free_database_stores();
  parray_free(XJLAY0.store);
  pnt_store_free();
  istacks_free();
}
