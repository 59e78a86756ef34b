#pragma once
// Benchmark helpers. open_bench_device: the device opened offscreen on a view
// of the given size with the 300 default pens. open_bench_view: that, and the
// kernel set to one pixel per drawing unit with the origin at the view's
// corner, viewport 1 selected and the clip window built over the whole view.
// The device opens once per process; open_bench_view with another size
// resizes the view.
#include <QGuiApplication>

#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/testing/pixel_view.h"

inline void open_bench_device(int32_t width, int32_t height) {
  static bool opened = false;
  if (opened) return;
  opened = true;
  static int argc = 1;
  static char name[] = "vt-bench";
  static char* argv[] = {name, nullptr};
  // A benchmark that needs widgets makes its QApplication first.
  if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
  XJCOLR.background = kWhite;
  openg();
  set_view_client_size(width, height);
  reset_viewports();
  for (int32_t pen = 1; pen <= 300; ++pen) {
    int32_t rgb = pen_colour_rgb(pen);
    set_palette_pen(pen, rgb);
  }
}

inline void open_bench_view(int32_t width, int32_t height) {
  static int32_t open_width = 0, open_height = 0;
  if (open_width == width && open_height == height) return;
  const bool resize = open_width != 0;
  open_width = width;
  open_height = height;
  open_bench_device(width, height);
  if (resize) {
    set_view_client_size(width, height);
    reset_viewports();
  }
  XJMCDP.PIXMM = 1.0;
  set_pixel_view(width, height);
  CLIDEF();
}
