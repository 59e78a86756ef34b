#include "display/redraw.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/fakes/markup_fakes.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "display/block_references.h"
#include "display/fakes/display_services_fakes.h"
#include "graphics/drag_capture.h"
#include "graphics/fakes/locate_fakes.h"
#include "graphics/input_events.h"
#include "graphics/view_output.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "text/fakes/text_services_fakes.h"
#include "text/line_state.h"
#include "text/testing/pipeline_fixture.h"

namespace {

class Redraw : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    views_fake_tolerance = 1.0;
    XJCLPX.IDWGIN = 1;
    fake_display_services() = FakeDisplayServices{};
    markup_fake.drawing_markups = 0;
    redraw_state = RedrawState{};
    REFSTACK.depth = 0;
    clear_redraw_interrupt();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    g_print_running = 0;
    XJCLPX.IDWGIN = 0;
    redraw_state = RedrawState{};
    clear_redraw_interrupt();
    PipelineTest::TearDown();
  }
  // The trace lines since the last call (the cursor's own left out).
  static std::vector<std::string> trace() {
    std::vector<std::string> out;
    std::istringstream in(ctrace_capture_take());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("hide_cursor", 0) != 0) out.push_back(line);
    return out;
  }
  static void lines(int32_t count) {
    for (int32_t i = 0; i < count; ++i) test_line(test_point(i % 60, 0), test_point(i % 60, 10 + i / 60));
  }
  static std::vector<Segment> walk() {
    return draws([] {
      int32_t mode = 0;
      XJWAL(mode);
    });
  }
  // A user break latched before the walk, as the first poll of a pass that
  // met it leaves it.
  static void latch_break() {
    queue_event(4);
    queue_event(0);
    int32_t stop = 0;
    SAMXXX(stop);
    ASSERT_EQ(stop, 1);
  }
};

TEST_F(Redraw, PassesRunInTheFixedKindOrderWithProgressWhilePrinting) {
  struct Case {
    const char* what;
    int32_t markups, thick_key, wipeouts;
    std::vector<std::string> passes;
  };
  const std::vector<Case> cases = {
      {"plain", 0, 0, 0,
       {"MARKUP_LAYER_ACTIVE_ONLY", "PROGRESSMSG 20",
        "DRAW_REFSYMS 1 1", "PROGRESSMSG 40", "PROGRESSMSG 60", "PROGRESSMSG 80",
        "DRAW_TEXT_SYMS 1 1", "PROGRESSMSG 95", "PROGRESSMSG 100"}},
      {"thick lines", 0, 7, 0,
       {"MARKUP_LAYER_ACTIVE_ONLY", "PROGRESSMSG 20",
        "DRAW_REFSYMS 1 1", "PROGRESSMSG 40", "PROGRESSMSG 60",
        "PROGRESSMSG 80", "DRAW_TEXT_SYMS 1 1", "PROGRESSMSG 95", "PROGRESSMSG 100"}},
      // A drawing with wipe-outs is walked in its own order: the highlights,
      // then each entity of the draw order.
      {"wipe-outs", 0, 0, 1, {"MARKUP_LAYER_ACTIVE_ONLY", "PROGRESSMSG 50", "PROGRESSMSG 100", "PROGRESSMSG 100"}},
      {"mark-ups being drawn", 1, 0, 1,
       {"PROGRESSMSG 20", "DRAW_REFSYMS 1 1",
        "PROGRESSMSG 60", "PROGRESSMSG 80", "DRAW_TEXT_SYMS 1 1", "PROGRESSMSG 95", "PROGRESSMSG 100"}},
  };
  lines(2);
  for (int32_t k : {kCurve, kSymbol, kPlane}) XJCONT.highest[k - 1] = 1;
  g_print_running = 1;
  for (const Case& c : cases) {
    markup_fake.drawing_markups = c.markups;
    redraw_state.thick_line_key = c.thick_key;
    redraw_state.has_wipeouts = c.wipeouts;
    trace();
    EXPECT_EQ(walk().size(), 2u) << c.what;
    std::vector<std::string> t = trace();
    std::vector<std::string> expected = {"SET_PRN_LNWIDS", "PROGRESSMSG 5"};
    expected.insert(expected.end(), c.passes.begin(), c.passes.end());
    EXPECT_EQ(t, expected) << c.what;
  }
}

