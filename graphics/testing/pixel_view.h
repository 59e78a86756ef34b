#pragma once
// Test and benchmark helper: the kernel over a view of width x height pixels at
// its current pixel size, origin at pixel (0, 0), viewport 1 selected and the
// clip rectangle the whole view. The caller builds the clip window (CLIDEF)
// once it has set what else the window depends on.
#include <cstdint>

#include "graphics/kernel.h"

inline void set_pixel_view(int32_t width, int32_t height) {
  XJMCDP.IVWID = width;
  XJMCDP.IVHGT = height;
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
}
