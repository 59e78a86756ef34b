// The plot reader's output core: plot coordinates to drawing coordinates
// (user units, plotter units of 1/40 mm, drawing units; the plot rotation),
// the moves PA and PU, the open path of a pen-down stroke built in the
// reader's vertex buffer and emitted as a polyline when the stroke ends, the
// running extents of everything emitted, and the reset of the interpreter
// at the start of every sheet.
#include <algorithm>
#include <cmath>

#include "database/compact_curves.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "import/polylines.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_pcl.h"
#include "runtime/trace.h"

namespace {

void rotate(double& x, double& y, int32_t rotation) {
  const double u = x, v = y;
  switch (rotation) {
    case 180: x = -u, y = -v; break;
    case 90: x = -v, y = u; break;
    case 270: x = v, y = -u; break;
    default: break;
  }
}

// Whether one of the first n vertices starts an arc segment.
bool has_arc_segment(const BufferVertex* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (v[i].bulge != 0) return true;
  return false;
}

bool same_point(const BufferVertex& a, const BufferVertex& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

// The staged polyline of a new stroke: no extrusion, thickness, extra data
// or width.
void stage_plain_polyline() {
  clear_staged_entity();
  PolylineState& p = polyline_state;
  p.closed = 0;
  p.constant_width = 0;
  p.constant_width_mark = 0;
  p.varying_width_mark = 0;
  p.plain_width_mark = 0;
  p.spline_mark = 0;
  p.skip_duplicates_once = 0;
}

}  // namespace

// ---- Transform ----

void transform_point(double x, double y, double& out_x, double& out_y, int32_t with_offsets) {
  if (S.scaling_on != 0) {
    x *= S.scale_x;
    y *= S.scale_y;
    if (with_offsets != 0) {
      x += S.scale_offset_x;
      y += S.scale_offset_y;
    }
  }
  if (with_offsets != 0) y -= S.frame_offset;
  out_x = x * S.plu_scale;
  out_y = y * S.plu_scale;
  rotate(out_x, out_y, S.rotation);
}

void transform_point_plain(double x, double y, double& out_x, double& out_y) {
  if (S.scaling_on != 0) {
    x = x * S.scale_x + S.scale_offset_x;
    y = y * S.scale_y + S.scale_offset_y;
  }
  out_x = x * S.plu_scale;
  out_y = y * S.plu_scale;
  rotate(out_x, out_y, S.rotation);
}

void inverse_transform(double x, double y, double& out_x, double& out_y) {
  // The rotation undone: 90 and 270 swap their inverse.
  rotate(x, y, S.rotation == 90 ? 270 : S.rotation == 270 ? 90 : S.rotation);
  x /= S.plu_scale;
  y /= S.plu_scale;
  if (S.scaling_on != 0) {
    x /= S.scale_x;
    y /= S.scale_y;
  }
  out_x = x;
  out_y = y;
}

void transform_params(int32_t with_offsets) {
  transform_point(S.par_real[0], S.par_real[1], S.par_real[0], S.par_real[1], with_offsets);
}

int32_t read_coord_pair() {
  // clear_params(2), without a call that clears a count not known to it.
  S.par_real[0] = S.par_real[1] = 0;
  S.par_int[0] = S.par_int[1] = 0;
  int32_t n = 0;
  if (parse_number(S.par_real[0], S.par_int[0]) != 0) {
    n = 1;
    if (!at_command_letter() && parse_number(S.par_real[1], S.par_int[1]) != 0) n = 2;
  }
  const int32_t c = S.cur_char;
  if (n > 0 && !at_command_letter() && c != ';' && c != -1 && S.end_of_input == 0) S.coords_pending = 1;
  // The file ended in half a pair, or straight after a number's last digit.
  if (n > 0 && S.end_of_input != 0 && c == -1 &&
      (n == 1 || (S.prev_char >= '0' && S.prev_char <= '9') || S.prev_char == '.'))
    note_command_cut();
  transform_params(S.relative_mode != 0 ? 0 : 1);
  S.par_count = n;
  return n;
}

void reset_window_to_page() {
  S.window_off = 1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  transform_point(0, 0, x1, y1, 1);
  transform_point(S.hardclip_x, S.hardclip_y, x2, y2, 1);
  S.window_xmin = std::min(x1, x2);
  S.window_xmax = std::max(x1, x2);
  S.window_ymin = std::min(y1, y2);
  S.window_ymax = std::max(y1, y2);
  S.page_window[0] = S.window_xmin;
  S.page_window[1] = S.window_ymin;
  S.page_window[2] = S.window_xmax;
  S.page_window[3] = S.window_ymax;
}

// ---- Moves ----

void cmd_pa(int32_t read) {
  S.relative_mode = 0;
  if (read != 0) read_coord_pair();
  if (S.par_count > 0) {
    S.pen_x = S.par_real[0];
    S.pen_y = S.par_real[1];
    if (S.poly_mode != 0 || S.pen_down == 1) add_path_point(S.pen_x, S.pen_y, 0, 0);
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  draw_label(1);
}

void cmd_pu(int32_t read) {
  if (read != 0) read_coord_pair();
  flush_path();
  if (S.par_count > 0) {
    if (S.relative_mode != 0) {
      S.pen_x += S.par_real[0];
      S.pen_y += S.par_real[1];
    } else {
      S.pen_x = S.par_real[0];
      S.pen_y = S.par_real[1];
    }
    if (S.poly_mode != 0) add_path_point(S.pen_x, S.pen_y, 0, 0);
  }
  S.cr_x = S.pen_x;
  S.cr_y = S.pen_y;
  draw_label(1);
}

// ---- The open path ----

void add_path_point(double x, double y, double bulge, int32_t flags) {
  if (S.poly_mode != 0) {
    poly_add_vertex(x, y, bulge, flags);
    return;
  }
  if (fill_is_pending() != 0) fill_polygons(0, 1);
  path_add_vertex(x, y, bulge, flags);
}

void path_add_vertex(double x, double y, double bulge, int32_t flags) {
  extend_extents(x, y);
  if (S.path_count == 0) {
    S.path_count = 1;
    S.path_start_x = x;
    S.path_start_y = y;
    return;
  }
  if (S.path_count == 1) {
    path_begin();
    if (S.path_count == 0) return;  // no room for the stroke
  }
  int32_t& count = vertex_buffer_count();
  if (count >= vertex_buffer_size()) return;
  BufferVertex* v = vertex_buffer_data();
  v[count] = BufferVertex{};
  v[count].x = x;
  v[count].y = y;
  if ((flags & 1) != 0 && count > 0) v[count - 1].bulge = bulge;
  ++S.path_count;
  ++count;
  if (count == kPolylineBatch && S.window_off != 0 && !has_arc_segment(v, count)) {
    // A full run of a long stroke becomes its curve now and the stroke goes
    // on from the run's last vertex, as the polyline builder splits a whole
    // stroke (a full run's last vertex starts the next run): the curves are
    // the same, and a PD of a million points no longer holds them all in
    // the vertex buffer. A stroke cut at an input window, or with arc
    // segments (where runs also end), is kept whole until the pen lifts.
    emit_path();
    S.path_count = 1;
    S.path_start_x = x;
    S.path_start_y = y;
    // The run's last vertex alone, should the pen lift there, is no dot.
    S.pen_down_resume = 1;
    return;
  }
  vertex_buffer_reserve();
}

void path_begin() {
  stage_plain_polyline();
  ++S.entity_count;
  select_pen_layer();
  vertex_buffer_cursor() = 0;
  vertex_buffer_free();
  if (vertex_buffer_reserve() == 0) {
    ctrace_printf("MEM ALLOC ERR :\n");
    S.path_count = 0;
    return;
  }
  BufferVertex* v = vertex_buffer_data();
  v[0] = BufferVertex{};
  v[0].x = S.path_start_x;
  v[0].y = S.path_start_y;
  vertex_buffer_count() = 1;
  if (vertex_buffer_reserve() == 0) {
    ctrace_printf("MEM ALLOC ERR :\n");
    S.path_count = 0;
    vertex_buffer_count() = 0;
    return;
  }
  S.path_count = 1;
}

void flush_path() {
  if (S.pen_down != 1) return;
  S.pen_down = 0;
  // In polygon mode the points went to the polygon lists: there is no
  // stroke to emit.
  if (S.poly_mode == 0) emit_path();
  S.pen_down_resume = 0;
}

namespace {
int64_t* plot_stroke_counter = nullptr;
}

void set_plot_stroke_counter(int64_t* counter) { plot_stroke_counter = counter; }

void emit_path() {
  polyline_state.constant_width = 0;
  if (S.path_count < 1) {
    S.path_count = 0;
    return;
  }
  if (S.path_count == 1 && vertex_buffer_count() != 1) {
    path_begin();
    if (S.path_count == 0) return;
  }
  BufferVertex* v = vertex_buffer_data();
  if (S.path_count == 2 && same_point(v[0], v[1])) S.path_count = 1;
  if (S.path_count == 1 && S.pen_down_resume == 0) {
    // A dot: half a plotter unit along the plot's x axis.
    double ux = 0, uy = 0;
    inverse_transform(v[0].x, v[0].y, ux, uy);
    ux += S.scaling_on != 0 ? 0.5 / S.scale_x : 0.5;
    v = vertex_buffer_data();
    v[1] = BufferVertex{};
    transform_point(ux, uy, v[1].x, v[1].y, 0);
    S.path_count = 2;
  }
  vertex_buffer_count() = S.path_count;
  vertex_buffer_cursor() = 0;
  if (S.path_count >= 2 && plot_stroke_counter != nullptr) {
    ++*plot_stroke_counter;
  } else if (S.path_count >= 2) {
    if (S.window_off != 0) {
      int32_t kind = 6, closed = 0, status = 0;
      const DatabaseMark before = S.compact_strokes != 0 ? database_mark() : DatabaseMark{};
      PROCESS_LWPOLYLINE(kind, closed, status);
      // Plot coordinates are whole plotter units times the unit in most
      // plots: such a stroke keeps 8 bytes a vertex.
      if (S.compact_strokes != 0 && status == 0) compact_added_curve(before, S.plu_scale);
    } else {
      emit_clipped_path();
    }
  }
  S.path_count = 0;
  vertex_buffer_count() = 0;
  vertex_buffer_cursor() = 0;
  ++S.entity_count;
}

void extend_extents(double x, double y) {
  S.ext_xmin = std::min(S.ext_xmin, x);
  S.ext_xmax = std::max(S.ext_xmax, x);
  S.ext_ymin = std::min(S.ext_ymin, y);
  S.ext_ymax = std::max(S.ext_ymax, y);
}

// ---- Reset and release ----

void plot_interp_free_c() {
  free_hatch_patterns();
  poly_edges_free();
  vertex_buffer_free();
}

void plot_interp_reset() {
  plot_interp_free_c();
  S.frame_offset = 0;
  reset_fill_types();
  S.pen_down_resume = 0;
  read_pen_colours();
  read_pen_widths();
  S.pen_layer_made = 0;
  clear_staged_entity();
  S.in_guard = 0;
  S.cmd_count = 0;
  S.page_done = 0;
  S.entity_count = 0;
  S.scale_x = S.scale_y = 1.0;
  S.scale_offset_x = S.scale_offset_y = 0;
  if (S.continuing_page == 0) {
    S.lang_mode = 1;
    note_language();
    last_foreign_lang = -1;
    S.pjl_pcl_mode = 0;
    S.pcl_resolution = 300;
    S.pjl_ret_on = 0;
    S.initialised = 0;
    S.plotter_unit = 0.025;
    S.plu_scale = 0.025;
    S.rotation_swap = 0;
    S.hardclip_x = S.plot_length = 31400;
    S.hardclip_y = S.plot_width = 22450;
    S.page_size_set = 0;
    S.p1_x = S.p1_y = 0;
    S.p2_x = 31400;
    S.p2_y = 22450;
    S.use_p2 = S.p2_offset_x = S.p2_offset_y = 0;
    S.sc_xmin = S.sc_xmax = S.sc_ymin = S.sc_ymax = 0;
    S.rotation = 0;
    S.page_number = 0;
  }
  reset_label_state(S.continuing_page != 0 ? 0 : 1);
  reset_pcl_state(S.continuing_page != 0 ? 0 : 1);
  reset_window_to_page();
  S.scaling_on = 0;
  S.scale_type = 0;
  S.pe_base = 64;
  S.cur_width_index = 35;
  S.num_pens = S.default_num_pens;
  S.poly_first_point = S.poly_subpath_start = S.poly_mode = S.poly_fill_pending = S.poly_subpath_closed = 0;
  S.path_count = 0;
  S.pen_x = S.pen_y = S.cr_x = S.cr_y = 0;
  S.path_start_x = S.path_start_y = 0;
  S.ext_xmin = S.ext_ymin = 1e20;
  S.ext_xmax = S.ext_ymax = -1e20;
  S.cur_pen_width = S.default_pen_width;
  S.pen_down = 0;
  S.end_of_input = 0;
  S.cur_char = -1;
  S.coords_pending = 0;
  S.char_pushed_back = 0;
  S.par_count = 0;
  S.relative_mode = 0;
  S.tick_length = 0.5;
  S.first_pen_flag = 1;
  for (int32_t p = 0; p < kPlotPens; ++p) {
    S.pen_width_index[p] = 35;
    S.pen_width[p] = S.default_pen_width;
  }
  reset_pen_colours(-1);
  reset_pen_widths(-1);
  S.cur_pen = 1;
  S.cur_pen_layer = 1;
  S.cur_colour = int16_t(S.pen_colour[1]);
  reset_plot_linetypes();
  // The colour range of CR, and whether the last PC colour was its white or
  // black, start again with every sheet: a white pen of one file must not
  // leave the next file's fills out.
  for (int32_t c = 0; c < 3; ++c) {
    S.cr_black[c] = 0;
    S.cr_white[c] = 255;
  }
  S.colour_was_white = S.colour_was_black = 0;
  poly_buf_free();
  poly_buf2_free();
}
