// Edge rectangles (EA, ER), which draw the four sides of a rectangle from
// the pen, and the ticks XT and YT with their length TL.
#include "plotimport/hpgl_interpreter.h"

void cmd_edge_rect(int32_t code) {
  const bool relative = code == 40;  // ER
  if (S.pen_down != 0) {
    flush_path();
    S.pen_down = 1;
    S.pen_down_resume = 1;
  }
  clear_polygon_mode();
  const double px = S.pen_x, py = S.pen_y;
  const int32_t was_down = S.pen_down;
  if (was_down == 0) {
    S.par_count = 0;
    cmd_pd(0);
  }
  extend_extents(px, py);
  read_params(2);
  transform_params(relative ? 0 : 1);
  const double cx = relative ? px + S.par_real[0] : S.par_real[0];
  const double cy = relative ? py + S.par_real[1] : S.par_real[1];
  S.relative_mode = relative ? 1 : 0;
  // The sides as one stroke from the pen round to it again.
  S.path_count = 1;
  S.path_start_x = px;
  S.path_start_y = py;
  add_path_point(cx, py, 0, 0);
  add_path_point(cx, cy, 0, 0);
  add_path_point(px, cy, 0, 0);
  add_path_point(px, py, 0, 0);
  flush_path();
  if (was_down != 0) {
    S.par_count = 0;
    cmd_pd(0);
    S.pen_down_resume = 1;
  }
}

namespace {

// A tick from (pen - d) to (pen + d): with the pen down (or in polygon mode)
// part of the stroke, which comes back to the pen; with the pen up the
// plotter lowers the pen for the tick alone and raises it again, so the
// tick is a stroke of its own.
void tick(double dx, double dy) {
  if (S.pen_down == 1 || S.poly_mode != 0) {
    add_path_point(S.pen_x - dx, S.pen_y - dy, 0, 0);
    add_path_point(S.pen_x + dx, S.pen_y + dy, 0, 0);
    add_path_point(S.pen_x, S.pen_y, 0, 0);
    return;
  }
  S.par_count = 0;
  cmd_pd(0);
  S.path_start_x = S.pen_x - dx;
  S.path_start_y = S.pen_y - dy;
  add_path_point(S.pen_x + dx, S.pen_y + dy, 0, 0);
  flush_path();
}

}  // namespace

void cmd_xt() { tick(0, S.tick_length); }

void cmd_yt() { tick(S.tick_length, 0); }

void cmd_tl() {
  const int32_t n = read_params(2);
  if (n == 0)
    S.tick_length = 0.5;
  else if (n == 2)
    S.tick_length = S.par_real[0] + S.par_real[1];
}
