/*
 * Tests of the drag preview from capture to replay. A test opens a capture around a base point
 * with start(), feeds it points through PXFIL1 or the pen moves, and where it replays them calls
 * PCFLUSH first and then draws at a cursor position. The shared DragCapture record carries the
 * stored values and the pixel list between these steps. Replay uses complement mode, so a test
 * repeats the call at the same cursor to erase what it drew.
 */
#include "graphics/drag_capture.h"

#include <vector>

#include "graphics/testing/block_list_capture.h"
#include "graphics/testing/locate_fixture.h"

namespace {

class DragPreview : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    scribble();
  }
  // Starts a capture around the base point.
  static void start(double bx, double by) {
    int32_t on = 1;
    double z = 0.0;
    SETMAP(on, bx, by, z);
  }
  static void stop() {
    int32_t off = 0;
    double none = -1.0e19;
    SETMAP(off, none, none, none);
  }
  // The code comes by value so that tests can pass literals; PXFIL1 itself needs variables to
  // refer to.
  static void point(int32_t code, double x, double y) {
    double z = 0.0;
    PXFIL1(code, x, y, z);
  }
  static std::vector<int32_t> pixel_list() { return drag_capture().pixels; }
  // A deep copy, so later drawing on the device does not change the saved image.
  static QImage front() { return graphics_device.front.copy(); }
};

TEST_F(DragPreview, APointEqualToTheLastIsNotStoredAgainUntilTheFilterIsReset) {
  start(0, 0);
  point(1, 3, 4);
  // The filter compares coordinates and not the code, so this draw to the point of the move adds
  // nothing.
  point(2, 3, 4);
  EXPECT_EQ(drag_capture().count, 4);
  point(2, 5, 4);
  EXPECT_EQ(drag_capture().count, 8);
  PCFLUSH();
  EXPECT_EQ(drag_capture().on, 0);
  // PCFLUSH replaced the last point by -99999 in each coordinate, so (5, 4) counts as new and 8
  // values become 12.
  point(1, 5, 4);
  EXPECT_EQ(drag_capture().count, 12) << "after the flush the same point is stored";
  const std::vector<float> first = {1, 3, 4, 0, 2, 5, 4, 0};
  EXPECT_EQ(std::vector<float>(drag_capture().values.begin(), drag_capture().values.begin() + 8), first);
  stop();
  point(1, 9, 9);
  EXPECT_EQ(drag_capture().count, -99) << "nothing is stored while capture is off";
}

TEST_F(DragPreview, TheCaptureHoldsAtMost219000Values) {
  start(0, 0);
  // 60000 records of 4 values would need 240000; the buffer is full after 54750 records and the
  // rest is dropped.
  for (int32_t i = 0; i < 60000; ++i) point(i == 0 ? 1 : 2, i, i % 7);
  EXPECT_EQ(drag_capture().count, kDragCaptureCapacity);
  stop();
}

TEST_F(DragPreview, TheFirstRecordIsAMoveAndARetracedSegmentBecomesAMove) {
  start(10, 10);
  point(2, 10, 10);  // a draw first: replayed as a move
  point(2, 20, 10);
  point(1, 10, 10);
  point(2, 20, 10);  // retraces the first segment: a move, replacing the move before it
  point(2, 20, 20);
  PCFLUSH();
  int32_t x = 10, y = 10;
  RAMDRW_MOV(x, y);
  EXPECT_EQ(pixel_list(), (std::vector<int32_t>{1, 10, 10, 2, 20, 10, 1, 20, 10, 2, 20, 20}));
  RAMDRW_MOV(x, y);
  stop();
}

TEST_F(DragPreview, TheMovedPreviewFollowsTheCursorAndDrawnTwiceRestoresTheImage) {
  start(10, 10);
  point(1, 10, 10);
  point(2, 30, 10);
  PCFLUSH();
  const QImage before = front();
  int32_t x = 20, y = 25;  // shifted by (10, 15)
  RAMDRW(x, y);
  EXPECT_NE(at(20, 25), before.pixel(to_device_x(20), to_device_y(25)) & 0xffffff);
  EXPECT_NE(at(39, 25), before.pixel(to_device_x(39), to_device_y(25)) & 0xffffff);
  EXPECT_EQ(at(30, 10), before.pixel(to_device_x(30), to_device_y(10)) & 0xffffff) << "not at the capture";
  RAMDRW(x, y);
  EXPECT_TRUE(front() == before);
  stop();
}

TEST_F(DragPreview, TheRotatedPreviewAtTheBasePointTurnsByMinusTheViewRotation) {
  drag_capture().rotate = 1;
  fake_locate_world().view_rotation = 90.0;
  start(20, 20);
  point(1, 20, 20);
  point(2, 30, 20);
  PCFLUSH();
  int32_t x = 20, y = 20;
  // With the cursor on the base there is no direction to follow, so the angle is -90 degrees: the
  // offset (10, 0) becomes (0, -10) and the end lands on (20, 10).
  RAMDRW(x, y);
  EXPECT_EQ(pixel_list(), (std::vector<int32_t>{1, 20, 20, 2, 20, 10}));
  // Erase before the cursor moves: the next call with another angle rebuilds the pixel list, and
  // the old lines could no longer be drawn over.
  RAMDRW(x, y);
  x = 20;
  y = 30;  // the cursor straight above the base: a quarter turn left
  RAMDRW(x, y);
  EXPECT_EQ(pixel_list(), (std::vector<int32_t>{1, 20, 20, 2, 20, 30}));
  RAMDRW(x, y);
  stop();
}

TEST_F(DragPreview, ThePenMovesOnlyFeedTheCaptureWhileItIsInProgress) {
  const QImage before = front();
  start(0, 0);
  double x1 = 5, y1 = 5, z = 0, x2 = 40, y2 = 5;
  MOVEA3(x1, y1, z);
  DRAWA0(x2, y2, z);
  EXPECT_EQ(drag_capture().count, 8);
  EXPECT_TRUE(front() == before) << "nothing drawn while capturing";
  stop();
}

TEST_F(DragPreview, ALocateWithAPreviewLeavesTheImageAsItWas) {
  start(10, 10);
  point(1, 10, 10);
  point(2, 25, 18);
  point(2, 10, 30);
  PCFLUSH();
  const QImage before = front();
  bool drawn = false;
  point_now(20, 20);
  move(30, 22);
  // Looks at the image between the two moves, while the preview should be visible; the comparison
  // after VGTPOI then shows that it was erased.
  then([&] { drawn = !(front() == before); });
  move(40, 30);
  click(1);
  int32_t code = 0;
  double x = 0, y = 0, z = 0;
  VGTPOI(x, y, z, code);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(front() == before);
  EXPECT_EQ(overruns_, 0);
  stop();
}

TEST_F(DragPreview, OpcodeNinetyNineNeverReachesTheBlockDisplayList) {
  ScopedBlockListRecording recording;
  int32_t new_state = 99, move = 101;
  double x = 1, y = 2, z = 3;
  PXFIL2(new_state, x, y, z);
  PXFIL2(move, x, y, z);
  EXPECT_EQ(ScopedBlockListRecording::opcodes(), std::vector<int32_t>{101});
}

}  // namespace
