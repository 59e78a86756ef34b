// Tolerance frames read into the drawing: each cell's frame as lines, each
// run or symbol a text entity in its font at the dimension style's height,
// its baseline half a height below the row's middle line.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/font_table.h"
#include "database/store_accessors.h"
#include "database/text_store.h"
#include "dwgread/testing/dxf_groups.h"
#include "import/testing/read_fixture.h"
#include "runtime/string_slots.h"
#include "text/text_entities.h"
#include "text/upcalls.h"

namespace {

// Style "Dim" (romans) and dimension style "Tol" (DIMTXT 1, DIMSCALE 2).
const std::string kTables = groups({{0, "TABLE"},    {2, "STYLE"},     {70, "1"},   {0, "STYLE"},  {5, "C1"},
                                    {2, "Dim"},      {70, "0"},        {40, "0"},   {41, "1"},     {3, "romans.shx"},
                                    {0, "ENDTAB"},   {0, "TABLE"},     {2, "DIMSTYLE"}, {70, "1"}, {0, "DIMSTYLE"},
                                    {105, "B1"},     {2, "Tol"},       {70, "0"},   {40, "2"},     {140, "1"},
                                    {340, "C1"},     {0, "ENDTAB"}});

using ToleranceFrames = ImportReadTest;

TEST_F(ToleranceFrames, CellsBecomeLinesAndTexts) {
  const std::string entities = groups({{0, "TOLERANCE"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbFcf"}, {3, "Tol"},
                                       {10, "10"}, {20, "20"}, {30, "0"}, {1, "{\\Fgdt;j}%%v0.5%%vA"}});
  ASSERT_EQ(read_text("frame.dxf", dxf_drawing("", kTables, "", entities)), 0);
  // Three cells of four sides, the two inner sides shared: ten distinct
  // segments, the sides 4 (2h) high, the edges on the rows' top and bottom.
  std::set<std::array<double, 4>> segments;
  for (int32_t line = 1; line <= XJCONT.highest[kLine - 1]; ++line) {
    int32_t a = 0, b = 0;
    GETLNP(line, a, b);
    double p[3], q[3];
    GETXYZ(a, p);
    GETXYZ(b, q);
    if (p[0] > q[0] || (p[0] == q[0] && p[1] > q[1])) std::swap(p, q);
    if (p[0] == q[0]) {
      EXPECT_DOUBLE_EQ(p[1], 18.0);
      EXPECT_DOUBLE_EQ(q[1], 22.0);
    } else {
      EXPECT_EQ(p[1], q[1]);
      EXPECT_TRUE(p[1] == 18.0 || p[1] == 22.0) << p[1];
    }
    segments.insert({p[0], p[1], q[0], q[1]});
  }
  EXPECT_EQ(segments.size(), 10u);
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], 3);
  const char* texts[] = {"j", "0.5", "A"};
  const char* fonts[] = {"GDT", "ROMANS", "ROMANS"};
  double last_x = 0;
  for (int32_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    int32_t length = 0, error = 0;
    SYMSTR(n, length, error);
    EXPECT_EQ(std::string(XJTMPC.stx.ref().view().substr(0, size_t(length))), texts[n - 1]);
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    EXPECT_EQ(XJFONT.name[size_t(symbol_font_number() - 1)].str(), fonts[n - 1]);
    EXPECT_DOUBLE_EQ(r.dbl(symbol_word::kSize1), 2.0);
    EXPECT_NEAR(r.dbl(symbol_word::kInsertion + 2), 19.0, 1e-9);
    EXPECT_GT(r.dbl(symbol_word::kInsertion), last_x) << "cells follow each other to the right";
    last_x = r.dbl(symbol_word::kInsertion);
  }
}

}  // namespace
