// Plot line types: LT makes one engine line type per pattern and length and
// gives it to the strokes that follow; UL redefines a pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/store_accessors.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "text/line_types.h"

namespace {

// The engine line type of line n.
int32_t linetype_of_line(int32_t n) {
  NSTLIN(n);
  return (XJLLAY.layer_word >> 20) & 0x3FF;
}

std::string linetype_name(int32_t index) {
  GET_LINTYP_DEFINITION(index);
  std::string name(XJLTYP.current_name.view());
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

class PlotLinetypeTest : public PlotReadTest {
 protected:
  void SetUp() override {
    PlotReadTest::SetUp();
    plot_settings = PlotSettings{};
  }
  // The line types of the lines, in order.
  std::vector<int32_t> line_types(const std::string& bytes) {
    EXPECT_EQ(open("lt.plt", bytes), 0);
    std::vector<int32_t> types;
    for (int32_t n = 1; n <= lines(); ++n) types.push_back(linetype_of_line(n));
    return types;
  }
};

TEST_F(PlotLinetypeTest, StrokesCarryTheLineTypeInForce) {
  // LT 99 goes back to the line type before the last LT.
  auto t = line_types("LT2;PU0,0;PD400,0;LT3;PD800,0;LT99;PD1200,0;LT99;PD1600,0;PU;LT;PD2000,0;PU;");
  ASSERT_EQ(t.size(), 5u);
  EXPECT_GT(t[0], 0);
  EXPECT_GT(t[1], 0);
  EXPECT_NE(t[0], t[1]);
  EXPECT_EQ(t[2], t[0]);
  EXPECT_EQ(t[3], t[1]);
  EXPECT_EQ(t[4], 0) << "LT without numbers: solid";
  EXPECT_EQ(linetype_name(t[0]), "DASH3");
  EXPECT_EQ(linetype_name(t[1]), "DASH4");
  // LT 0 and LT 1 draw the same pattern; LT with the pen down starts a new stroke.
  t = line_types("LT0;PU0,0;PD400,0;LT1;PD800,0;PU;");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], t[1]);
  EXPECT_EQ(linetype_name(t[0]), "DOT2");
  // Lengths in millimetres: less than 0.1 apart one line type, 4 and 4.2 two.
  t = line_types("LT2,4,1;PU0,0;PD400,0;LT2,4.05;PD800,0;LT2,4.2;PD1200,0;PU;");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], t[1]);
  EXPECT_NE(t[1], t[2]);
  EXPECT_EQ(linetype_name(t[2]), "DASH31");
  GET_LINTYP_DEFINITION(t[0]);
  EXPECT_DOUBLE_EQ(XJLTYP.current.repeat(), 4.0) << "mode 1 kept: millimetres";
  // Types outside the table change nothing.
  t = line_types("LT3;PU0,0;PD400,0;LT12;PD800,0;PU;");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], t[1]);
}

TEST_F(PlotLinetypeTest, UlRedefinesAPattern) {
  double e[13] = {};
  ASSERT_EQ(open("ul.plt", "UL1,0,1;PU0,0;PD400,0;PU;"), 0);
  ASSERT_EQ(plot_pattern_elements(1, e), 2);
  EXPECT_NEAR(e[0], 0.004, 1e-12) << "a dot";
  EXPECT_NEAR(e[1], 0.996, 1e-12) << "the gap after it shortened by the dot";
  ASSERT_EQ(open("ul13.plt", "UL2,1,1,1,1,1,1,1,1,1,1,1,1,12;PU0,0;PD400,0;PU;"), 0);
  ASSERT_EQ(plot_pattern_elements(2, e), 12);
  double sum = 0;
  for (int i = 0; i < 12; ++i) sum += e[i];
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_NEAR(e[0], 1.0 / 12, 1e-12);
  ASSERT_EQ(open("ulreset.plt", "UL2,3,1;UL;PU0,0;PD400,0;PU;"), 0);
  ASSERT_EQ(plot_pattern_elements(2, e), 2);
  EXPECT_DOUBLE_EQ(e[0], 0.5);
  ASSERT_EQ(open("ulbad.plt", "UL2,1,-1;PU0,0;PD400,0;PU;"), 0);
  ASSERT_EQ(plot_pattern_elements(2, e), 2);
  EXPECT_DOUBLE_EQ(e[0], 0.5) << "a negative gap changes nothing";
  // One index names one pattern, drawn fixed by LT n and adaptive by LT -n,
  // whichever sign UL gave it.
  for (const char* ul : {"UL3,2,1;", "UL-3,2,1;"}) {
    SCOPED_TRACE(ul);
    ASSERT_EQ(open("uladaptive.plt", std::string(ul) + "LT-3;PU0,0;PD400,0;PU;"), 0);
    for (int32_t type : {3, -3}) {
      ASSERT_EQ(plot_pattern_elements(type, e), 2) << type;
      EXPECT_NEAR(e[0], 2.0 / 3, 1e-12) << type;
      EXPECT_NEAR(e[1], 1.0 / 3, 1e-12) << type;
    }
  }
}

}  // namespace
