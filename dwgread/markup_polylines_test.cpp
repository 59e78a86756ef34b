// The mark-up polylines in the shared vertex buffer: their start (pens and
// widths), the echo of each new segment on the screen, arrow heads, the
// block base and a buffer that keeps growing.
#include <gtest/gtest.h>

#include <cmath>

#include "database/fakes/layer_services_fakes.h"
#include "dwgread/entity_readers.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/staged_polyline.h"
#include "graphics/testing/kernel_fixture.h"

namespace {

class MarkupPolylines : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    reader_fakes = ReaderFakes{};
    layer_services_fake.markup_layer = 2;
  }
  void TearDown() override {
    set_markup_drawing(0);
    vertex_buffer_free();
    int32_t mode = 0;
    double value = 0;
    set_qa_leader_mode(mode, value);
    KernelTest::TearDown();
  }
  static void start(double x, double y, int32_t text = 0, int32_t dimension = 0) {
    int32_t closed = 0;
    markup_poly_start(x, y, text, closed, dimension);
  }
  static void add(double x, double y) { markup_poly_add_point(x, y); }
  static std::vector<double> xy() {
    std::vector<double> out;
    for (int32_t i = 0; i < vertex_buffer_count(); ++i)
      out.insert(out.end(), {vertex_buffer_data()[i].x, vertex_buffer_data()[i].y});
    return out;
  }
};

void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST_F(MarkupPolylines, ArrowWingsAtThirtyDegrees) {
  // A 64-unit last segment: width 1 gives wings of 10 (the segment's
  // sixth-and-a-bit), width 2 wings of 12.8 (6.4 x the width wins).
  for (const auto& [width, wing] : {std::pair{1.0, 10.0}, std::pair{2.0, 12.8}}) {
    start(0, 0);
    add(64, 0);
    polyline_state.constant_width = width;
    markup_leader_arrow();
    const double c = 64 - wing * std::cos(M_PI / 6), s = wing * std::sin(M_PI / 6);
    expect_near(xy(), {0, 0, 64, 0, c, s, 64, 0, c, -s});
  }
}

TEST_F(MarkupPolylines, StartPensAndWidths) {
  start(1, 1);
  EXPECT_EQ(polyline_state.constant_width_mark, 1);
  EXPECT_EQ(polyline_state.plain_width_mark, 1);
  EXPECT_NEAR(polyline_state.constant_width, 2.0, 1e-12);  // two pixels of one unit
  // A text border: 0.06 x the text height, the text pen.
  reader_fakes.markup_text_height = 5.0;
  start(1, 1, 1);
  EXPECT_NEAR(polyline_state.constant_width, 0.3, 1e-12);
  EXPECT_EQ(reader_fakes.log.back(), "select_markup_text_pen");
  start(1, 1, 1, 1);
  EXPECT_EQ(reader_fakes.log.back(), "select_dim_text_pen");
  // A QA leader: its value / 25, the QA pen.
  int32_t mode = 1;
  double value = 50.0;
  set_qa_leader_mode(mode, value);
  start(1, 1);
  EXPECT_NEAR(polyline_state.constant_width, 2.0, 1e-12);
  EXPECT_EQ(reader_fakes.log.back(), "select_qa_pen");
  EXPECT_EQ(xy(), (std::vector<double>{1, 1}));
}

TEST_F(MarkupPolylines, EachSegmentIsEchoedOnTheScreen) {
  start(4, 20);
  EXPECT_EQ(at(20, 20), white());
  add(40, 20);
  EXPECT_NE(at(20, 20), white());
  EXPECT_EQ(at(20, 30), white());
  add(40, 40);
  EXPECT_NE(at(40, 30), white());
}

TEST_F(MarkupPolylines, BlockBaseAndRelativePoints) {
  // A box of 5 points is shifted to its base.
  start(10, 20);
  for (const auto& [x, y] : {std::pair{30.0, 20.0}, {30.0, 40.0}, {10.0, 40.0}, {10.0, 20.0}}) add(x, y);
  double bx, by, bz;
  int32_t count = 0, relative = 0;
  dxfin_get_markup_block(bx, by, bz, count, relative);
  EXPECT_EQ((std::vector<double>{bx, by, bz}), (std::vector<double>{10, 20, 0}));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(xy(), (std::vector<double>{0, 0, 20, 0, 20, 20, 0, 20, 0, 0}));
  // A line of 2 points only when relative is asked for.
  start(10, 20);
  add(30, 25);
  dxfin_get_markup_block(bx, by, bz, count, relative);
  EXPECT_EQ(xy(), (std::vector<double>{10, 20, 30, 25}));
  relative = 1;
  dxfin_get_markup_block(bx, by, bz, count, relative);
  EXPECT_EQ(xy(), (std::vector<double>{0, 0, 20, 5}));
}

TEST_F(MarkupPolylines, MarkupPiecesAreBuiltFilled) {
  start(0, 0);
  add(10, 0);
  add(10, 10);
  std::vector<int32_t> kinds;
  int32_t kind = 0, more = 1;
  for (dxfin_next_polyline_piece(kind, more); more != 0; dxfin_next_polyline_piece(kind, more)) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{kPieceFilledSegment, kPieceFilledSegment}));
  // The last face: the second segment, 2 units wide, mitred at (9, 1) and
  // (11, -1).
  EXPECT_EQ(staged.face_count, 4);
  EXPECT_NEAR(staged.face[0].x, 9, 1e-9);
  EXPECT_NEAR(staged.face[0].y, 1, 1e-9);
  EXPECT_NEAR(staged.face[1].x, 11, 1e-9);
  EXPECT_NEAR(staged.face[1].y, -1, 1e-9);
}

TEST_F(MarkupPolylines, LongLeaderKeepsGrowingTheBuffer) {
  start(0, 0);
  for (int32_t i = 1; i < 3000; ++i) add(i % 60, i % 40);
  ASSERT_EQ(vertex_buffer_count(), 3000);
  EXPECT_GE(vertex_buffer_capacity(), 3000);
  for (int32_t i = 0; i < 3000; ++i) {
    ASSERT_EQ(vertex_buffer_data()[i].x, i % 60);
    ASSERT_EQ(vertex_buffer_data()[i].y, i % 40);
  }
}

}  // namespace
