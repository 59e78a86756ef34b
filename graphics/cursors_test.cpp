/*
 * Checks the cross-hair on the pixels of the front image and the oblique cursor on its computed
 * segments. The Crosshair tests move the pointer through view_mouse_move() and compare drawn bits
 * and image copies, while the ObliqueCursor tests need no device and call cursor_shape_segments()
 * directly. Both work on global state, so the fixture resets it around each test and the plain
 * tests put back the identity matrix and style 3 themselves.
 */
#include "graphics/cursors.h"

#include <cmath>

#include "graphics/input_events.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/testing/device_fixture.h"
#include "graphics/view_window.h"

namespace {

class Crosshair : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    scribble();
    // Drawn bits left by an earlier test would make the next draw "erase" elements that this image
    // does not contain, and so leave marks on it.
    crosshair_state = CrosshairState{};
    oblique_cursor = ObliqueCursor{};
    view_input = ViewInput{};
  }
  void TearDown() override {
    crosshair_state = CrosshairState{};
    view_input = ViewInput{};
    DeviceTest::TearDown();
  }
  static void point_at(int32_t x, int32_t y) { view_mouse_move(x, y); }
  static QImage front() { return graphics_device.front.copy(); }
  // Counts unequal pixels; b must be at least as large as a.
  static int32_t differing(const QImage& a, const QImage& b) {
    int32_t n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
};

TEST_F(Crosshair, EveryElementDrawnThenErasedLeavesTheImageByteIdentical) {
  // The two backgrounds exercise both raster operations of select_xor_pen(): inversion on white
  // and XOR on black.
  for (bool white : {true, false}) {
    open(white);
    scribble();
    crosshair_state = CrosshairState{};
    const QImage before = front();
    // The three kind bits and shape 2 ask for every element at once: kind 1 gives drawn bit 4,
    // kind 2 gives 8, kind 4 gives 32, and the shape gives 16.
    int32_t fx = 5, fy = 6, ax = 50, ay = 40, kind = 1 | 2 | 4, shape = 2;
    set_rubber_anchor(ax, ay);
    set_crosshair_pos(fx, fy);
    set_cursor_shape(shape);
    set_cursor_kind(kind);
    point_at(30, 20);
    EXPECT_EQ(crosshair_drawn_bits(), 4 | 8 | 16 | 32);
    EXPECT_GT(differing(before, front()), 60);
    point_at(31, 25);  // moved: erased there, drawn here
    point_at(12, 33);
    EXPECT_EQ(crosshair_drawn_bits(), 4 | 8 | 16 | 32);
    hide_cursor();
    EXPECT_EQ(crosshair_drawn_bits(), 0);
    EXPECT_EQ(crosshair_state.visible, 0);
    EXPECT_TRUE(front() == before) << (white ? "white" : "black");
    // Erasing a visible cross-hair ends in set_arrow_cursor(0), which blanks the window cursor.
    EXPECT_EQ(current_cursor(), ViewCursor::Blank);
  }
}

TEST_F(Crosshair, APointerOutsideTheViewOnlyErases) {
  const QImage before = front();
  int32_t kind = 1;
  set_cursor_kind(kind);
  point_at(20, 20);
  EXPECT_EQ(crosshair_drawn_bits(), 4);
  view_pointer_inside(0);
  EXPECT_EQ(crosshair_drawn_bits(), 0);
  // The cross-hair is still marked visible, so this does reach draw_crosshair(), which must not
  // draw while the pointer is outside.
  redraw_crosshair();
  EXPECT_EQ(crosshair_drawn_bits(), 0);
  EXPECT_TRUE(front() == before);
  EXPECT_EQ(crosshair_state.visible, 1);  // still wanted: back when the pointer returns
  point_at(21, 21);
  EXPECT_EQ(crosshair_drawn_bits(), 4);
}

