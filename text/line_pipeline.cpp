// The line entry and its routes: solid through the kernel, dashed through the
// pattern driver, or to the DXF writer while an export runs.
#include "text/line_pipeline.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "database/counters.h"
#include "database/local_frames.h"
#include "database/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/block_display_list.h"
#include "graphics/device_entries.h"
#include "graphics/direct_draws.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/clip.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_state.h"
#include "text/line_types.h"
#include "text/pattern_driver.h"
#include "text/stroke_text.h"
#include "text/text_state.h"
#include "text/upcalls.h"

XjSybxBlock XJSYBX;
XjDmodBlock XJDMOD;
XjTmpPlBlock XJTMP_PL;

namespace {

// Coordinates beyond it are not dashed (a pattern there would never end).
double coordinate_limit() { return XJCONT.coord_limit; }

void record(int32_t opcode, double x, double y, double z) { PXFIL2(opcode, x, y, z); }

void capture(int32_t code, double x, double y, double z) { PXFIL1(code, x, y, z); }

bool capturing() { return drag_capture().on != 0; }
// While a capture is in progress nothing is drawn besides.
bool capture_only() { return drag_capture().count >= 0; }

// DRAWLN draws nothing with a pen beyond the thicknesses or a construction
// line while those are suppressed.
bool pen_hidden() {
  const int32_t thick = XJCML.thick;
  return (thick == kConstructionLine && XJCML.line_ref != 0) || thick > 31;
}

// The line start and draw through the 3-D view (the list's opcode, which is
// also the drag capture's code: 1 start, 2 draw).
void line_point_3d(double x, double y, double z, int32_t opcode) {
  const RecordedCall recorded(opcode, x, y, z);
  bool draw = true;
  if (capturing()) {
    capture(opcode, x, y, z);
    draw = !capture_only();
  }
  if (draw) {
    double u = 0.0, v = 0.0;
    SCRPTY(x, y, z, u, v);
    if (opcode == list_op::kLineStart)
      LINSTA(u, v);
    else
      DRAWLN(u, v);
  }
}

// True when DRAWLT of a segment in the plane z = 0 comes to LINSTA and a pen
// draw of the ends' view positions, which LINTDR has worked out (no export,
// checked by the caller): no pen move instead of the start (LINST3 and DRAWL3
// move the pen when out of the limits), nothing recorded or captured, and in a
// view with a matrix both z of plain +0, so that the positions LINTDR took
// with the ends' own z are SCRPTY's of z = +0 bit for bit (the same sums in
// the same order; a -0 could change the sign of a zero). In the plan view the
// positions are the points themselves.
// recording is block_list_recording() as LINTDR has left it.
bool view_positions_reusable(int32_t view, double z1, double z2, int32_t recording) {
  if (view != 0 && (std::bit_cast<uint64_t>(z1) != 0 || std::bit_cast<uint64_t>(z2) != 0)) return false;
  return out_of_limit_flag() == 0 && recording == 0 && !capturing();
}

// DRAWLT of a segment whose ends have the view positions (u1, v1) and
// (u2, v2), in the state view_positions_reusable() accepts: LINST3's LINSTA of
// the start's position, then the pen's draw of the end's.
void draw_viewed_segment(double u1, double v1, double u2, double v2) {
  LINSTA(u1, v1);
  if (XJCML.ltype > 0) {
    PenRun pen;
    pen.draw_view(u2, v2);
    return;
  }
  // A solid line in the state that view_positions_reusable() accepted: the
  // pen run has only the pen to test (see PenRun::PenRun(SolidInView)).
  PenRun pen(PenRun::SolidInView{});
  pen.draw_view(u2, v2);
}

}  // namespace

