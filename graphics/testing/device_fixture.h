#pragma once
// Test fixture: an open graphics device on a view of a chosen size with the
// default pens loaded, drawing in the offscreen platform.
#include <gtest/gtest.h>

#include <new>

#include "database/pen_colours.h"
#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "runtime/testing/qt_app.h"

// Fills the box from (x1, y1) to (x2, y2) with fill code code.
inline void fill_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t code = 1) {
  int32_t x[4] = {x1, x2, x2, x1}, y[4] = {y1, y1, y2, y2}, n = 4, outline = 0;
  fill_polygon(n, x, y, code, outline);
}

class DeviceTest : public ::testing::Test {
 protected:
  // Opens the device with the given background (white or black) and view size.
  void open(bool white_background, int32_t width = 64, int32_t height = 48) {
    ensure_qt_app();
    fake_device_world() = FakeDeviceWorld{};
    graphics_device.~GraphicsDevice();
    new (&graphics_device) GraphicsDevice();
    XJCOLR.background = white_background ? kWhite : kBlack;
    XJCOLR.foreground = white_background ? kBlack : kWhite;
    openg();
    set_view_client_size(width, height);
    reset_viewports();
    for (int32_t pen = 1; pen <= 300; ++pen) {
      int32_t rgb = pen_colour_rgb(pen);
      set_palette_pen(pen, rgb);
    }
    int32_t view = 1;
    clear_viewport(view);
    opened_ = true;
  }
  void SetUp() override { open(true); }
  void TearDown() override {
    if (opened_) closeg();
  }

  // The front image's pixel at a pixel of target 1 (y up), without alpha.
  static QRgb at(int32_t x, int32_t y) {
    return graphics_device.front.pixel(to_device_x(x), to_device_y(y)) & 0xffffff;
  }
  static QRgb white() { return 0xffffff; }
  static QRgb black() { return 0; }
  // Fills the view with a varied picture (every pixel different in its row).
  static void scribble() {
    QImage& img = graphics_device.front;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 7 & 255, y * 13 & 255, (x ^ y) & 255));
  }
  static void colour(int32_t c) { set_colour(c); }

  bool opened_ = false;
};
