// The plot commands that set up the mapping from plot coordinates to the
// drawing: the scaling points P1 and P2 (IP, IR), user units (SC), the input
// window (IW), the rotation (RO), the page size (PS) and the frame advance
// (FR). The mapping itself is the output core's transform.
#include <algorithm>
#include <cmath>

#include "documents/upcalls.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"

namespace {

// A computed plotter coordinate as an integer: truncated, limited to the
// 32-bit range.
int32_t to_plotter_int(double value) {
  if (!std::isfinite(value)) return 0;
  return int32_t(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Scale factors and offsets from P1, P2 and the SC limits; isotropic
// scaling uses the x factor for y.
void set_scale_factors(int32_t isotropic) {
  const double dx = S.sc_xmax - S.sc_xmin, dy = S.sc_ymax - S.sc_ymin;
  if (std::fabs(dx) > 0.001) {
    S.scale_x = (double(S.p2_x) - S.p1_x) / dx;
    S.scale_y = isotropic == 0 && std::fabs(dy) > 0.001 ? (double(S.p2_y) - S.p1_y) / dy : S.scale_x;
    S.scale_offset_x = S.p1_x - S.sc_xmin * S.scale_x;
    S.scale_offset_y = S.p1_y - S.sc_ymin * S.scale_y;
  } else {
    S.scale_x = S.scale_y = 1.0;
    S.scale_offset_x = S.scale_offset_y = 0;
  }
}

// SC types 0 and 1: the user-unit limits map onto P1-P2; without scaling
// points (all zero) P2 takes the size of the range.
void sc_limits(int32_t isotropic) {
  S.sc_xmin = S.par_real[0];
  S.sc_xmax = S.par_real[1];
  S.sc_ymin = S.par_real[2];
  S.sc_ymax = S.par_real[3];
  if (S.p1_x == 0 && S.p1_y == 0 && S.p2_x == 0 && S.p2_y == 0) {
    S.p2_x = to_plotter_int(S.sc_xmax - S.sc_xmin);
    S.p2_y = to_plotter_int(S.sc_ymax - S.sc_ymin);
  }
  set_scale_factors(isotropic);
}

// SC type 2: a user origin and plotter units per user unit.
void sc_point_factor() {
  S.sc_xmin = S.par_real[0];
  S.scale_x = S.par_real[1];
  S.sc_ymin = S.par_real[2];
  S.scale_y = S.par_real[3];
  S.scale_offset_x = S.p1_x - S.sc_xmin * S.scale_x;
  S.scale_offset_y = S.p1_y - S.sc_ymin * S.scale_y;
}

// P1 and P2 in plotter units at percentages of the page.
int32_t page_percent_x(double percent) { return to_plotter_int(S.hardclip_x * percent / 100); }
int32_t page_percent_y(double percent) { return to_plotter_int(S.hardclip_y * percent / 100); }

// P1 moved to (x, y), P2 with it so that the P1-P2 size stays.
void move_p1_keep_size(int32_t x, int32_t y) {
  const double w = double(S.p2_x) - S.p1_x, h = double(S.p2_y) - S.p1_y;
  S.p1_x = x;
  S.p1_y = y;
  S.p2_x = to_plotter_int(x + w);
  S.p2_y = to_plotter_int(y + h);
}

}  // namespace

void cmd_ip() {
  const int32_t n = read_params(7);
  if (n == 0) {
    S.p1_x = S.p1_y = 0;
    S.p2_x = S.hardclip_x;
    S.p2_y = S.hardclip_y;
    if (S.rotation_swap != 0 && (S.rotation == 90 || S.rotation == 270)) {
      std::swap(S.p2_x, S.p2_y);
      S.rotation_swap = 0;
    }
  } else if (n <= 2) {
    move_p1_keep_size(S.par_int[0], S.par_int[1]);
    if (S.use_p2 != 0) {
      S.p2_x = to_plotter_int(double(S.p1_x) + S.p2_offset_x);
      S.p2_y = to_plotter_int(double(S.p1_y) + S.p2_offset_y);
    }
  } else {
    S.p1_x = S.par_int[0];
    S.p1_y = S.par_int[1];
    S.p2_x = S.par_int[2];
    S.p2_y = S.par_int[3];
  }
  // User units follow the new scaling points; a degenerate x range keeps
  // the factors in force.
  if (S.scaling_on != 0 && S.scale_type != 2 && std::fabs(S.sc_xmax - S.sc_xmin) > 0.001)
    set_scale_factors(S.scale_type == 1 ? 1 : 0);
  follow_relative_size();
}

void cmd_ir() {
  const int32_t n = read_params(4);
  if (n == 0) {
    S.p1_x = S.p1_y = 0;
    S.p2_x = S.hardclip_x;
    S.p2_y = S.hardclip_y;
  } else if (n <= 2) {
    move_p1_keep_size(page_percent_x(S.par_real[0]), page_percent_y(S.par_real[1]));
  } else {
    S.p1_x = page_percent_x(S.par_real[0]);
    S.p1_y = page_percent_y(S.par_real[1]);
    S.p2_x = page_percent_x(S.par_real[2]);
    S.p2_y = page_percent_y(S.par_real[3]);
  }
  follow_relative_size();
}

void cmd_sc() {
  const double old_scale_x = S.scale_x;
  const int32_t was_on = S.scaling_on;
  S.scaling_on = 0;
  S.scale_type = 0;
  const int32_t n = read_params(7);
  int32_t type = 0;
  if (n > 0) {
    S.scaling_on = 1;
    type = n > 4 ? S.par_int[4] : plot_settings.default_scale_type;
    if (type == 0 || type == 1) {
      sc_limits(type);
    } else if (type == 2) {
      sc_point_factor();
    }
  }
  if (S.scaling_on == 0 || S.scale_x == 0 || S.scale_y == 0) {
    S.scale_x = S.scale_y = 1.0;
    S.scale_offset_x = S.scale_offset_y = 0;
  }
  S.scale_type = type;
  // Hatch spacings are held in user units while scaling is on.
  if (S.scaling_on != was_on) {
    for (double* spacing : {&S.hatch3_spacing, &S.hatch4_spacing}) {
      if (*spacing <= 0) continue;
      if (S.scaling_on == 0)
        *spacing *= old_scale_x;
      else
        *spacing /= S.scale_x;
    }
  }
}

void cmd_iw() {
  flush_path();
  const int32_t n = read_params(4);
  if (n == 4) {
    S.window_off = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    transform_point(S.par_real[0], S.par_real[1], x1, y1, 1);
    transform_point(S.par_real[2], S.par_real[3], x2, y2, 1);
    S.window_xmin = std::min(x1, x2);
    S.window_xmax = std::max(x1, x2);
    S.window_ymin = std::min(y1, y2);
    S.window_ymax = std::max(y1, y2);
  } else if (plot_settings.clip_to_page != 0 && S.page_size_set != 0) {
    S.window_xmin = S.page_window[0];
    S.window_ymin = S.page_window[1];
    S.window_xmax = S.page_window[2];
    S.window_ymax = S.page_window[3];
  } else {
    S.window_off = 1;
  }
}

void cmd_ro(int32_t read) {
  int32_t angle = 0;
  if (read != 0) {
    double value = 0;
    if (read_real_param(value) != 0) angle = int32_t(value);
  }
  S.rotation = angle == 90 || angle == 180 || angle == 270 ? angle : 0;
  S.rotation_swap = angle == 90 || angle == 270 ? 1 : 0;
  if (plot_import_settings().ignore_rotate != 0) S.rotation = 0;
  S.label_angle = S.rotation;
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  reset_window_to_page();
}

void cmd_ps() {
  const int32_t n = read_params(2);
  const int32_t length = S.par_int[0];
  if (n >= 1 && length > 0) {
    const int32_t width = n >= 2 ? S.par_int[1] : int32_t(length / 1.5);
    if (width > 0) {
      if (plot_settings.hpgl_printer != 0 || length >= width) {
        S.hardclip_x = length;
        S.hardclip_y = width;
      } else {
        S.hardclip_x = width;
        S.hardclip_y = length;
      }
      S.plot_length = length;
      S.plot_width = width;
    }
  }
  S.p1_x = S.p1_y = 0;
  S.p2_x = S.hardclip_x;
  S.p2_y = S.hardclip_y;
  reset_window_to_page();
  S.page_size_set = 1;
  if (plot_settings.clip_to_page != 0) S.window_off = 0;
}

void cmd_fr() {
  const int32_t n = read_params(1);
  const double advance = n > 0 ? S.par_real[0] : double(std::min(S.plot_length, S.plot_width));
  S.frame_offset = to_plotter_int(double(S.frame_offset) + advance);
}
