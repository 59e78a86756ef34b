// Pen moves and draws in world units: the point is mapped to pixels of the
// current output target, the segment clipped where it must be, and the device
// layer draws it. While a DXF/DWG export runs, draws become line records of
// the output; while a block display list is recorded, each move and draw is
// also appended to it; while a drag preview is captured, the 3-D moves and
// draws only feed the capture.
#include <algorithm>

#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/block_display_list.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/pixel_mapping.h"
#include "graphics/upcalls.h"
#include "runtime/clip.h"
#include "runtime/trace.h"

ViewportPointList viewport_points;

namespace {

// The writer's pen: the start of its next line record.
double dxf_pen[3] = {0.0, 0.0, 0.0};

void set_dxf_pen(double x, double y, double z) {
  dxf_pen[0] = x;
  dxf_pen[1] = y;
  dxf_pen[2] = z;
}

// A 2-D move or draw comes in view coordinates that its drawer may have
// rounded to the view's pixels; taken back to the definition it would not
// draw the same pixels under another reference's transform, so the list is
// marked as one that misses output.
void record(int32_t opcode, double x, double y, double z) {
  FSCRP3(x, y, z);
  PXFIL2(opcode, x, y, z);
  block_list_recorder.uncaptured = 1;
}

// Captures a 3-D move (1) or draw (2) while the drag capture is on; true
// while a capture is in progress, when nothing is drawn.
bool capture_point(int32_t code, double& x, double& y, double& z) {
  DragCapture& c = drag_capture();
  if (c.on != 0) PXFIL1(code, x, y, z);
  return c.count >= 0;
}

// Draw of the new end inside a viewport clip: the device clips.
void draw_in_viewport_clip(double& x, double& y) {
  int32_t ix = 0, iy = 0;
  ZCONXY(x, y, ix, iy);
  if (viewport_collecting() == 1) {
    STORE_VP_POINT(x, y);
  } else {
    polyline_draw(ix, iy);
  }
  XJGSCA.IXPEN = ix;
  XJGSCA.IYPEN = iy;
}

}  // namespace

void STORE_VP_POINT(double& x, double& y) {
  ViewportPointList& list = viewport_points;
  if (list.count >= kViewportPointCapacity) {
    if (list.count == kViewportPointCapacity) ctrace_printf("STORE_VP_POINT: list full at %d points\n", list.count);
    list.count = kViewportPointCapacity + 1;  // traced once; the list keeps its first points
    return;
  }
  list.x[list.count] = x;
  list.y[list.count] = y;
  ++list.count;
}

void MOVEA(double& x, double& y) {
  if (dxf_writer_on() != 0) {
    set_dxf_pen(x, y, 0.0);
  } else {
    if (XJGROT.IROT == 0)
      map_unturned_to_pixel(x, y, XJGSCA.IXPEN, XJGSCA.IYPEN);
    else
      ZCONXY(x, y, XJGSCA.IXPEN, XJGSCA.IYPEN);
    polyline_move(XJGSCA.IXPEN, XJGSCA.IYPEN);
    XJGSCA.XPEN = x;
    XJGSCA.YPEN = y;
  }
  if (block_list_recording() != 0) record(list_op::kPenMove, x, y, 0.0);
}

void DRAWA(double& x, double& y) {
  if (dxf_writer_on() != 0) {
    double s[3] = {dxf_pen[0], dxf_pen[1], dxf_pen[2]};
    double e[3] = {x, y, 0.0};
    int32_t one = 1;
    if (MTRANQ(one) != 0) {
      FSCRPT(s[0], s[1], s[2]);
      FSCRPT(e[0], e[1], e[2]);
    }
    WDXFLIN(s[0], s[1], s[2], e[0], e[1], e[2]);
    set_dxf_pen(x, y, 0.0);
    return;
  }
  if (block_list_recording() != 0) record(list_op::kPenDraw, x, y, 0.0);
  if (viewport_clip_flag() != 0) {
    draw_in_viewport_clip(x, y);
    return;
  }
  int32_t target = XJCMG.IVPCUR;
  const bool unclipped = (target != 1 && target < 12) ||
                         (viewport_clip_depth() == 0 && no_clipping_flag() != 0 && XJCLPX.ICLDEF == 1);
  if (unclipped) {
    int32_t ix = 0, iy = 0;
    ZCONXY(x, y, ix, iy);
    draw_line(XJGSCA.IXPEN, XJGSCA.IYPEN, ix, iy);
    XJGSCA.IXPEN = ix;
    XJGSCA.IYPEN = iy;
  } else {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ZCNXY1(XJGSCA.XPEN, XJGSCA.YPEN, x1, y1);
    ZCNXY1(x, y, x2, y2);
    int32_t visible = 0;
    clip_segment(x1, y1, x2, y2, visible);
    if (visible != 0) {
      int32_t ix1 = NINT(x1), iy1 = NINT(y1), ix2 = NINT(x2), iy2 = NINT(y2);
      draw_line(ix1, iy1, ix2, iy2);
    }
  }
  XJGSCA.XPEN = x;
  XJGSCA.YPEN = y;
  if (XJCMG.IVPCUR != target) SELVP(target);
}

void MOVEA3(double& x, double& y, double& z) {
  if (dxf_writer_on() != 0) {
    set_dxf_pen(x, y, z);
    return;
  }
  const RecordedCall recorded(list_op::kPenMove, x, y, z);
  if (capture_point(1, x, y, z)) return;
  double u = x, v = y;
  if (XJM11.view_mode < 0) {
    SCRPTY(x, y, z, u, v);
  } else if (XJM11.view_mode > 0) {
    double w = z;
    u = x;
    v = y;
    SCRPTZ(u, v, w);
  }
  XJGSCA.XPEN3 = x;
  XJGSCA.YPEN3 = y;
  XJGSCA.ZPEN3 = z;
  MOVEA(u, v);
}

void DRAWA0(double& x, double& y, double& z) {
  if (dxf_writer_on() != 0) {
    WDXFLIN(dxf_pen[0], dxf_pen[1], dxf_pen[2], x, y, z);
    set_dxf_pen(x, y, z);
    return;
  }
  const RecordedCall recorded(list_op::kPenDraw, x, y, z);
  if (capture_point(2, x, y, z)) return;
  double x2 = x, y2 = y, z2 = z;
  SCRPTZ(x2, y2, z2);
  double x1 = XJGSCA.XPEN3, y1 = XJGSCA.YPEN3, z1 = XJGSCA.ZPEN3;
  SCRPTZ(x1, y1, z1);
  XJGSCA.XPEN3 = x;
  XJGSCA.YPEN3 = y;
  XJGSCA.ZPEN3 = z;
  int32_t result = 0;
  CLIP3D(x1, y1, z1, x2, y2, z2, result);
  if (result == 2) MOVEA(x1, y1);
  if (result == 1 || result == 2) {
    if (viewport_clip_flag() != 0) {
      draw_in_viewport_clip(x2, y2);
    } else {
      DRAWA(x2, y2);
    }
  }
}

void MAPALL(int32_t& op) {
  int32_t w = XJMCDP.IVWID - 1, h = XJMCDP.IVHGT - 1;
  int32_t from = 10, to = 1, one = 1;
  blit_viewport(op, w, h, from, one, one, to, one, one);
}

void ZBLNKO(int32_t& target, int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
  int32_t width = w, height = h;
  if (target == 1) {
    width = std::min(XJMCDP.IVWID - x - 1, width);
    height = std::min(XJMCDP.IVHGT - y - 1, height);
  }
  int32_t op = 6;
  blit_viewport(op, width, height, target, x, y, target, x, y);
}
