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

inline void open_bench_device(int32_t width, int32_t height) {
  static bool opened = false;
  if (opened) return;
  opened = true;
  static int argc = 1;
  static char name[] = "vt-bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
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
  XJMCDP.IVWID = width;
  XJMCDP.IVHGT = height;
  XJMCDP.PIXMM = 1.0;
  XJMCDP.IPIVX = width / 2;
  XJMCDP.IPIVY = height / 2;
  INITT2();
  XJGSCA.X0 = XJGSCA.Y0 = 0.0;
  XJCMG.IVPCUR = -99;
  int32_t view = 1;
  SELVP(view);
  XJCLPX.IXMAXP = width;
  XJCLPX.IXMINP = 1;
  XJCLPX.IYMAXP = height;
  XJCLPX.IYMINP = 1;
  CLIDEF();
}
