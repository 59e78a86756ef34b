/*
 * Runs the shaded pass end to end through XJSHAD on a small view and judges it by status,
 * messages, pixels and the state left behind. Faces are placed by view pixel, so a check can
 * sample the very spot where a face should or should not appear. The face file in the work folder
 * and the counts in shade_state carry over from one render to the next, and several tests turn on
 * whether that file is collected, replayed or thrown away. Others end the pass early and check
 * what it leaves on the screen and in the palette.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "display/upcalls.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/view_helpers.h"
#include "views/fakes/print_fakes.h"
#include "views/shade_faces.h"
#include "views/shaded_render.h"
#include "views/testing/shade_fixture.h"
#include "views/zbuffer_state.h"

namespace {

// SetUp and TearDown can run more than once in a test, because restart() calls both, so each has
// to work on a fixture that has already been used.
class ShadedRenderTest : public ShadeTest {
 protected:
  void SetUp() override {
    ShadeTest::SetUp();
    views_print_fake = ViewsPrintFake{};
    g_print_running = 0;
    // The start-up's pen colours, which the shade bands ramp.
    for (int32_t pen = 1; pen <= 300; ++pen) XJCOLR.pen[pen - 1] = pen_colour_rgb(pen);
  }
  void TearDown() override {
    g_print_running = 0;
    // The print test points output_dc at a DeviceContext local to its body, which is gone by now,
    // so the pointer is put back before the base teardown.
    graphics_device.output_dc = &graphics_device.screen;
    ShadeTest::TearDown();
  }

  // The drawing point under view pixel (px, py) at height z.
  static int32_t pt_at(int32_t px, int32_t py, double z) {
    // The inverse mapping uses the view as it stands, so points must be built before anything
    // changes that mapping.
    double x = 0, y = 0;
    ZCNIXY(px, py, x, y);
    return test_point(x, y, z);
  }
  // A plane over the pixel box at height z in the pen; counter-clockwise
  // (seen from above) unless reversed.
  static int32_t box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double z, int32_t pen, bool reversed = false) {
    std::vector<int32_t> words = {pt_at(x1, y1, z), pt_at(x2, y1, z), pt_at(x2, y2, z), pt_at(x1, y2, z)};
    // Swapping the second and fourth corners turns the order 0, 1, 2, 3 into 0, 3, 2, 1: the same
    // outline walked the other way, which shows its back to the viewer.
    if (reversed) std::swap(words[1], words[3]);
    return build::plane_over(words, pen << 16, 1);
  }
  // Mode 3 leaves the face file's out-of-date mark alone, so an existing file is replayed; mode 4
  // calls MODLCH first.
  static int32_t render(int32_t mode = 3) {
    int32_t status = -99;
    XJSHAD(mode, status);
    return status;
  }
  static int32_t brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }
};

// With no faces and no colours the pass returns after the count message but before
// setup_shade_palette, so there is no palette to restore.
TEST_F(ShadedRenderTest, EmptyDrawingShowsNoPolygonsAndLeavesThePalette) {
  uint8_t before[3], after[3];
  get_pen_rgb(80, before);
  EXPECT_EQ(render(), -1);
  EXPECT_NE(message().find("Number of Polygons:-        0"), std::string::npos) << message();
  get_pen_rgb(80, after);
  EXPECT_EQ(std::vector<uint8_t>(before, before + 3), std::vector<uint8_t>(after, after + 3));
  EXPECT_TRUE(graphics_device.saved_pens.empty());
  EXPECT_EQ(shade_state.shading, 0);
  EXPECT_EQ(shade_state.collecting, 0);
}

TEST_F(ShadedRenderTest, NearerFaceHidesTheFartherWhicheverWasCollectedFirst) {
  for (bool near_first : {true, false}) {
    // In the plan view a higher plane is nearer the eye.
    if (near_first) {
      box(20, 20, 100, 70, 10.0, 1);
      box(60, 40, 160, 90, 0.0, 3);
    } else {
      box(60, 40, 160, 90, 0.0, 3);
      box(20, 20, 100, 70, 10.0, 1);
    }
    scribble();
    EXPECT_EQ(render(), 0) << near_first;
    EXPECT_NE(message().find("Number of Polygons:-        2"), std::string::npos) << message();
    // One sample for each region: (30, 30) lies only in the near box, (140, 80) only in the far
    // one, (80, 55) in both and (180, 10) in neither.
    const QRgb near_only = at(30, 30), far_only = at(140, 80), overlap = at(80, 55), outside = at(180, 10);
    EXPECT_NE(near_only, far_only) << near_first;
    EXPECT_EQ(overlap, near_only) << near_first;
    uint8_t bg[3];
    get_pen_rgb(-1, bg);
    // qRgb sets the alpha byte to 255, so it is masked off before comparing.
    EXPECT_EQ(outside, qRgb(bg[2], bg[1], bg[0]) & 0xffffff) << near_first;
    EXPECT_TRUE(graphics_device.saved_pens.empty()) << "the palette is restored";
    restart();
    // The work folder outlives restart(), and the first round's face file with it. The mark must
    // follow restart(), since SetUp resets XJHID1.
    XJHID1.out_of_date = 1;  // a new drawing: collected again
  }
}

TEST_F(ShadedRenderTest, BackOfAFaceGetsPointSixOfTheMainLight) {
  box(20, 20, 80, 80, 0.0, 5);
  box(120, 20, 180, 80, 0.0, 5, true);
  EXPECT_EQ(render(), 0);
  EXPECT_GT(brightness(at(50, 50)), brightness(at(150, 50)));
  // The lights as the rasteriser got them: two of them, weights adding up to 1.2.
  const ZbufState& z = zbuf_state;
  // Two of the four fixed lights have zero intensity and are dropped. The squares of 1.0 and 0.3
  // add up to 1.09 and the factor is 1.2, so the weights are 1.2 / 1.09 = 1.1009 and 0.09 * 1.2 /
  // 1.09 = 0.0991. They are read after zbuf_free has run, so the light settings must outlive the
  // buffers.
  ASSERT_EQ(z.light_count, 2);
  EXPECT_DOUBLE_EQ(z.light_weight[0], 1.1009174267026212);
  EXPECT_DOUBLE_EQ(z.light_weight[1], 0.0990825762776111);
  EXPECT_DOUBLE_EQ(z.light_dx[0], 0.2879209761956919);
  EXPECT_DOUBLE_EQ(z.light_dz[0], -0.9528332532525144);
  EXPECT_DOUBLE_EQ(z.back_factor, double(0.6f));
  EXPECT_DOUBLE_EQ(z.ambient, double(0.3f));
}

TEST_F(ShadedRenderTest, RenderingAgainReplaysTheFileWithoutCollecting) {
  box(20, 20, 80, 80, 0.0, 1);
  EXPECT_EQ(render(), 0);
  const QRgb face = at(50, 50);
  // A plane added without marking the file out of date is not collected.
  box(120, 20, 180, 80, 0.0, 1);
  forget_messages();
  EXPECT_EQ(render(), 0);
  EXPECT_NE(message().find("Number of Polygons:-        1"), std::string::npos) << message();
  EXPECT_EQ(at(50, 50), face);
  EXPECT_NE(at(150, 50), face);
  // Once marked, the next render collects both.
  MODLCH();
  forget_messages();
  EXPECT_EQ(render(), 0);
  EXPECT_NE(message().find("Number of Polygons:-        2"), std::string::npos) << message();
  EXPECT_EQ(at(150, 50), face);
}

// draw_face reports the limit and returns for that face alone, so the replay goes on to the small
// box and the status stays 0.
TEST_F(ShadedRenderTest, FaceOfMoreThan2000VerticesIsSkippedWithAMessage) {
  // A disc of 2100 vertices, 40 pixels across, round the view's centre.
  double cx = 0, cy = 0, ex = 0, ey = 0;
  int32_t px = 100, py = 50, edge = 140;
  ZCNIXY(px, py, cx, cy);
  ZCNIXY(edge, py, ex, ey);
  std::vector<int32_t> words;
  // The count must exceed the 2000 screen vertices yet fit kShadeVertexRoom; beyond that read_face
  // would fail and end the replay before the small box.
  for (int32_t k = 0; k < 2100; ++k) {
    const double t = 2 * M_PI * k / 2100;
    words.push_back(test_point(cx + (ex - cx) * std::cos(t), cy + (ex - cx) * std::sin(t)));
  }
  build::plane_over(words, 2 << 16, 1);
  box(10, 10, 20, 20, 0.0, 2);
  EXPECT_EQ(render(), 0);
  EXPECT_NE(message().find("2000"), std::string::npos) << message();
  EXPECT_EQ(at(100, 50), at(190, 95));  // the big face is not drawn
  EXPECT_NE(at(15, 15), at(190, 95));   // the small one is
}

TEST_F(ShadedRenderTest, AllocationFailureReportsAndDrawsNothing) {
  box(20, 20, 80, 80, 0.0, 1);
  // This leaves a complete face file, so the failing render below has nothing to collect and goes
  // straight on to the image buffers.
  EXPECT_EQ(render(), 0);  // collected and drawn once
  scribble();
  const QRgb before = at(50, 50);
  int32_t status = 0;
  {
    ScopedAllocFailure fail(0);
    status = render();
  }
  EXPECT_EQ(status, 1);
  EXPECT_NE(message().find("Memory Allocation Error"), std::string::npos) << message();
  EXPECT_EQ(at(50, 50), before);
  // The palette was already set up when the buffers failed, so XJSHA2 still has to restore it on
  // this path.
  EXPECT_TRUE(graphics_device.saved_pens.empty());
}

TEST_F(ShadedRenderTest, UserBreakDuringCollectionAbandonsTheRender) {
  box(20, 20, 80, 80, 0.0, 1);
  scribble();
  const QRgb before = at(50, 50);
  // The click is queued beforehand and taken during collection. The pass then discards the file
  // and returns before the count message, with the status still 0.
  click_at(4, 100, 50);
  EXPECT_EQ(render(), 0);
  EXPECT_EQ(message().find("Number of Polygons"), std::string::npos) << message();
  EXPECT_EQ(at(50, 50), before);
  // The partial file is not kept: the next render collects the drawing.
  forget_messages();
  EXPECT_EQ(render(), 0);
  EXPECT_NE(message().find("Number of Polygons:-        1"), std::string::npos) << message();
  EXPECT_NE(at(50, 50), before);
}

TEST_F(ShadedRenderTest, NothingHappensWhileDrawingIsSwitchedOff) {
  box(20, 20, 80, 80, 0.0, 1);
  int32_t off = 1, on = 0;
  SET_NO_DRA_W(off);
  // The argument means "no drawing", so 1 switches drawing off. XJSHAD sets the status to 0 before
  // the pass starts, so 0 alone does not show that anything was drawn; the message and the file
  // are checked as well.
  EXPECT_EQ(render(), 0);
  SET_NO_DRA_W(on);
  EXPECT_EQ(message().find("Number of Polygons"), std::string::npos) << message();
  EXPECT_FALSE(std::filesystem::exists(face_file_path()));
}

TEST_F(ShadedRenderTest, ShadedPrintMarksTheFileAndPrintsOnThePage) {
  box(20, 20, 80, 80, 0.0, 1);
  EXPECT_EQ(render(), 0);
  QImage page(1000, 800, QImage::Format_RGB32);
  page.fill(qRgb(1, 2, 3));
  DeviceContext page_dc;
  page_dc.select_image(&page);
  graphics_device.output_dc = &page_dc;
  views_print_fake.page[2] = 1000;
  views_print_fake.page[3] = 800;
  views_print_fake.fit = 0;
  g_print_running = 1;
  forget_messages();
  // Mode 4 marks the file out of date, so the print collects afresh even though the screen render
  // left a usable file.
  EXPECT_EQ(render(4), 0);
  g_print_running = 0;
  EXPECT_EQ(views_print_fake.page_params, 1);
  EXPECT_EQ(views_print_fake.starts, 1);
  EXPECT_NE(message().find("Number of Polygons:-        1"), std::string::npos) << "collected again";
  // The view's 204 x 100 pixels at twice their size, centred.
  QRect printed;
  // Pixels that differ from the fill colour are gathered into one bounding rectangle. Centring
  // gives its corner: (1000 - 408) / 2 = 296 and (800 - 200) / 2 = 300.
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if ((page.pixel(x, y) & 0xffffff) != (qRgb(1, 2, 3) & 0xffffff)) printed |= QRect(x, y, 1, 1);
  EXPECT_EQ(printed.width(), 408);
  EXPECT_EQ(printed.height(), 200);
  EXPECT_NEAR(printed.left(), 296, 1);
  EXPECT_NEAR(printed.top(), 300, 1);
  EXPECT_EQ(page.pixel(printed.right() - 2, printed.top() + 2) & 0xffffff, 0xffffffu);  // paper stays white
}

// One colour but no faces gives status -1 without the early return: the pass still sets up
// buffers, replays nothing and shows the cleared picture over what was there.
TEST_F(ShadedRenderTest, ReferencesWithoutPlanesGiveNothingToRenderOverABackgroundImage) {
  build::PlacedSymbol reference;
  reference.code = kCodeInsert;
  reference.pen = 4 << 16;
  build::placed_symbol("NOBLOCK|", reference);
  scribble();
  EXPECT_EQ(render(), -1);
  EXPECT_EQ(shade_state.colour_count, 1);
  EXPECT_EQ(shade_state.face_count, 0);
  uint8_t bg[3];
  get_pen_rgb(-1, bg);
  EXPECT_EQ(at(50, 50), qRgb(bg[2], bg[1], bg[0]) & 0xffffff);
  EXPECT_EQ(at(199, 99), at(50, 50));
}

TEST_F(ShadedRenderTest, FileEndingInsideAReferenceLeavesTheViewAsItWas) {
  // A face file written whole up to the middle of a nested reference: its
  // entering marker and one face, then the end.
  bool missing = false;
  ASSERT_TRUE(face_file_open(missing));
  // Symbol 0 with mode 1 enters a nested reference, whose nine transform values follow in the
  // file. The counts give one piece of four vertices, so no table of piece counts is written.
  const int32_t marker = kShadeMarker, enter[2] = {0, 1}, pen = 1, counts[4] = {1, 4, 0, 0};
  const double transform[9] = {1, 1, 1, 5, 0, 0, 0, 0, 0}, normal[3] = {0, 0, 1};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t a = 20, b = 20, c = 80, d = 80;
  ZCNIXY(a, b, x1, y1);
  ZCNIXY(c, d, x2, y2);
  const double square[12] = {x1, y1, 0, x2, y1, 0, x2, y2, 0, x1, y2, 0};
  // The writes follow the order and sizes of the replay's reads: marker, pair, transform, then
  // pen, counts, normal and vertices.
  face_file_write(&marker, 4);
  face_file_write(enter, 8);
  face_file_write(transform, sizeof transform);
  face_file_write(&pen, 4);
  face_file_write(counts, 16);
  face_file_write(normal, sizeof normal);
  face_file_write(square, sizeof square);
  face_file_close();
  // The file exists, so nothing is collected and these tables must be filled by hand. Zero counts
  // would give status -1, and draw_face takes 1 off pen_band, so pen 1 uses band 0.
  shade_state.face_count = 1;
  shade_state.colour_count = 1;
  shade_state.pen_band[1] = 1;
  shade_state.band_pen[1] = 1;
  const XjM11Block before = XJM11;
  EXPECT_EQ(render(), 0);
  EXPECT_EQ(XJM11.view_mode, before.view_mode);
  // The replay meets the end of the file with one reference still entered and has to leave it
  // itself; the matrix must come back exactly, not just closely.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(XJM11.view_matrix[k], before.view_matrix[k]) << k;
  EXPECT_NE(at(50, 50), at(150, 90));  // the face was drawn
}

}  // namespace