TEST_F(Redraw, PlanesAreDrawnInTheirPassesAroundTheLines) {
  // A red line across four squares: a highlighter (pen 3), a fill held back
  // for the wipe-out pass (pen 5), a plane tagged as a thick line (pen 3) and
  // a plain solid fill (pen 5).
  auto square = [](double x0, int32_t pen, int32_t fill) {
    const int32_t n = build::plane_over({test_point(x0, 12), test_point(x0 + 10, 12), test_point(x0 + 10, 28),
                                         test_point(x0, 28)},
                                        pen << 16, 1);
    int32_t plane = n;
    GSTPLA(plane);
    XJPLAN.rec.word(plane_word::kFill) = fill;
    PSTPLA(plane);
    return n;
  };
  fake_device_world().linetypes_on = 1;  // pens in their own colours
  reset_pen_map();
  test_line(test_point(2, 20), test_point(62, 20));
  square(5, 3, 13);
  square(20, 5, 14);
  int32_t kind = kPlane, thick = square(35, 3, 1), key = 7, one = 1;
  IPUTNGA(kind, thick, key, one);
  square(50, 5, 1);
  redraw_state.thick_line_key = 7;
  for (int32_t wipeouts : {1, 0}) {
    redraw_state.has_wipeouts = wipeouts;
    int32_t view = 1, mode = 0;
    clear_viewport(view);
    XJWAL(mode);
    EXPECT_TRUE(red(10, 20)) << "the line over the highlighter";
    EXPECT_EQ(red(25, 20), wipeouts == 0) << "the held-back fill over the line only in drawings with wipe-outs";
    EXPECT_FALSE(red(40, 20)) << "the thick-line plane over the line";
    EXPECT_NE(at(40, 20), white());
    // With wipe-outs the drawing is drawn in its own order, and the fill
    // comes after the line.
    EXPECT_EQ(red(55, 20), wipeouts == 0) << "the line over the plain fill only where kinds are drawn in passes";
    EXPECT_NE(at(55, 24), white());
    EXPECT_NE(at(10, 24), white());
  }
}

TEST_F(Redraw, ALatchedBreakEndsTheWalkAtEachWalkersFirstPoll) {
  lines(300);
  circle(20, 20, 5);
  XJCONT.highest[kCurve - 1] = 1;
  const int32_t depth = int_stacks.idx_ipush;
  latch_break();
  trace();
  std::vector<Segment> drawn = walk();
  EXPECT_EQ(drawn.size(), 199u) << "lines up to the first poll, no circle";
  EXPECT_EQ(redraw_state.redraw_stop, 1);
  std::vector<std::string> t = trace();
  EXPECT_EQ(std::count(t.begin(), t.end(), "DRAW_TEXT_SYMS 1 0"), 0) << "left before the texts";
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(redraw_stop_latched(), 0) << "the latch ends with the walk";
  EXPECT_EQ(walk().size(), 300u + 25u);
  EXPECT_EQ(redraw_state.redraw_stop, 0);
  EXPECT_EQ(int_stacks.idx_ipush, depth);
}

TEST_F(Redraw, AWalkIntoTheBackgroundBitmapStaysThere) {
  lines(1);
  int32_t bitmap = 10;
  SELVP(bitmap);
  EXPECT_EQ(walk().size(), 1u);
  EXPECT_EQ(IGETVP(), 10);
  int32_t view = 1;
  SELVP(view);
  EXPECT_EQ(walk().size(), 1u);
  EXPECT_EQ(IGETVP(), 1);
}

TEST_F(Redraw, AnEmptyDrawingIsNotWalked) {
  scribble();
  const QRgb before = at(5, 5);
  const int32_t depth = int_stacks.idx_ipush;
  XJCLPX.IDWGIN = 0;
  inside_window_flag() = 1;
  int32_t mode = 2;
  XJWAL_P(mode);
  EXPECT_EQ(at(5, 5), before);
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(inside_window_flag(), 1) << "no flag changed";
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_EQ(redraw_in_progress(), 0);
}

TEST_F(Redraw, FullRedrawDrawsTheMarkupsOverTheDrawingAndThePoints) {
  lines(3);
  XJDMOD.draw_points = 1;
  int32_t mode = 0;
  XJWAL_P(mode);
  XJDMOD.draw_points = 0;
  EXPECT_EQ(redraw_in_progress(), 0);
  EXPECT_EQ(at(0, 0), black()) << "the first line's start point is marked";
}

TEST_F(Redraw, DrawOrderDrawsTheListWithRisingProgress) {
  lines(2);  // each line is entered into the draw-order list
  DRWORDER.explicit_order = 1;
  g_print_running = 1;
  trace();
  EXPECT_EQ(walk().size(), 2u);
  std::vector<std::string> t = trace();
  // The mark-up layer's highlights first, beneath everything.
  EXPECT_EQ(t, (std::vector<std::string>{"SET_PRN_LNWIDS", "PROGRESSMSG 5", "MARKUP_LAYER_ACTIVE_ONLY",
                                         "PROGRESSMSG 50", "PROGRESSMSG 100", "PROGRESSMSG 100"}));
  EXPECT_EQ(REFSTACK.depth, 0);
}

