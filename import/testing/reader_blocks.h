#pragma once
// Test helper: a block of the given name added to the reader's block table
// (as its block headers are read); its number.
#include <gtest/gtest.h>

#include <string>

#include "dwgread/block_table.h"

inline int32_t add_reader_block(const std::string& name) {
  std::string stored = name;
  EXPECT_FALSE(add_block_record(stored, dwgkit::Handle(0x100 + block_table().size())));
  return int32_t(block_table().size()) - 1;
}
