// A real drawing with a named view opened through the real open: "/zv="
// shows that view on the first drawing only, and the reader's view keeps its
// width-to-height ratio. (Where the view then lies is the views' tests'.)
#include "documents/open_document.h"

#include <gtest/gtest.h>

#include <string>

#include "app/document_open_environment.h"
#include "documents/layout_selection.h"
#include "documents/zoom_switches.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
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

}  // namespace