void LINTDR(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  const int32_t entity_ltype = XJCML.ltype;
  if (XJCML.pen < 0 || XJCML.thick > 31) return;
  const double limit = coordinate_limit();
  if (XJCML.ltype != 0 && (std::fabs(x1) > limit || std::fabs(y1) > limit)) XJCML.ltype = 0;
  const int32_t exporting = dxf_writer_on();
  const int32_t recording = block_list_recording();
  bool suspended = false;
  if (recording != 0 && exporting == 0) {
    if (XJCML.ltype > kBuiltinLineTypes) GET_LINTYP_DEFINITION(XJCML.ltype);
    if (IS_SIMPLE_LINTYP() > 0) {
      // The replay draws the whole line again with its line type.
      record(list_op::kLineFrom, x1, y1, z1);
      record(list_op::kLineTo, x2, y2, z2);
      set_block_list_recording(0);
      suspended = true;
    }
  }
  double a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  bool visible = true;
  bool cut = false;
  if (capturing()) {
    capture(1, x1, y1, z1);
    capture(2, x2, y2, z2);
    visible = !capture_only();
  }
  const int32_t view = XJM11.view_mode;
  if (visible && view > 0) {
    SCRPTZ(a[0], a[1], a[2]);
    SCRPTZ(b[0], b[1], b[2]);
    int32_t result = 1;
    CLIP3D(a[0], a[1], a[2], b[0], b[1], b[2], result);
    visible = result != 0;
    cut = result == 2;
  } else if (visible && view < 0) {
    // A placement in a plan view: only the view x and y are used below (the
    // z only by the 3-D clip); SCRPTY gives them by SCRPTZ's sums.
    SCRPTY(x1, y1, z1, a[0], a[1]);
    SCRPTY(x2, y2, z2, b[0], b[1]);
  }
  int32_t& inside = entity_inside_flag();
  if (visible && exporting == 0) {
    if (inside_window_flag() != 0 || inside != 0) {
      if (inside != 0 && std::fabs(a[0]) > limit) inside = 0;
    } else {
      int32_t result = 0;
      GCHEC0(a[0], a[1], b[0], b[1], result);
      visible = result != 0;
      if (result < 0) inside = 1;
    }
  }
  if (visible) {
    if (z1 == 0.0 && z2 == 0.0 && !cut) {
      XJCML.projected = 0;
      if (exporting == 0 && view_positions_reusable(view, z1, z2, suspended ? 0 : recording)) {
        // DRAWLT would test the export, limit, record and capture states
        // again and take both ends through the view again (LINST3 and the
        // pen's draw each call SCRPTY with z = +0): a and b already hold
        // those positions.
        draw_viewed_segment(a[0], a[1], b[0], b[1]);
      } else {
        double p[4] = {x1, y1, x2, y2};
        DRAWLT(p[0], p[1], p[2], p[3]);
      }
    } else {
      XJCML.projected = 1;
      DRAWLT(a[0], a[1], b[0], b[1]);
    }
  }
  inside = entity_inside_saved();
  if (suspended) set_block_list_recording(recording);
  XJCML.ltype = entity_ltype;
}

void DRAWLT(double& x1, double& y1, double& x2, double& y2) {
  if (XJCML.projected == 1) {
    DRAWL1(x1, y1, x2, y2);
    return;
  }
  double z1 = 0.0, z2 = 0.0;
  if (dxf_writer_on() != 0) {
    WDXFLIN(x1, y1, z1, x2, y2, z2);
    return;
  }
  LINST3(x1, y1, z1);
  PenRun pen;
  pen.draw(x2, y2, z2);
}

void DRAWL1(double& x1, double& y1, double& x2, double& y2) {
  LINSTA(x1, y1);
  DRAWLN(x2, y2);
}

void LINST3(double& x, double& y, double& z) {
  // While an export runs the writer's pen starts here, so that the segment
  // written next never joins the last point of another entity.
  if (dxf_writer_on() != 0) {
    MOVEA3(x, y, z);
    return;
  }
  if (out_of_limit_flag() != 0 && XJCML.ltype == 0) {
    MOVEA3(x, y, z);
    if (capturing()) capture(1, x, y, z);
    return;
  }
  // In a plan view with nothing recorded or captured the start is LINSTA of
  // the point itself (every line and curve starts here).
  if (XJM11.view_mode == 0 && block_list_recording() == 0 && !capturing()) {
    double u = x, v = y;
    LINSTA(u, v);
    return;
  }
  line_point_3d(x, y, z, list_op::kLineStart);
}

void DRAWL3(double& x, double& y, double& z) {
  if (dxf_writer_on() != 0 || (out_of_limit_flag() != 0 && XJCML.ltype == 0)) {
    DRAWA0(x, y, z);
    return;
  }
  line_point_3d(x, y, z, list_op::kLineDraw);
}

