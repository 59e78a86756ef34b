// A real drawing with a named view opened through the real open: "/zv="
// shows that view on the first drawing only, and the reader's view keeps its
// width-to-height ratio. (Where the view then lies is the views' tests'.)
// "/z=" on a drawing far from the origin centres the view on the point given
// in the file's coordinates.
#include "documents/open_document.h"

#include <gtest/gtest.h>

#include <string>

#include "app/document_open_environment.h"
#include "documents/layout_selection.h"
#include "database/counters.h"
#include "documents/zoom_switches.h"
#include "runtime/paged_store.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
#include "views/named_views.h"

namespace {

// The drawing's one named view "view_custom": centre (65.70, 15.93), 106.92
// high and 234.12 wide.
std::string drawing() { return std::string(VT_TESTDATA) + "/corpus/dxf/acadsharp__sample_AC1015_ascii.dxf"; }

class OpenNamedView : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    zoom_switch = ZoomSwitch{};
    ScopedBoxRecorder::answer() = kIdCancel;  // the missing raster image is not looked for
  }
  void TearDown() override {
    zoom_switch = ZoomSwitch{};
    env_.tear_down();
  }
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};

TEST_F(OpenNamedView, TheSwitchShowsTheNamedViewOfTheFirstDrawingOnly) {
  ASSERT_EQ(parse_zoom_switch("/zv=View_Custom"), 2);
  ASSERT_EQ(open_document_file(drawing()), 0);
  ASSERT_EQ(NUM_NAMED_VIEWS(), 1);
  int32_t n = 1;
  NEXT_NAMED_VIEW(n);
  EXPECT_EQ(get_cstring(1), "view_custom");
  EXPECT_EQ(current_named_view(), 1);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  VIEW_SIZE(n, x1, y1, x2, y2);
  EXPECT_NEAR((x2 - x1) / (y2 - y1), 234.1223928 / 106.9158927, 1e-6) << "the ratio, not the width";
  EXPECT_TRUE(zoom_switch.view_name.empty()) << "forgotten after the first drawing";

  // Without the switch the same drawing opens with no named view shown.
  ASSERT_EQ(open_document_file(drawing()), 0);
  EXPECT_EQ(current_named_view(), 0);
}

// A survey drawing six million units from the origin. The read clears the
// drawing offset before the header looks at it, so the drawing keeps the
// file's coordinates, and the start-up square lies about the given point.
TEST_F(OpenNamedView, TheStartUpViewOfADrawingFarFromTheOriginCentresOnTheGivenPoint) {
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n"
      "9\n$EXTMIN\n10\n500000.0\n20\n6000000.0\n30\n0.0\n"
      "9\n$EXTMAX\n10\n500100.0\n20\n6000050.0\n30\n0.0\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n"
      "10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n12\n500050.0\n22\n6000025.0\n16\n0.0\n26\n0.0\n36\n1.0\n"
      "17\n0.0\n27\n0.0\n37\n0.0\n40\n60.0\n41\n2.0\n42\n50.0\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n10\n500000.0\n20\n6000000.0\n30\n0.0\n11\n500100.0\n21\n6000050.0\n31\n0.0\n"
      "0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(parse_zoom_switch("/z=500010,6000020,40"), 1);
  ASSERT_EQ(open_document_file(tmp_.write("survey.dxf", dxf)), 0);
  EXPECT_EQ(XJOFF.x, 0.0);
  EXPECT_EQ(XJOFF.y, 0.0);
  // The square the view was fitted to (the zoom range keeps it).
  const double square[4] = {499990.0, 500030.0, 6000000.0, 6000040.0};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(XJCONT.range_box[i], square[i]) << i;
  // The drawing kept the file's coordinates.
  double x = 0, y = 0, z = 0;
  int32_t first = 1;
  pnt_get(first, x, y, z);
  EXPECT_EQ(x, 500000.0);
  EXPECT_EQ(y, 6000000.0);
}

}  // namespace