TEST_F(Crosshair, SwitchingBetweenTheTwoRubberLinesKeepsWhatIsDrawn) {
  int32_t kind = 1;
  set_cursor_kind(kind);
  point_at(20, 20);
  kind = 4;
  set_cursor_kind(kind);
  // Bit 4 is still the line to the fixed point: setting the kind draws nothing by itself, so the
  // anchor line's bit 32 is not there yet.
  EXPECT_EQ(crosshair_drawn_bits(), 4);
  kind = 2;
  set_cursor_kind(kind);
  EXPECT_EQ(crosshair_drawn_bits(), 0);
}

// The segments of the oblique cursor at (100, 100) with half size 15.
struct Segments {
  int32_t s[3][4] = {};
  int32_t n = 0;
};
// Leaves its matrix and style in the global oblique_cursor, so callers have to restore them. The
// const_cast is sound because set_cursor_matrix() only reads the values.
Segments segments_for(const double m[16], int32_t style) {
  int32_t one = 1;
  set_cursor_matrix(const_cast<double*>(m), one);
  set_cursor_style(style);
  Segments out;
  cursor_shape_segments(100, 100, 15, 15, out.s, out.n);
  return out;
}

TEST(ObliqueCursor, AnUprightCrossInPlanAndForNearParallelAxes) {
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Segments plan = segments_for(identity, 3);
  ASSERT_EQ(plan.n, 2);
  // The order of the ends tells the paths apart: projected axes start at the positive end, 115,
  // whereas the plain cross starts at 85.
  EXPECT_EQ((std::vector<int32_t>(plan.s[0], plan.s[0] + 4)), (std::vector<int32_t>{115, 100, 85, 100}));
  EXPECT_EQ((std::vector<int32_t>(plan.s[1], plan.s[1] + 4)), (std::vector<int32_t>{100, 115, 100, 85}));
  // The y axis turned to within 4 degrees of the x axis: the plain cross.
  const double a = 4.0 * M_PI / 180.0;
  const double near[16] = {1, 0, 0, 0, std::cos(a), std::sin(a), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Read column by column: column 1 holds the y axis's image.
  double columns[16];
  // Transposed to suit set_cursor_matrix(), so that oblique_cursor.matrix ends up equal to near.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[4 * c + r] = near[4 * r + c];
  Segments parallel = segments_for(columns, 3);
  ASSERT_EQ(parallel.n, 2);
  EXPECT_EQ((std::vector<int32_t>(parallel.s[0], parallel.s[0] + 4)), (std::vector<int32_t>{85, 100, 115, 100}));
  int32_t zero = 0;
  set_cursor_matrix(columns, zero);
  // This element held cos(4 degrees), about 0.998, before flag 0 brought back the identity.
  EXPECT_EQ(oblique_cursor.matrix[1][0], 0.0);
  int32_t style = 3;
  set_cursor_style(style);
}

TEST(ObliqueCursor, AnAxonometricViewShowsTheAxesObliqueAndZWithBit4) {
  // An isometric-like view: x to the lower right, y to the upper right, z up.
  const double rows[4][4] = {{0.7, -0.4, 0.5, 0}, {0.7, 0.4, -0.5, 0}, {0, 0.8, 0.6, 0}, {0, 0, 0, 1}};
  double columns[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[4 * c + r] = rows[r][c];
  Segments two = segments_for(columns, 3);
  ASSERT_EQ(two.n, 2);
  // The x arm runs from (113, 92) to (86, 107) and the y arm from (113, 107) to (86, 92).
  EXPECT_NE(two.s[0][1], two.s[0][3]);  // the x arm is not horizontal
  EXPECT_NE(two.s[1][0], two.s[1][2]);  // the y arm is not vertical
  Segments three = segments_for(columns, 7);
  ASSERT_EQ(three.n, 3);
  EXPECT_EQ(three.s[2][0], 100);  // z projects straight up
  // The arm has the full 15 pixels although z is foreshortened to 0.8 in this view, because
  // directions are scaled to unit length on screen.
  EXPECT_EQ(three.s[2][1], 115);
  int32_t zero = 0, style = 3;
  set_cursor_matrix(columns, zero);
  set_cursor_style(style);
}

}  // namespace
