#pragma once
// Test helper: a fresh database whose text store, attribute chains and name
// table are as the clear leaves them.
#include "database/attributes.h"
#include "database/testing/fresh_database.h"
#include "database/text_store.h"

inline void start_fresh_text_store() {
  reset_text_store();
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
    free_text_store();
    FreshDatabase::TearDown();
  }
};
