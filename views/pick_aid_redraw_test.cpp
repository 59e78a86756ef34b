// The pick aids after a redraw of the view during a locate: a wheel zoom, a
// step pan and a zoom back redraw the picture, and the markers of the aid in
// force are drawn on the new one.
#include "views/pick_aid_redraw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/fakes/display_services_fakes.h"
#include "graphics/upcalls.h"
#include "runtime/testing/trace_capture.h"
#include "views/fakes/inquiry_fakes.h"
#include "views/navigation.h"
#include "views/testing/view_fixture.h"

namespace {

class PickAidRedraw : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    inline_navigation = InlineNavigation{};
    pick_aid_state = PickAidState{};
    views_inquiry_fake = ViewsInquiryFake{};
    test_line(test_point(0.0, 0.0), test_point(100.0, 50.0));
  }
  void TearDown() override {
    pick_aid_state = PickAidState{};
    ViewTest::TearDown();
  }
  static void step(int32_t code) {
    int32_t c = code, about_pointer = 0;
    MOUSE_ZOOMPAN(c, about_pointer);
  }
};

TEST_F(PickAidRedraw, EachRedrawDrawsTheMarkersOfTheAidInForce) {
  struct Case {
    const char* what;
    int32_t code, surfaces_shown;
    std::vector<std::string> markers;  // curve and surface markers drawn
    int32_t symbol_kinds;              // the kinds of the symbol markers, 0 none
  };
  const Case cases[] = {
      {"no aid", 0, 0, {}, 0},
      {"curve vertices", 3, 0, {"curves"}, 0},
      {"surfaces shown", 6, 1, {"surfaces 1"}, 0},
      {"surfaces not shown", 6, 0, {}, 0},
      {"texts and block references", 103, 0, {}, 3},
      {"PDF pages", 108, 0, {}, 8},
  };
  // A wheel zoom, a pan step, Home (fit), and End after Home (back to the
  // view before it): the step before the measured one runs without an aid.
  const std::pair<int32_t, int32_t> navigations[] = {{0, 2}, {0, 12}, {0, 5}, {5, 6}};
  for (const auto& [before, navigation] : navigations) {
    for (const Case& c : cases) {
      restart();
      if (before != 0) step(before);
      pick_aid_state.code = c.code;
      pick_aid_state.surface_markers_shown = c.surfaces_shown;
      views_inquiry_fake = ViewsInquiryFake{};
      fake_display_services().pick_aid_calls = 0;
      ScopedTraceCapture trace;
      step(navigation);
      const std::string what = std::string(c.what) + " after step " + std::to_string(navigation);
      EXPECT_EQ(views_inquiry_fake.marker_calls, c.markers) << what;
      EXPECT_EQ(pick_aid_state.surface_markers_shown, c.surfaces_shown) << what << ": the flag as before";
      EXPECT_EQ(fake_display_services().pick_aid_calls, c.symbol_kinds != 0 ? 1 : 0) << what;
      if (c.symbol_kinds != 0) {
        EXPECT_NE(trace.take().find("DWSYRF " + std::to_string(c.symbol_kinds)), std::string::npos) << what;
      }
      pick_aid_state = PickAidState{};
    }
  }
}

}  // namespace
