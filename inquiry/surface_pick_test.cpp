// Picking surfaces: inside the boundary, the smaller first, the modes, the
// interactive pick with its markers, and the generic pick's last kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "display/redraw.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "inquiry/pick_aids.h"
#include "inquiry/testing/pick_fixture.h"
#include "runtime/upcalls.h"

namespace {

// Runs PLASEL in its modes over small surfaces. The clicks or timed actions a pick will need are
// queued before plasel() is called, because PLASEL reads them while it runs; the result is then
// read from the plane and mode it hands back and from the messages shown. Mode 9 locates
// interactively, 99 only counts, 998 picks at a given point and 999 does so with each surface
// confirmed. pick_aid_state is global, so TearDown resets it.
class SurfacePick : public PickTest {
 protected:
  void TearDown() override {
    pick_aid_state = PickAidState{};
    PickTest::TearDown();
  }
  struct Pick {
    int32_t plane = -1, mode = 0;
    double x = 0, y = 0;
  };
  static Pick plasel(int32_t mode, double x = 30, double y = 20, int32_t left_out = 0) {
    Pick p;
    // One argument works both ways: it goes in as the surface to leave out and comes back as the
    // one picked, or as the number found in mode 99.
    p.plane = left_out;
    p.mode = mode;
    p.x = x;
    p.y = y;
    double z = 0;
    // Starts at -1 so that the check below proves PLASEL set it to 0.
    int32_t cancel = -1;
    PLASEL(p.plane, p.x, p.y, z, p.mode, cancel);
    EXPECT_EQ(cancel, 0);
    return p;
  }
};

TEST_F(SurfacePick, TheCursorMustLieInsideTheBoundaryOfASurfaceWithExtents) {
  struct Case {
    const char* what;
    double x, y;
    int32_t count;
  };
  // The slanted edge runs from (50, 10) to (10, 40). At x = 20 it is at y = 32.5, so (20, 15) lies
  // below it and inside; at x = 45 it is at 13.75, so (45, 30) is beyond it although the extents
  // hold it.
  const Case cases[] = {{"inside", 20, 15, 1},
                        {"beyond the slanted edge, inside the extents", 45, 30, 0},
                        {"near a vertex, outside", 50.5, 10.5, 0},
                        {"outside the extents", 55, 20, 0}};
  const int32_t triangle = surface({10, 10, 50, 10, 10, 40});
  for (const Case& c : cases) EXPECT_EQ(plasel(99, c.x, c.y).plane, c.count) << c.what;
  EXPECT_EQ(plasel(99, 20, 15, triangle).plane, 0) << "the surface left out";
  // Without extents it is never pointed at.
  start_empty_database();
  // The same triangle as before, built without extents, so only their absence can change the
  // count.
  const int32_t n = build::plane_over({build::point(10, 10), build::point(50, 10), build::point(10, 40)});
  EXPECT_EQ(plasel(99, 20, 15).plane, 0);
  EXPECT_EQ(plasel(998, 20, 15).plane, 0);
  EXPECT_NE(n, 0);
}

TEST_F(SurfacePick, OfASmallSurfaceInsideALargeOneTheSmallerIsOfferedFirst) {
  const int32_t large = surface({5, 5, 55, 5, 55, 40, 5, 40});
  const int32_t small = surface({20, 10, 40, 10, 40, 30, 20, 30});
  // At the default point (30, 20) both surfaces are hit. The small one covers 20 by 20 against 50
  // by 35, so it moves to the front of the candidates.
  EXPECT_EQ(plasel(99).plane, 2);
  click(kAccept);
  EXPECT_EQ(plasel(998).plane, small);
  EXPECT_EQ(shown("Number of surfaces found:-        2"), 1) << log_;
  click(kReject);
  click(kAccept);
  EXPECT_EQ(plasel(998).plane, large);
  // A lone one: taken at once with 998, confirmed with 999.
  EXPECT_EQ(plasel(998, 10, 10).plane, large);
  // Clears the messages so far, so the prompt counted below can only come from the call with 999.
  forget_shown();
  click(kAccept);
  EXPECT_EQ(plasel(999, 10, 10).plane, large);
  EXPECT_EQ(shown(kFlashPrompt), 1);
  // Rejected with 999: none.
  click(kReject);
  EXPECT_EQ(plasel(999, 10, 10).plane, 0);
  EXPECT_EQ(shown("No selection"), 1);
  // An abandoned confirmation: no surface, 8 in the mode.
  click(kEnd);
  // A key above 2 ends the confirmation; plane was set to 0 when the round began and stays so.
  const Pick p = plasel(998);
  EXPECT_EQ(p.plane, 0);
  EXPECT_EQ(p.mode, 8);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SurfacePick, TheInteractivePickShowsTheMarkersWhileItLocatesAndAsksAgain) {
  const int32_t large = surface({5, 5, 55, 5, 55, 40, 5, 40});
  const int32_t small = surface({20, 10, 40, 10, 40, 30, 20, 30});
  std::vector<int32_t> codes, marked;
  // The inner action runs while PLASEL waits for a position, so codes and marked record the state
  // during the locate, not after it.
  auto locate_at = [&](int32_t key, int32_t x, int32_t y) {
    then([&, key, x, y] {
      codes.push_back(pick_aid_state.code);
      marked.push_back(pick_aid_state.surface_markers_shown);
      point_now(x, y);
      queue_event(key);
      queue_event(0);
    });
  };
  locate_at(kAccept, 60, 45);  // nothing there
  locate_at(kAccept, 30, 20);  // both: rejected, so a new position
  click(kReject);
  click(kReject);
  locate_at(kAccept, 10, 10);  // the large one alone
  const Pick p = plasel(9, 0, 0);
  EXPECT_EQ(p.plane, large);
  // The locate writes its key into mode, while PLASEL goes by its own copy of 9 and so keeps
  // asking for positions.
  EXPECT_EQ(p.mode, kAccept) << "the locate's key";
  EXPECT_EQ(p.x, 10.0);
  EXPECT_EQ(shown("Select Surface by locating inside Surface"), 3);
  EXPECT_EQ(shown("No Surface found"), 1);
  EXPECT_EQ(shown("No selection"), 1);
  EXPECT_EQ(codes, (std::vector<int32_t>{6, 6, 6}));
  EXPECT_EQ(marked, (std::vector<int32_t>{1, 1, 1})) << "the markers are on the view while it locates";
  EXPECT_EQ(pick_aid_state.code, 0);
  EXPECT_EQ(pick_aid_state.surface_markers_shown, 0) << "and taken away afterwards";
  // A right click ends it.
  click_at(kEnd, 30, 20);
  // The point lies in both surfaces, but the ending key returns before any are collected.
  EXPECT_EQ(plasel(9, 0, 0).plane, 0);
  EXPECT_NE(small, 0);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(SurfacePick, DrawingTheSurfaceMarkersTwiceLeavesTheViewAsItWas) {
  surface({5, 5, 55, 5, 55, 40, 5, 40});
  surface({20, 10, 40, 10, 40, 30, 20, 30});
  build::plane_over({build::point(1, 1), build::point(3, 1), build::point(3, 3)});  // no extents: no marker
  const QImage before = graphics_device.front.copy();
  // The same call draws the markers and takes them away; PLASEL makes it once before and once
  // after each locate.
  DWPLRF();
  EXPECT_EQ(pick_aid_state.surface_markers_shown, 1);
  EXPECT_FALSE(graphics_device.front == before);
  DWPLRF();
  EXPECT_EQ(pick_aid_state.surface_markers_shown, 0);
  EXPECT_TRUE(graphics_device.front == before);
}

TEST_F(SurfacePick, AZoomDuringTheLocatePutsTheMarkersBackOnTheNewPicture) {
  surface({5, 5, 55, 5, 55, 40, 5, 40});
  QImage during;
  then([] {
    point_now(15, 10);
    on_mouse_wheel(120 << 16, 0, 0);  // one wheel step in, about the pointer
  });
  // Runs after the wheel step, so the picture is copied with the zoom done and the pick still
  // open; only then is the end key queued.
  then([&] {
    during = graphics_device.front.copy();
    queue_event(kEnd);
    queue_event(0);
  });
  EXPECT_EQ(plasel(9, 0, 0).plane, 0);
  EXPECT_EQ(overruns_, 0);
  EXPECT_EQ(pick_aid_state.surface_markers_shown, 0);
  // Copied before the redraw below, which would wipe any marker left behind and hide the fault.
  const QImage after = graphics_device.front.copy();
  // The zoomed view drawn afresh, without markers.
  int32_t whole = 2;
  XJWAL_P(whole);
  flush_drawing();
  const QImage fresh = graphics_device.front.copy();
  // The marker's square about the surface's middle where the zoom took it:
  // its left and right sides were on the picture while the locate waited.
  double x = 30, y = 22.5, z = 0, px = 0, py = 0;
  // (30, 22.5) is the middle of the 5..55 by 5..40 surface, converted with the zoomed view in
  // force.
  ZCNXY3(x, y, z, px, py);
  const int32_t ix = static_cast<int32_t>(std::lround(px)), iy = client_y(static_cast<int32_t>(std::lround(py)));
  ASSERT_GT(std::abs(ix - 32), 6) << "the square lies away from the pointer, now at the view centre";
  for (const int32_t side : {ix - 4, ix + 4})
    EXPECT_NE(during.pixel(side, iy), fresh.pixel(side, iy)) << "the markers are on the zoomed picture";
  EXPECT_TRUE(after == fresh) << "and no marker is left once the pick ends";
}

TEST_F(SurfacePick, TheGenericPickOffersSurfacesLast) {
  const int32_t n = surface({20, 10, 40, 10, 40, 30, 20, 30});
  // The point is the surface's middle, away from its edges, and nothing else is built, so the
  // kinds tried earlier have nothing to offer.
  click_at(kAccept, 30, 20);
  const Picked p = senti1();
  EXPECT_EQ(p.kind, kPlane);
  EXPECT_EQ(p.entity, n);
  EXPECT_EQ(shown("Surface selected"), 1);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
