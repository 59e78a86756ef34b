/*
 * Checks that attribute names get stable numbers from a shared table and that a trace string comes
 * out unaltered; the first test resets the global blocks before and after itself because its
 * expected numbers depend on an empty table.
 */
#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/upcalls.h"
#include "runtime/engine_trace.h"
#include "runtime/testing/engine_trace_on.h"

namespace {

TEST(ImportServices, AttributeNamesAreRegisteredOnce) {
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  FixedText<32> page("V_PAGE"), tag("TAG");
  int32_t len = 6, tag_len = 3;
  EXPECT_EQ(INIT_NGA(page, len), 1);
  EXPECT_EQ(INIT_NGA(tag, tag_len), 2);
  EXPECT_EQ(INIT_NGA(page, len), 1);
  int32_t short_len = 1;  // only "V" counts
  EXPECT_EQ(INIT_NGA(page, short_len), 3);
  // Raising the count alone makes the table look full, so a new name gets 0 instead of a number.
  XJLPTX.name_count = kNgaNameCount;
  FixedText<32> late("LATE");
  int32_t late_len = 4;
  EXPECT_EQ(INIT_NGA(late, late_len), 0) << "a full table";
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
}

TEST(ImportServices, TraceStringWritesOneLineAsItIs) {
  EngineTraceOn engine_trace;
  std::string line = " TAG                  " + std::string(80, 'v');
  FixedText<256> text(line);
  int32_t n = static_cast<int32_t>(line.size());
  TRACE_STRING(text, n);
  std::string written = engine_trace.lines();
  EXPECT_NE(written.find(line + "\n"), std::string::npos) << written;
}

}  // namespace