namespace {

// True when DRAWL3 in the present state comes to DRAWA of the point's view
// position: the tests of DRAWL3, line_point_3d() and DRAWLN in their order.
bool draws_reach_pen() {
  if (dxf_writer_on() != 0 || (out_of_limit_flag() != 0 && XJCML.ltype == 0)) return false;
  if (block_list_recording() != 0 || capturing()) return false;
  if (pen_hidden()) return false;
  if (XJCML.ltype <= 0 || XJFCIR.IFASKD != 0) return true;
  const bool printing = print_running() != 0;
  double unit = current_scale_unit();
  if (printing) unit = std::fmin(unit, display_scale_unit());
  return XJCML1.repeat / unit < (printing ? 0.1 : 1.0);
}

}  // namespace

PenRun::PenRun() : direct_(draws_reach_pen() && begin_direct_draws() != 0) {}

// draws_reach_pen() where the export, limit, list and capture tests are known
// to pass and the line type is solid: only the pen's test remains.
PenRun::PenRun(SolidInView) : direct_(!pen_hidden() && begin_direct_draws() != 0) {}

void PenRun::draw(double& x, double& y, double& z) {
  if (!direct_) {
    DRAWL3(x, y, z);
    return;
  }
  drawn_ = true;
  if (XJM11.view_mode == 0) {
    direct_draw(x, y);
    return;
  }
  double u = 0.0, v = 0.0;
  SCRPTY(x, y, z, u, v);
  direct_draw(u, v);
}

void PenRun::draw_view(double u, double v) {
  if (!direct_) {
    DRAWLN(u, v);
    return;
  }
  drawn_ = true;
  direct_draw(u, v);
}

void PenRun::draw_points(double* x, double* y, double* z, int32_t n) {
  if (!direct_) {
    for (int32_t i = 0; i < n; ++i) DRAWL3(x[i], y[i], z[i]);
    return;
  }
  if (n < 1) return;
  if (XJM11.view_mode != 0) view_points(x, y, z, x, y, n);
  direct_draw_points(x, y, n, drawn_);
  drawn_ = true;
}

void LINSTA(double& x, double& y) {
  // With the line types off every line is solid (a solid line needs no
  // asking).
  if (XJCML.ltype != 0 && inq_linetypes_on() == 0) XJCML.ltype = 0;
  XJCML1.fit_factor = 1.0;
  int32_t ltype = XJCML.ltype;
  // The walk reads the elements from the current definition: it must be this
  // type's even when the pattern set-up stays valid (a fetch of the cached
  // index costs nothing).
  if (ltype > 0) GET_LINTYP_DEFINITION(ltype);
  int32_t zero = 0;
  if (ltype > 8 && MTRANQ(zero) > 0 && IS_COMPLEX_LINTYP() == 1) {
    XJCML.ltype = 0;  // complex types are drawn solid in 3-D views
  } else if (ltype > 0) {
    if (ltype > kBuiltinLineTypes && XJLTYP.current.word(ltype_word::kMultiLine) <= 0 && IS_COMPLEX_LINTYP() == 1)
      LINBR0_COMPLEX();
    if (!(ltype == XJCML.pattern_ltype && IS_DASHED_SIMPLE() == 1)) LINBRO(ltype);
    XJCML1.start_x = x;
    XJCML1.start_y = y;
    XJCML1.position = 0.0;
  }
  MOVEA(x, y);
}

void DRAWLN(double& x, double& y) {
  if (!pen_hidden()) {
    if (capturing() || XJCML.ltype <= 0 || XJFCIR.IFASKD != 0) {
      DRAWA(x, y);
      return;
    }
    if (block_list_recording() == 0) {
      // A pattern finer than a pixel (a tenth of one on paper) is drawn solid.
      const bool printing = print_running() != 0;
      double unit = current_scale_unit();
      if (printing) unit = std::fmin(unit, display_scale_unit());
      if (XJCML1.repeat / unit < (printing ? 0.1 : 1.0)) {
        DRAWA(x, y);
        return;
      }
    }
    double ex = x, ey = y;
    bool drawn = true;
    if (viewport_clip_flag() != 0 || (no_clipping_flag() == 0 && entity_inside_flag() == 0)) {
      double px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
      ZCNXY1(XJCML1.start_x, XJCML1.start_y, px1, py1);
      ZCNXY1(x, y, px2, py2);
      int32_t result = 0;
      clip_segment(px1, py1, px2, py2, result);
      if (result == 0) {
        // A pattern that runs on from segment to segment is carried over a
        // segment outside the window, so that the dashes after it lie where
        // they would in any other view: panning does not move them.
        drawn = false;
        skip_clipped_segment(x, y);
      } else if (result > 1) {
        ZCNXY2(px1, py1, XJCML1.start_x, XJCML1.start_y);
        ZCNXY2(px2, py2, ex, ey);
        MOVEA(XJCML1.start_x, XJCML1.start_y);
      }
    }
    if (drawn) LINBR1_COMPLEX(ex, ey);
  }
  XJCML1.start_x = x;
  XJCML1.start_y = y;
  MOVEA(x, y);
}

