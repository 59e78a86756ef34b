// The pen, line-weight and line-type lines of the entity reports.
#include "inquiry/pen_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/pen_words.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "text/testing/line_fixture.h"

namespace {

// Packs a pen, thickness index, layer and line type into the two words PRTPEN takes, then compares
// the lines it prints with the expected text. The printed lines are read back from XJMENU. The
// colour table, trace flag and line types are globals, so SetUp keeps or starts what the tests
// change and TearDown puts it back.
class PenReport : public testing::Test {
 protected:
  void SetUp() override {
    start_line_types();
    kept_colours_ = XJCOLR;
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  void TearDown() override {
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    TRACE.i_trace = 0;
    XJCOLR = kept_colours_;
    end_line_types();
  }
  // A layer whose line-thickness index is given.
  static int32_t layer(const char* name, int32_t thickness) {
    int32_t idx = 0, pen = -1, thick = thickness, type = -1, on = -1, lock = -1;
    FixedText<kLayerNameLength> n(name);
    ADD_CHANGE_LAYER(idx, n, pen, thick, type, on, lock);
    return idx;
  }
  // The lines PRTPEN prints for the pen, thickness index, layer and line type.
  static std::vector<std::string> report(int32_t pen, int32_t thick, int32_t layer_index, int32_t type) {
    int32_t pen_word = 0, p = pen, t = thick, layer_word = layer_index, lt = type;
    PENTH_PCK(pen_word, p, t);
    PUT_LTYPE(layer_word, lt);
    // Zeroed before printing, so that a second report in the same test does not read the first
    // one's lines again.
    XJMENU.line_count = 0;
    POPTXS();
    PRTPEN(pen_word, layer_word);
    std::vector<std::string> lines;
    for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
      const std::string_view all = XJMENU.line(k).view();
      // The line ends at its first NUL; without one, find gives npos and the minimum keeps the
      // whole line.
      lines.emplace_back(all.substr(0, std::min(all.find('\0'), all.size())));
    }
    XJMENU.popup_state = 0;
    return lines;
  }

  XjColrBlock kept_colours_;
};

TEST_F(PenReport, PenWeightAndTypeLines) {
  const int32_t weight_8 = layer("W8", 7), plain = layer("PLAIN", 0);
  // Pen n sits at index n - 1. The colour is packed with red highest: 255, 128, 0 is 16744448,
  // which the RGB line must split again.
  XJCOLR.pen[300 - 1] = 255 * 65536 + 128 * 256 + 0;
  struct Case {
    const char* what;
    int32_t pen, thick, layer, type;
    std::vector<std::string> lines;
  };
  // The weight is the thickness index plus 1. Index 30 gives 31, by layer, so the layer's own
  // index 7 supplies weight 8, 0.25 mm; index 8 gives 9, which prints the construction line and
  // ignores type 4; index 40 gives 41, outside the table, and is taken as weight 1.
  const Case cases[] = {
      {"by layer", 4022, 30, weight_8, 0,
       {" Pen = ByLayer", " Line Weight = ByLayer (0.25 mm, .010 inch)", " Line Type = Solid"}},
      {"by block shows the layer's weight", 4023, 31, weight_8, 8,
       {" Pen = ByBlock", " Line Weight = ByBlock (0.25 mm, .010 inch)", " Line Type = Divide"}},
      {"an indexed pen", 7, 12, plain, 3, {" Pen =   7", " Line Weight = 0.53 mm (.021 inch)", " Line Type = Hidden"}},
      {"an RGB pen", 300, 0, plain, 0,
       {" Pen (RGB) =  255, 128,   0", " Line Weight = 0.00 mm (.000 inch)", " Line Type = Solid"}},
      {"a construction line", 1, 8, plain, 4, {" Pen =   1", " Line Weight = 0.30 mm (.012 inch)", " Construction Line Entity"}},
      {"a thickness index beyond 31", 256, 40, plain, 0,
       {" Pen = 256", " Line Weight = 0.00 mm (.000 inch)", " Line Type = Solid"}},
      {"a pen beyond the colour table", 5000, 23, plain, 0,
       {" Pen = 5000", " Line Weight = 2.11 mm (.083 inch)", " Line Type = Solid"}},
  };
  for (const Case& c : cases) EXPECT_EQ(report(c.pen, c.thick, c.layer, c.type), c.lines) << c.what;
}

TEST_F(PenReport, StoredLineTypesShowTheirNamesAndLeaveTheCallersTypeCurrent) {
  const int32_t loaded = add_type("RAILWAY_TRACK_WITH_A_VERY_LONG_NAME_INDEED", 2.0, {0.5, 0.5});
  ASSERT_GE(loaded, 18);
  // Type 2 is made current first, because looking up a stored name fetches another definition into
  // XJLTYP and must bring this one back.
  int32_t callers = 2;
  GET_LINTYP_DEFINITION(callers);
  EXPECT_EQ(report(7, 0, 1, loaded)[2], " Line Type = RAILWAY_TRACK_WITH_A_VERY_LONG_N")
      << "at most 32 characters of the name";
  EXPECT_EQ(XJLTYP.cached, 2);
  EXPECT_EQ(XJLTYP.current_name.str(), "DASHDOT_XJ");
  EXPECT_EQ(report(7, 0, 1, 12)[2], std::string(" Line Type = ") + builtin_line_type_name(12))
      << "a built-in user type by its stored name";
}

TEST_F(PenReport, WithTheTraceOnAnRgbPenAlsoShowsItsNumber) {
  TRACE.i_trace = 1;
  // Pen 1200 lies above the indexed pens, so its RGB line comes first and the trace adds a second
  // pen line, four in total. The number is printed three characters wide, and four digits show as
  // stars.
  XJCOLR.pen[1200 - 1] = 1 * 65536 + 2 * 256 + 3;
  const std::vector<std::string> lines = report(1200, 0, 1, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " Pen (RGB) =    1,   2,   3");
  EXPECT_EQ(lines[1], " Pen = ***");
}

}  // namespace