// The segments of a walk, each tagged with the index of the entity that drew
// it, and the texts drawn between them: "text@k" when a text was drawn after
// the first k segments.
std::vector<std::string> text_marks;
void mark_text(TextRef text, int32_t n, double x, double y, double width, double height) {
  record_stroke_text_call(text, n, x, y, width, height);
  const std::string mark = "text@" + std::to_string(fake_device_world().dxf_lines.size());
  if (text_marks.empty() || text_marks.back() != mark) text_marks.push_back(mark);
}

// In draw order each kind is drawn where the list puts it: lines, circles and
// curves by their walkers, texts by the text drawer (a plane without a
// boundary in between draws nothing); viewports (block references clipped by
// a curve) by the reference drawer before the list at the top level only, and
// not where the list has them.
TEST_F(Redraw, DrawOrderDrawsEveryKindWhereTheListPutsIt) {
  int32_t circle_kind = kCircle, plane_kind = kPlane, symbol_kind = kSymbol, curve_kind = kCurve;
  int32_t c = circle(40, 30, 3);
  STO_DRAW_ORDER(circle_kind, c);
  int32_t p = build::plane();
  STO_DRAW_ORDER(plane_kind, p);
  int32_t viewport = build::symbol(kCodeInsert, "VIEW");
  GSTSTR(viewport);
  XJTEXT.rec.word(symbol_word::kClipCurve) = 40000001;
  PSTSTR(viewport);
  STO_DRAW_ORDER(symbol_kind, viewport);
  int32_t text = build::symbol(1, "T");
  STO_DRAW_ORDER(symbol_kind, text);
  test_line(test_point(0, 0), test_point(0, 10));  // the line enters the list itself
  int32_t curve = test_curve({test_point(50, 5), test_point(55, 5), test_point(55, 9)});
  GSTCUR(curve);
  XJCURV.rec.word(curve_word::kPen) = 1 << 16;
  XJCURV.rec.word(curve_word::kLayer) = 1;
  XJCURV.rec.word(curve_word::kType) = 6;  // a polyline
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  PSTCUR(curve);
  STO_DRAW_ORDER(curve_kind, curve);
  ASSERT_EQ(XJCONT.highest[kDrawOrder - 1], 6);
  DRWORDER.explicit_order = 1;
  text_draw_observer = mark_text;
  text_marks.clear();
  trace();
  // The reference drawer takes the layer word of the reference it draws.
  constexpr int32_t kNoReference = -77;
  XJLAY0.ref_attribute_word = kNoReference;
  std::vector<Segment> drawn = walk();
  text_draw_observer = record_stroke_text_call;
  EXPECT_NE(XJLAY0.ref_attribute_word, kNoReference) << "the viewport was drawn";
  // The circle's 25 chords, then the line, then the curve's two segments;
  // the text between the circle and the line.
  ASSERT_EQ(drawn.size(), 25u + 1u + 2u);
  for (size_t i = 0; i < 25; ++i) EXPECT_NEAR(std::hypot(drawn[i].x2 - 40, drawn[i].y2 - 30), 3.0, 1e-9) << i;
  EXPECT_EQ(drawn[25].x1, 0.0);
  EXPECT_EQ(drawn[25].y2, 10.0);
  EXPECT_EQ(drawn[26].x1, 50.0);
  EXPECT_EQ(drawn[27].y2, 9.0);
  EXPECT_EQ(text_marks, (std::vector<std::string>{"text@25"}));

  // A nested walk (a reference drawn in draw order) draws no viewports first
  // and still leaves them out of the list.
  REFSTACK.depth = 1;
  text_marks.clear();
  XJLAY0.ref_attribute_word = kNoReference;
  walk();
  EXPECT_EQ(XJLAY0.ref_attribute_word, kNoReference) << "no viewport drawn";
  REFSTACK.depth = 0;
  DRWORDER.explicit_order = 0;
}

// A viewport clip in force through the walk: inside a reference (a nested
// walk) the clip flags stay cleared, so each line is tested against the
// window and cut at its edge, and the clip stays in force for the rest of the
// reference; a walk at the top level ends any clip left behind and takes the
// flags from the window again.
TEST_F(Redraw, AViewportClipKeepsANestedWalkClippingAndEndsAtTheTopLevel) {
  test_line(test_point(-40, 20), test_point(30, 20));
  test_line(test_point(100, 100), test_point(120, 100));  // wholly outside the view
  REFDRAW.in_ref_flag = 1;
  viewport_clip_depth() = 1;
  int32_t mode = 0;
  XJWAL(mode);
  EXPECT_EQ(viewport_clip_depth(), 1) << "the reference's clip stays";
  EXPECT_EQ(inside_window_flag() + entity_inside_flag() + entity_inside_saved() + no_clipping_flag(), 0);
  int32_t inked = 0;
  for (int32_t x = 0; x < 64; ++x) inked += at(x, 20) != white() ? 1 : 0;
  EXPECT_EQ(inked, 31) << "cut at the view's left edge, drawn to x = 30";
  REFDRAW.in_ref_flag = 0;

  viewport_clip_depth() = 2;
  XJWAL(mode);
  EXPECT_EQ(viewport_clip_depth(), 0);
  EXPECT_EQ(inside_window_flag(), 1) << "the drawing lies inside the window";
  EXPECT_EQ(entity_inside_saved(), 1);
  entity_inside_flag() = entity_inside_saved() = inside_window_flag() = no_clipping_flag() = 0;
}

