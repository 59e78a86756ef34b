/*
 * Checks what a change of background colour and a redraw of the images do to the picture on screen
 * and to the background bitmap. The fixture draws a fitted line, scribbles over it, saves that as
 * the background bitmap and keeps a copy of the image. Since the scribble is no entity, a
 * comparison with the copy tells the outcomes apart: the same picture, the inverted one, or a real
 * redraw that loses the scribble. The device and the fakes are global, so they are reset around
 * the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "database/pen_colours.h"
#include "display/upcalls.h"
#include "graphics/upcalls.h"
#include "graphics/device.h"
#include "graphics/device_entries.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/fakes/input_fakes.h"
#include "import/fakes/upcall_fakes.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"
#include "views/testing/view_fixture.h"

namespace {

class ViewSettings : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    fake_device_world().raster_document = 0;
    graphics_device.black_white = 0;
    // A line across the view, fitted, and a varied picture over it that the
    // background bitmap holds too.
    test_line(test_point(-40.0, 0.0), test_point(40.0, 0.0));
    int32_t fit = -1;
    XJZOOM(fit);
    scribble();
    int32_t whole = -1, exists = 0;
    // Inverting works on the background bitmap, so it must hold the same picture as the copy taken
    // next.
    save_background(whole, exists);
    before = graphics_device.front.copy();
  }
  void TearDown() override {
    graphics_device.black_white = 0;
    // Tests may leave the background black. Mode 0 sets it back to white without repainting.
    if (graphics_device.white_background == 0) {
      int32_t white = 0xFFFFFF, quiet = 0;
      SET_BACKGROUND_COL(white, quiet);
    }
    ViewTest::TearDown();
  }
  // 1 when the view shows the picture before with every colour inverted.
  bool inverted() const {
    const QImage& now = graphics_device.front;
    // The mask drops the alpha byte, which would otherwise differ after the complement.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((now.pixel(x, y) & 0xffffff) != (~before.pixel(x, y) & 0xffffff)) return false;
    return true;
  }
  QImage before;
};

// Goes through the choices SET_BACKGROUND_COL makes in mode 1, plus mode 0, which changes the
// colours but not the picture.
TEST_F(ViewSettings, TheBackgroundColourRepaintsByModeAndDrawing) {
  enum Repaint { kNone, kInverted, kRedrawn };
  struct Case {
    const char* setting;
    int32_t mode, position, black_white, raster_document, markups;
    Repaint repaint;
  };
  const Case cases[] = {
      {"mode 0", 0, 3, 0, 0, 0, kNone},
      {"no drawing open", 1, 0, 0, 0, 0, kInverted},
      {"colours shown", 1, 3, 0, 0, 0, kRedrawn},
      {"black and white", 1, 3, 1, 0, 0, kInverted},
      {"black and white, raster document", 1, 3, 1, 1, 0, kRedrawn},
      {"black and white, mark-ups", 1, 3, 1, 0, 1, kRedrawn},
  };
  for (const Case& c : cases) {
    // Without a fresh start the background would still be black from the case before, and the
    // colour checks would pass without a change.
    restart();
    import_upcall_fakes.current_position = c.position;
    import_upcall_fakes.markup_entities = c.markups;
    graphics_device.black_white = c.black_white;
    fake_device_world().raster_document = c.raster_document;
    int32_t colour = 0, mode = c.mode;
    SET_BACKGROUND_COL(colour, mode);
    EXPECT_EQ(graphics_device.white_background, 0) << c.setting;
    EXPECT_EQ(XJCOLR.background, 0) << c.setting;
    EXPECT_EQ(XJCOLR.foreground, 0xFFFFFF) << c.setting;
    const QImage& now = graphics_device.front;
    // Comparing two truth values tests both directions: the picture must match when expected and
    // must differ otherwise.
    EXPECT_EQ(now == before, c.repaint == kNone) << c.setting;
    EXPECT_EQ(inverted(), c.repaint == kInverted) << c.setting;
    if (c.repaint == kRedrawn) {
      EXPECT_EQ(at(2, 2), black()) << c.setting << ": the view cleared to the new background";
    }
  }
}

TEST_F(ViewSettings, ImagesRedrawKeepsTheViewInTheBackgroundBitmap) {
  // With a base bitmap DRAW_IMAGES would take its other branch and return before saving the view.
  fake_input_world().base_bitmap = 0;
  graphics_device.front.fill(qRgb(10, 20, 30));  // unlike the picture saved before
  std::vector<QRgb> view;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) view.push_back(at(x, y));
  DRAW_IMAGES();
  // Whatever is drawn later, the background copy gives the view back.
  graphics_device.front.fill(Qt::white);
  int32_t shown = 0;
  restore_background(shown);
  std::vector<QRgb> again;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) again.push_back(at(x, y));
  // The view was filled with a new colour before the call and wiped to white after it, so only a
  // copy saved by DRAW_IMAGES itself can match.
  EXPECT_TRUE(again == view);
}

}  // namespace
