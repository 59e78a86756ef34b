/*
 * Checks that reading a drawing with more line types and views than the reader takes still
 * succeeds and drops the surplus. A generated DXF with 140 of each exceeds both limits, goes
 * through the normal open and table read, and the results are checked in the line type list and
 * the fakes.
 */
#include <gtest/gtest.h>

#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"
#include "text/line_types.h"

namespace {

// A drawing with n dashed line types and n plan views.
std::string many_records(int n) {
  std::string t = dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0",
                            "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "1"});
  // The pattern length in group 40 is the sum of its two elements: LT3 has a dash of 3 and a gap
  // of 1, so 4.
  for (int i = 1; i <= n; ++i)
    t += "0\nLTYPE\n2\nLT" + std::to_string(i) + "\n70\n0\n3\n-\n72\n65\n73\n2\n40\n" + std::to_string(i + 1) +
         "\n49\n" + std::to_string(i) + "\n49\n-1\n";
  t += dxf_text({"0", "ENDTAB", "0", "TABLE", "2", "VIEW", "70", "1"});
  for (int i = 1; i <= n; ++i)
    t += "0\nVIEW\n2\nV" + std::to_string(i) + "\n70\n0\n40\n1\n10\n0\n20\n0\n41\n1\n11\n0\n21\n0\n31\n1\n";
  return t + dxf_text({"0", "ENDTAB", "0", "ENDSEC", "0", "EOF"});
}

using TableLimits = ReaderTest;

TEST_F(TableLimits, LineTypesBeyond120AndViewsBeyond128AreLeftOut) {
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  const std::string path = tmp_.write("many.dxf", many_records(140));
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(open(path), 0);
  // Status starts nonzero so that a 0 afterwards shows read_tables set it.
  int32_t a = 0, status = 9;
  read_tables(a, status);
  ASSERT_EQ(status, 0);
  // The table's first 120 records are read (BYBLOCK, BYLAYER and CONTINUOUS
  // among them, which are not listed).
  EXPECT_LE(reader_linetypes().size(), 120u);
  EXPECT_GE(reader_linetypes().size(), 117u);
  EXPECT_EQ(linetype_index_by_name("LT140"), -1);
  ASSERT_EQ(reader_fakes.views.size(), 128u);
  EXPECT_EQ(reader_fakes.views.back(), "V128");
}

}  // namespace