void LINYYY(double& x, double& y, int32_t& code) {
  if (code == 2)
    DRAWA(x, y);
  else
    MOVEA(x, y);
}

namespace {

struct Corners {
  double x[4], y[4];
};

Corners box_corners(double x0, double y0, double w, double h, double s, double c, double k) {
  const double t = k * h;
  Corners b;
  b.x[0] = x0;
  b.y[0] = y0;
  b.x[1] = x0 + w * c;
  b.y[1] = y0 + w * s;
  b.x[2] = b.x[1] - h * s + c * t;
  b.y[2] = b.y[1] + h * c + s * t;
  b.x[3] = b.x[0] + (b.x[2] - b.x[1]);
  b.y[3] = b.y[0] + (b.y[2] - b.y[1]);
  return b;
}

}  // namespace

void DRWBOX(double& x0, double& y0, double& width, double& height, double& sine, double& cosine, double& slant) {
  Corners b = box_corners(x0, y0, width, height, sine, cosine, slant);
  double z = 0.0;
  LINST3(b.x[0], b.y[0], z);
  for (int32_t i : {1, 2, 3, 0}) DRAWA0(b.x[i], b.y[i], z);
}

void DRWBO3(double& x0, double& y0, double& width, double& height, double& sine, double& cosine, double& slant,
            int32_t& just) {
  double offset = 0.0;
  const int32_t horizontal = IRJ_CONV(just, offset);
  const double w = horizontal == 1 || horizontal == 2 ? -width : width;
  Corners b = box_corners(x0, y0, w, height, sine, cosine, slant);
  // Text picking measures the boxes in view coordinates and draws nothing.
  const bool measuring = XJDMOD.pick_measure == 1;
  for (int32_t i = 0; i < 4; ++i) {
    if (measuring) {
      double z = 0.0;
      SYMGLO(b.x[i], b.y[i], z);
      SCRPTZ(b.x[i], b.y[i], z);
    }
    XJSYBX.x[i] = b.x[i];
    XJSYBX.y[i] = b.y[i];
  }
  if (measuring) return;
  double z = 0.0;
  LINSTS(b.x[0], b.y[0], z);
  // In a plan view, with no capture, DRAWAS comes to DRAWA of the corner's
  // world position; when that only maps and sets pixels, the four edges go
  // straight to them, leaving the pens as DRAWAS leaves them.
  const DragCapture& captured = drag_capture();
  if (XJM11.view_mode == 0 && captured.on == 0 && captured.count < 0 && begin_direct_draws() != 0) {
    double xs[4], ys[4], gz = 0.0;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t i = (k + 1) % 4;  // corners 1, 2, 3, 0
      xs[k] = b.x[i];
      ys[k] = b.y[i];
      gz = 0.0;
      SYMGLO(xs[k], ys[k], gz);
    }
    direct_draw_points(xs, ys, 4, false);
    XJGSCA.XPEN3 = xs[3];
    XJGSCA.YPEN3 = ys[3];
    XJGSCA.ZPEN3 = gz;
    return;
  }
  for (int32_t i : {1, 2, 3, 0}) DRAWAS(b.x[i], b.y[i], z);
}

void POLYFL_FOR(int32_t& n, int32_t& a, int32_t& b, int32_t& c) {
  int32_t ask = -1;
  if (IMODE_RENDER(ask) != 0) return;
  if (n < 1 || n > kScratchPolygonPoints) return;
  fill_polygon(n, XJTMP_PL.x, XJTMP_PL.y, a, b);
}
