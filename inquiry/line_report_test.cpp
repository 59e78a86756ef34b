// Inquire > Line: the layer line, the two-point distance report and the
// line report with its vertex list.
#include "inquiry/line_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/layer_table.h"
#include "documents/preferences.h"
#include "import/header_section.h"
#include "inquiry/testing/pick_fixture.h"
#include "inquiry/vertex_list.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

// The reports read and write global blocks, namely the preferences, the local origin, the vertex
// list and the collected lines, so each test starts from set values and puts them back afterwards.
class LineReport : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    // Copied before units() changes the preferences; TearDown restores this copy.
    kept_ = viewer_prefs;
    // Decimal units with two decimals, unless a test sets others.
    units(1, 2);
    XJAXE0 = XjAxe0Block{};
    XJTMP.count = 0;
    reset_fake_dialogs();
  }
  void TearDown() override {
    // Tests that call POPTXS without DISPLAY_INFO leave a report open; clearing the state and the
    // count keeps its lines out of the next test.
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    XJAXE0 = XjAxe0Block{};
    viewer_prefs = kept_;
    PickTest::TearDown();
  }
  static void units(int32_t type, int32_t precision) {
    viewer_prefs.units_type = type;
    viewer_prefs.units_precision = precision;
    // With 0, the coordinates stay decimal even in architectural units, which the last distance
    // case relies on.
    viewer_prefs.arch_coords = 0;
  }
  // The lines collected since the report began, up to their end marks.
  static std::vector<std::string> collected() {
    std::vector<std::string> lines;
    // Report lines are numbered from 1. A line without an end mark is taken whole, since find then
    // gives npos and min picks the size.
    for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
      const std::string_view all = XJMENU.line(k).view();
      lines.emplace_back(all.substr(0, std::min(all.find('\0'), all.size())));
    }
    return lines;
  }
  static std::vector<std::string> distance_report(double x1, double y1, double z1, double x2, double y2, double z2,
                                                  int32_t area) {
    // VWPRTDIS only adds lines to a report that is already open, so this helper opens one, reads
    // the lines back and closes it by hand, without showing a window.
    XJMENU.line_count = 0;
    POPTXS();
    VWPRTDIS(x1, y1, z1, x2, y2, z2, area);
    std::vector<std::string> lines = collected();
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    return lines;
  }
  // A value right-aligned in 16 columns.
  static std::string f(const std::string& v) { return std::string(16 - v.size(), ' ') + v; }
  static int32_t layer(const char* name) {
    // idx goes in as 0 and comes back as the layer's number, which the tests use as a layer word.
    int32_t idx = 0, pen = -1, thick = -1, type = -1, on = -1, lock = -1;
    FixedText<kLayerNameLength> n(name);
    ADD_CHANGE_LAYER(idx, n, pen, thick, type, on, lock);
    return idx;
  }

  ViewerPrefs kept_;
};

TEST_F(LineReport, TheDistanceReportByCase) {
  struct Case {
    const char* what;
    int32_t units_type, precision;
    double origin_x;
    double p[6];
    int32_t area;
    std::vector<std::string> lines;
  };
  // The lengths can be checked by hand: 3, 4 gives 5; 3, 4, 12 gives 13 with 5 in the plane; 24 by
  // 12 inches gives 26.83, printed to the nearest sixteenth as 2'-2 13/16". Padding differs too:
  // decimal offsets and lengths fill 16 columns, while areas, the projected distance and feet and
  // inches do not.
  const Case cases[] = {
      {"two flat points: no Z line, no projected distance",
       1, 2, 0, {0, 0, 0, 3, 4, 0}, 1,
       {"", " From   " + f("0.00") + "   " + f("0.00"), "   To   " + f("3.00") + "   " + f("4.00"), "",
        " X Offset " + f("3.00") + " (W)", " Y Offset " + f("4.00") + " (H)", "", "   Length " + f("5.00"),
        "     Area 12.00"}},
      {"a vertical line: the length is |dz|, no projected distance",
       1, 2, 0, {1, 1, 0, 1, 1, -5}, 0,
       {"", " From   " + f("1.00") + "   " + f("1.00") + "   " + f("0.00"),
        "   To   " + f("1.00") + "   " + f("1.00") + "   " + f("-5.00"), "", " X Offset " + f("0.00") + " (W)",
        " Y Offset " + f("0.00") + " (H)", " Z Offset " + f("-5.00") + " (D)", "", "   Length " + f("5.00")}},
      {"in space: the distance projected on the XY plane, coordinates less the local origin",
       1, 2, 10, {0, 0, 0, 3, 4, 12}, 0,
       {"", " From   " + f("-10.00") + "   " + f("0.00") + "   " + f("0.00"),
        "   To   " + f("-7.00") + "   " + f("4.00") + "   " + f("12.00"), "", " X Offset " + f("3.00") + " (W)",
        " Y Offset " + f("4.00") + " (H)", " Z Offset " + f("12.00") + " (D)", "", "   Length " + f("13.00"),
        " Distance (Projected on XY Plane) 5.00"}},
      {"architectural: offsets in feet and inches, coordinates decimal, the area in square inches and feet",
       0, 4, 0, {0, 0, 0, 24, 12, 0}, 1,
       {"", " From   " + f("0.0000") + "   " + f("0.0000"), "   To   " + f("24.0000") + "   " + f("12.0000"), "",
        " X Offset  2'-0\" (W)", " Y Offset  1'-0\" (H)", "", "   Length  2'-2 13/16\"",
        "     Area  288.0000 square in.  (2.0000 square ft.)"}},
  };
  for (const Case& c : cases) {
    units(c.units_type, c.precision);
    // Set for every case, so the origin of 10 in the third does not carry over to the fourth.
    XJAXE0.local_origin[0] = c.origin_x;
    EXPECT_EQ(distance_report(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.area), c.lines) << c.what;
  }
}