TEST_F(Redraw, ClipFlagsFollowTheirArgumentsUnlessAViewportClipsOrARangeIsFixed) {
  int32_t a = 1, b = 1, c = 0;
  CLPSTX(a, b, c);
  EXPECT_EQ(entity_inside_flag(), 1);
  EXPECT_EQ(entity_inside_saved(), 1);
  EXPECT_EQ(no_clipping_flag(), 1);
  EXPECT_EQ(inside_window_flag(), 0);
  out_of_limit_flag() = 1;
  CLPSTX(a, b, c);
  EXPECT_EQ(no_clipping_flag(), 0) << "an overflow forces clipping";
  out_of_limit_flag() = 0;
  XJNOCH.range_fixed = 1;
  a = b = c = 0;
  CLPSTX(a, b, c);
  EXPECT_EQ(inside_window_flag(), 1);
  XJNOCH.range_fixed = 0;
  viewport_clip_depth() = 1;
  a = b = c = 1;
  CLPSTX(a, b, c);
  EXPECT_EQ(inside_window_flag() + entity_inside_flag() + entity_inside_saved() + no_clipping_flag(), 0);
  viewport_clip_depth() = 0;
  entity_inside_flag() = entity_inside_saved() = 0;
}

TEST_F(Redraw, TheEntitiesOfABlockReferenceAreWalkedFromBehindTheLastNumbers) {
  lines(5);
  XJLAST.highest[kLine - 1] = 3;
  const int32_t depth = int_stacks.idx_ipush;
  EXPECT_EQ(draws([] { XJWA1(); }).size(), 2u);
  EXPECT_EQ(XJCONT.block_start[kLine - 1], 1);
  EXPECT_EQ(int_stacks.idx_ipush, depth);
}

TEST_F(Redraw, AWalkEmptiesTheKeyQueueAndKeepsOnlyTheNewestClick) {
  lines(1);
  push_key('a');
  push_key('b');
  queue_event(1);
  queue_event(0);
  queue_event(1);
  queue_event(0);
  walk();
  EXPECT_EQ(key_waiting(), 0) << "keys typed before the redraw are dropped";
  // The newest click stays whole: its press and its release.
  EXPECT_EQ(next_event(), 1);
  EXPECT_EQ(next_event(), 0);
  EXPECT_EQ(next_event(), -1);
}

TEST_F(Redraw, AWalkDrawsThePositionMarkerAgainOverThePicture) {
  lines(1);
  position_marker = PositionMarker{};
  position_marker.enabled = 1;
  position_marker.world_x = 5;
  position_marker.world_y = 5;
  walk();
  EXPECT_EQ(position_marker.drawn, 1);
  position_marker.enabled = 0;
  position_marker.drawn = 0;
  walk();
  EXPECT_EQ(position_marker.drawn, 0) << "no marker while the position link is off";
  position_marker = PositionMarker{};
}

TEST_F(Redraw, ARedrawDuringADragCaptureDrawsCurvesAtTheNormalCoarseness) {
  circle(30, 30, 20);
  fake_text_services().scale_unit = 0.01;  // a fine view, where the factor shows
  const size_t normal = walk().size();
  fake_locate_world().coarseness = 4.0;
  const size_t coarse = walk().size();
  ASSERT_LT(coarse, normal) << "a coarser factor gives fewer chords";
  drag_capture().saved_factor = 1.0;  // a capture kept the normal factor
  EXPECT_EQ(walk().size(), normal);
  EXPECT_EQ(fake_locate_world().coarseness, 4.0) << "the capture's factor is back in force";
  fake_text_services() = FakeTextServices{};
  fake_locate_world() = FakeLocateWorld{};
  drag_capture() = DragCapture{};
}

TEST_F(Redraw, AWalkMarksTheDragPreviewReplayStale) {
  lines(1);
  drag_capture().replay_target = 1;
  walk();
  EXPECT_EQ(drag_capture().replay_target, -99);
}

}  // namespace
