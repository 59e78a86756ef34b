#pragma once
// Test helper: a fresh database whose text store, attribute chains and name
// table are as the clear leaves them.
#include "database/attributes.h"
#include "database/testing/fresh_database.h"
#include "database/text_store.h"
#include "runtime/paged_store.h"

inline void start_fresh_text_store() {
  parray_free(XJTEX1.pages);
  XJTEX1 = XjTex1Block{};
  int32_t size = 1024, per_page = 4, status = 0;
  parray_create(XJTEX1.pages, size, per_page, status);
  XJTEX1.page_loaded = 1;
  XJTEX1.fill_page = 1;
  XJTMPC = XjTmpcBlock{};
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
}

class FreshTextStore : public FreshDatabase {
 protected:
  void SetUp() override {
    FreshDatabase::SetUp();
    start_fresh_text_store();
  }
  void TearDown() override {
    parray_free(XJTEX1.pages);
    FreshDatabase::TearDown();
  }
};
