#include "database/counters.h"
#include "database/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/testing/block_list_capture.h"
#include "graphics/testing/kernel_fixture.h"

namespace {

class PenMoves : public KernelTest {
 protected:
  static void move(double x, double y) { MOVEA(x, y); }
  static void draw(double x, double y) { DRAWA(x, y); }
  static int32_t red_in_row(int32_t y) {
    int32_t n = 0;
    for (int32_t x = 0; x < 64; ++x) n += at(x, y) == 0xff0000u;
    return n;
  }
};

TEST_F(PenMoves, ClippedDrawLightsOnlyTheVisiblePartAndLeavesThePixelPen) {
  move(-1.0e9, 10.0);
  draw(30.0, 10.0);
  EXPECT_EQ(red_in_row(10), 31);
  EXPECT_EQ(at(30, 10), 0xff0000u);
  EXPECT_EQ(at(31, 10), white());
  EXPECT_DOUBLE_EQ(XJGSCA.XPEN, 30.0);
  // The clipped path does not work out the pixel end; the next draw starts
  // from the world pen again.
  draw(30.0, 20.0);
  EXPECT_EQ(at(30, 15), 0xff0000u);
  draw(1.0e12, 20.0);  // far away: cut at the window, nothing wraps
  EXPECT_EQ(red_in_row(20), 34);
}

TEST_F(PenMoves, UnclippedWhenTheRedrawFoundNothingToClip) {
  no_clipping_flag() = 1;
  move(2.0, 5.0);
  draw(12.0, 5.0);
  EXPECT_EQ(XJGSCA.IXPEN, 12);
  EXPECT_EQ(XJGSCA.IYPEN, 5);
  EXPECT_EQ(red_in_row(5), 11);
  // Without a clip window the same draw is clipped.
  XJCLPX.ICLDEF = 0;
  move(2.0, 7.0);
  draw(12.0, 7.0);
  EXPECT_EQ(XJGSCA.IXPEN, 2);
  EXPECT_EQ(red_in_row(7), 11);
  // A nested viewport clip also forces clipping.
  XJCLPX.ICLDEF = 1;
  viewport_clip_depth() = 1;
  move(2.0, 9.0);
  draw(12.0, 9.0);
  EXPECT_EQ(XJGSCA.IXPEN, 2);
  viewport_clip_depth() = 0;
}

TEST_F(PenMoves, TheBackgroundBitmapIsDrawnUnclipped) {
  select(10);
  EXPECT_EQ(XJCMG.IVPCUR, 10);
  move(2.0, 5.0);
  draw(12.0, 5.0);
  EXPECT_EQ(XJGSCA.IXPEN, 12);
  select(1);
}

TEST_F(PenMoves, TheWriterTakesTheSegmentsInsteadOfTheView) {
  fake_device_world().dxf_writer = 1;
  move(1.0, 2.0);
  draw(3.0, 4.0);
  draw(5.0, 6.0);
  fake_device_world().dxf_writer = 0;
  ASSERT_EQ(fake_device_world().dxf_lines.size(), 2u);
  EXPECT_EQ(fake_device_world().dxf_lines[0], (std::array<double, 6>{1, 2, 0, 3, 4, 0}));
  EXPECT_EQ(fake_device_world().dxf_lines[1], (std::array<double, 6>{3, 4, 0, 5, 6, 0}));
  for (int32_t y = 0; y < 48; ++y) EXPECT_EQ(red_in_row(y), 0) << y;
}

TEST_F(PenMoves, ViewportClipDrawsThroughThePolylineOrCollects) {
  viewport_clip_flag() = 1;
  viewport_collecting() = 1;
  viewport_points.count = 0;
  move(1.0, 1.0);
  draw(4.0, 5.0);
  EXPECT_EQ(viewport_points.count, 1);
  EXPECT_DOUBLE_EQ(viewport_points.x[0], 4.0);
  EXPECT_EQ(XJGSCA.IXPEN, 4);
  EXPECT_DOUBLE_EQ(XJGSCA.XPEN, 1.0);  // the world pen stays
  viewport_collecting() = 0;
  viewport_clip_flag() = 0;
}

TEST_F(PenMoves, TheViewportPointListStopsAtItsCapacity) {
  viewport_points.count = kViewportPointCapacity - 1;
  double x = 7.0, y = 8.0;
  STORE_VP_POINT(x, y);
  STORE_VP_POINT(x, y);
  STORE_VP_POINT(x, y);
  EXPECT_GE(viewport_points.count, kViewportPointCapacity);
  EXPECT_DOUBLE_EQ(viewport_points.x[kViewportPointCapacity - 1], 7.0);
  viewport_points.count = 0;
}

TEST_F(PenMoves, TargetSelectionAndRotation) {
  XJGROT.ROTANG = 0.5;
  select(12);
  EXPECT_EQ(XJGROT.IROT, 0);
  select(1);
  EXPECT_EQ(XJGROT.IROT, 1);
  select(12);
  select(12);  // the same target again: rotation turns back on before the test
  EXPECT_EQ(XJGROT.IROT, 1);
  XJGROT = XjGrotBlock{};
  select(1);
  EXPECT_EQ(IGETVP(), 1);
  EXPECT_EQ(XJVPMD.IVPLST, 1);
}

TEST_F(PenMoves, RasterModeRestoresOnceThenKeeps) {
  int32_t complement = 2, back = -99, normal = 0;
  LINMOD(normal);
  LINMOD(complement);
  EXPECT_EQ(MODLIN(), 2);
  LINMOD(back);
  EXPECT_EQ(MODLIN(), 0);
  LINMOD(back);
  EXPECT_EQ(MODLIN(), 0);
  EXPECT_EQ(graphics_device.pen_mode, 0);
  XJFCIR.IFASKD = 40;  // feedback shown: the mode is left alone
  LINMOD(complement);
  EXPECT_EQ(MODLIN(), 0);
  XJFCIR.IFASKD = 0;
}

TEST_F(PenMoves, MapAllCopiesTheBackgroundOntoTheView) {
  int32_t flags = 2, exists = 0;
  save_background(flags, exists);  // the bitmap holds the white view
  select(10);
  colour(1);
  move(3.0, 3.0);
  draw(20.0, 3.0);
  select(1);
  EXPECT_EQ(at(10, 3), white());
  int32_t copy = 1;
  MAPALL(copy);
  EXPECT_EQ(at(10, 3), 0xff0000u);
  EXPECT_EQ(at(10, 20), white());
}

TEST_F(PenMoves, ARecordedBlockListTakesEveryMoveDrawAndStyle) {
  {
    ScopedBlockListRecording list;
    move(1.0, 2.0);
    draw(3.0, 4.0);
    double x = 5.0, y = 6.0, z = 7.0;
    MOVEA3(x, y, z);  // recorded once, unprojected, not again by the inner move
    int32_t dashed = 3;
    LINSTY(dashed);
    int32_t state = 99;  // the start of a block's drawing state is not recorded
    PXFIL2(state, x, y, z);
    EXPECT_EQ(list.opcodes(), (std::vector<int32_t>{101, 102, 101, 306}));
    const auto records = list.records();
    EXPECT_EQ(records[1], (std::array<double, 4>{102, 3, 4, 0}));
    EXPECT_EQ(records[2], (std::array<double, 4>{101, 5, 6, 7}));
    EXPECT_EQ(records[3], (std::array<double, 4>{306, 3, 0, 0}));
    EXPECT_EQ(block_list_recording(), 1);  // put back after the 3-D move
    EXPECT_EQ(at(3, 4), 0xff0000u);  // drawn as well as recorded
  }
  // Without a list nothing is kept.
  int32_t draw_op = 102;
  double x = 1.0, y = 1.0, z = 0.0;
  PXFIL2(draw_op, x, y, z);
  EXPECT_EQ(block_list_recorder.count, 0);
}

TEST_F(PenMoves, TheBackgroundBitmapResetsLineStateOnlyWhenSelected) {
  select(10);
  int32_t complement = 2;
  LINMOD(complement);
  select(10);  // already selected: the mode stays
  EXPECT_EQ(MODLIN(), 2);
  select(1);
  select(10);
  EXPECT_EQ(MODLIN(), 0);
  select(1);
}

}  // namespace