TEST_F(LineReport, TheLayerLineNamesTheLayerOfTheWordOrNothing) {
  const int32_t walls = layer("WALLS");
  struct Case {
    int32_t word;
    std::vector<std::string> lines;
  };
  // The first layer's name is read from the table, so the test does not depend on what an empty
  // database calls it.
  FixedText<kLayerNameLength> first;
  int32_t one = 1;
  GET_LAYER_NAME(one, first);
  // Words 0 and 1 both name the first layer. Adding 4096 * 3 sets bits 12 and 13, above the layer
  // number, and must change nothing. WALLS was added last, so walls + 1 is outside the table and
  // prints no line.
  const Case cases[] = {{walls, {" Layer = WALLS"}},
                        {0, {" Layer = " + first.str()}},
                        {1, {" Layer = " + first.str()}},
                        {walls + 4096 * 3, {" Layer = WALLS"}},
                        {walls + 1, {}}};
  for (const Case& c : cases) {
    XJMENU.line_count = 0;
    POPTXS();
    int32_t word = c.word;
    PRTLAY(word);
    EXPECT_EQ(collected(), c.lines) << c.word;
    // Closes the report, so that POPTXS opens a fresh one for the next word.
    XJMENU.popup_state = 0;
  }
}

TEST_F(LineReport, ALineIsReportedAndLeavesItsEndsForTheExport) {
  const int32_t walls = layer("WALLS");
  // Taken before anything is drawn; the comparison at the end fails if INFOL1 draws its markers
  // only once.
  const QImage before = graphics_device.front.copy();
  // The top bit of the layer word marks the line as opaque and leaves the layer number in the low
  // bits untouched.
  const int32_t opaque = walls | static_cast<int32_t>(0x80000000u);
  int32_t line = build::line(build::point(10, 20), build::point(13, 24), opaque);
  INFOL1(line);
  // Both points have z = 0, so no Z appears, and neither an area nor attributes follow the length.
  const std::vector<std::string> want = {
      " Line #     1", " Opaque", " Layer = WALLS", " Pen =   1", " Line Weight = 0.00 mm (.000 inch)",
      " Line Type = Solid", "", " From   " + f("10.00") + "   " + f("20.00"),
      "   To   " + f("13.00") + "   " + f("24.00"), "", " X Offset " + f("3.00") + " (W)",
      " Y Offset " + f("4.00") + " (H)", "", "   Length " + f("5.00")};
  EXPECT_EQ(g_fake_dialogs.text_lines, want);
  bool export_offered = false;
  // The recorded call of the list window ends in the mode, and 2 is the one that offers the
  // export.
  for (const std::string& call : g_fake_dialogs.calls) export_offered |= call.rfind("text list", 0) == 0 && call.back() == '2';
  EXPECT_TRUE(export_offered) << "the window offers Export Vertices";
  // Stops the test here if the list was not filled, since the checks below read both its entries.
  ASSERT_EQ(XJTMP.count, 2);
  EXPECT_EQ(XJTMP.xyz[0][0], 10.0);
  EXPECT_EQ(XJTMP.xyz[0][1], 20.0);
  EXPECT_EQ(XJTMP.xyz[1][0], 13.0);
  EXPECT_EQ(XJTMP.xyz[1][1], 24.0);
  EXPECT_TRUE(graphics_device.front == before) << "the markers are gone with the window";
}

TEST_F(LineReport, InquireLineReportsEachPickedLineUntilTheUserEnds) {
  units(0, 4);
  build::line(build::point(10, 10), build::point(50, 10));
  // The first click picks the line and the second ends the next pick, hence two prompts but one
  // report.
  click_at(kAccept, 30, 10);
  click_at(kEnd, 30, 30);
  INQLIN();
  EXPECT_EQ(shown("Locate Line"), 2);
  ASSERT_FALSE(g_fake_dialogs.text_lines.empty());
  EXPECT_EQ(g_fake_dialogs.text_lines.front(), " Line #     1");
  // INFOL1 passes 0 for the area, so no line may mention one, not even in architectural units.
  for (const std::string& l : g_fake_dialogs.text_lines) EXPECT_EQ(l.find("Area"), std::string::npos) << l;
  EXPECT_EQ(overruns_, 0);
}

TEST_F(LineReport, ADrawingWithoutLinesSaysSoAndLocatesNothing) {
  // No click is scripted: the count of zero must end the command before it asks for a pick, which
  // would show up as an overrun.
  INQLIN();
  bool said = false;
  for (const std::string& call : g_fake_dialogs.calls) said |= call.find("Drawing does not have any Lines") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(shown("Locate Line"), 0);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
