#pragma once
// The routines of the plot reader's interpreter, by role: the input layer
// (the plot file, language detection, bytes, numbers and the command fetch),
// the output core (transform, moves and the open path), the command table
// and the handlers that later parts of the reader add to it.
#include <cstdint>
#include <string>

#include "plotimport/hpgl_state.h"

// ---- The plot file (plot_driver.cpp) ----

// Opens the open in progress's file for binary reading: 0, or 1 when it
// cannot be opened. Sets the reader's progress total to its size.
void plot_file_open(int32_t& status);
// Opens the named file (tests: the detection over byte strings); 0 or 1.
int32_t plot_file_open_path(const std::string& path);
void plot_file_close();
// The plot file's size.
int64_t plot_file_size();
// The bytes of the file's read buffer not taken yet: the byte readers take
// them from here, and call plot_stream_byte when there are none left.
struct PlotStreamBytes {
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
};
extern PlotStreamBytes plot_stream_bytes;
// The next byte of the stream (the buffer refilled when it is used up), -1
// at its end.
int32_t plot_stream_byte();
// The stream position (the bytes consumed from the file) and a seek back to
// one.
int64_t plot_stream_tell();
void plot_stream_seek(int64_t position);
// The last foreign language met (for the empty-drawing message).
int32_t plot_last_language();
// Page advance (PG, a form feed, ESC.) with PG) and RP.
void cmd_pg();
void cmd_rp();
// The current pen's first-selection flag (point files read it the same way).
void plot_first_pen_flag(int32_t& flag);

// ---- Detection and input (plot_input.cpp) ----

// 1 plot data found (the look-ahead buffer positioned at it), 0 none, -1
// CalComp, -2 DMP, -4 PostScript.
int32_t plot_sniff();
// The look-ahead buffer from the read position to its end (tests).
std::string plot_sniff_rest();
// The main loop of one sheet.
void plot_run_sheet();
// A PCL or PostScript job skipped up to a return to HP-GL/2.
void skip_to_hpgl();
void note_language();
// The byte readers.
int32_t read_byte();
int32_t next_char();
int32_t next_command_char();
bool is_number_char(int32_t c);
bool at_command_letter();
// True while the look-ahead buffer holds bytes the readers hand out before
// the stream's.
bool plot_sniff_pending();
// The next command's code without consuming it.
int32_t peek_next_command();
// 1 when the next command is LB, which is then consumed; otherwise nothing
// is consumed.
int32_t next_is_label();
// Input positions for a look-ahead.
struct PlotInputPosition {
  int32_t sniff_pos = 0;
  int64_t stream_pos = 0;
};
PlotInputPosition save_input_position();
void restore_input_position(const PlotInputPosition& position);
// Bytes of the file after the read position.
int64_t plot_bytes_left();
// Forgets the look-ahead buffer and any cut noted (a new file).
void reset_plot_input();
// The file position of the next byte the readers hand out.
int64_t plot_input_offset();
// The input ended inside a command (a label without its terminator, an
// encoded polyline without its ";", half a coordinate pair, a separator
// with nothing after it, an escape sequence cut short): the file position
// where that command began is kept, the first one only.
void note_command_cut();
void note_input_cut(int64_t at);
// The position kept, -1 when the input ended between commands.
int64_t plot_input_cut_at();

// ---- Numbers and parameters (plot_numbers.cpp) ----

// Numbers: 1 when one was read.
int32_t parse_number(double& value, int32_t& ivalue);
int32_t read_real_param(double& value);
int32_t read_int_param(int32_t& value);
int32_t read_params(int32_t n);
void clear_params(int32_t n);

// ---- PJL job lines (plot_pjl.cpp) ----

// One step of the main loop while the input is PJL: one line read and run.
void pjl_step();
// Forgets the last PJL line (a new file).
void reset_pjl_line();

// ---- Commands (hpgl_commands.cpp) ----

// The command code of two upper-case letters (1..95), 0 when none.
int32_t hpgl_lookup_mnemonic(const char mnemonic[2]);
void hpgl_dispatch(int32_t code);
void cmd_in();
void cmd_pd(int32_t read);
void cmd_pr(int32_t read);

// ---- Output core (plot_output.cpp) ----

void transform_point(double x, double y, double& out_x, double& out_y, int32_t with_offsets);
void transform_point_plain(double x, double y, double& out_x, double& out_y);
void inverse_transform(double x, double y, double& out_x, double& out_y);
void transform_params(int32_t with_offsets);
int32_t read_coord_pair();
void reset_window_to_page();
void cmd_pa(int32_t read);
void cmd_pu(int32_t read);
void add_path_point(double x, double y, double bulge, int32_t flags);
void path_add_vertex(double x, double y, double bulge, int32_t flags);
void path_begin();
void flush_path();
void emit_path();
// Benchmarks of the interpreter alone: while a counter is set, finished
// strokes are counted in it instead of built (nullptr builds them again).
void set_plot_stroke_counter(int64_t* counter);
void extend_extents(double x, double y);
void plot_interp_reset();
void plot_interp_free_c();

// ---- Scaling points, user units, window, rotation, page (plot_scaling.cpp) ----

void cmd_ip();
void cmd_ir();
void cmd_sc();
void cmd_iw();
// RO; read 0: no angle (rotation 0), as IN runs it.
void cmd_ro(int32_t read);
void cmd_ps();
void cmd_fr();

// ---- Encoded polylines, edge rectangles and ticks (plot_encoded.cpp, plot_edges.cpp) ----

void cmd_pe();
// One number of the encoded data (pe_number_bad set when a byte is no digit).
double pe_read_number(int32_t have_first, int32_t& ivalue);
// EA (code 39) or ER (40).
void cmd_edge_rect(int32_t code);
void cmd_xt();
void cmd_yt();
void cmd_tl();

// ---- Circles and arcs (plot_arcs.cpp) ----

void cmd_ci();
// AA (code 10) or AR (11).
void cmd_arc(int32_t code);
// AT (code 27) or RT (28).
void cmd_arc3(int32_t code);
void cmd_ew();
// Cubic Bezier curves: BZ absolute, BR relative to the pen.
void cmd_bz();
void cmd_br();

// ---- Line types (plot_linetypes.cpp) ----

// The 17 patterns back to the built-in ones, no line types made, solid
// lines: at every sheet start.
void reset_plot_linetypes();
void cmd_lt();
void cmd_ul();
// The elements of the pattern of HP-GL/2 line type t (at most 13); their
// count.
int32_t plot_pattern_elements(int32_t type, double* elements);

// ---- Clipping to the input window (plot_clipping.cpp) ----

// 1 when the point lies in the input window (bounds included) or no window
// is in force.
int32_t point_in_window(double x, double y);
// Segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4): 0 when they do not meet,
// 2 when they lie on one line and their boxes overlap, 1 with the meeting
// point in x, y.
int32_t seg_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y);
// The open path in the vertex buffer emitted as one polyline per piece
// inside the input window.
void emit_clipped_path();

// ---- Pens (plot_pens.cpp, plot_settings.cpp) ----

// The current pen's layer, colour and width made the current properties.
void select_pen_layer();
// The 256 pen layers of the reader's layer table, none entered yet.
void build_pen_layers();
// The default pen colours and widths of the settings for this file.
void read_pen_colours();
void read_pen_widths();
// Pen p's colour or width back to its default (-1: every pen).
void reset_pen_colours(int32_t pen);
void reset_pen_widths(int32_t pen);
// SP, PW (read 0: the numbers already in par_real), NP, PC, CR.
void cmd_sp(int32_t read);
void cmd_pw(int32_t read);
void cmd_np();
void cmd_pc();
void cmd_cr();
// The palette colour nearest to r, g, b in the colour range of CR.
int32_t map_rgb_to_colour(int32_t r, int32_t g, int32_t b);

// ---- Labels (plot_labels.cpp) ----

// symbol 0: LB, its text read from the input; 1: symbol mode's character
// (or a disc for ".") centred on the pen after a move with a point, when
// symbol mode is on.
void draw_label(int32_t symbol);
// The corners (x, y four times) of the box of a label line whose origin is
// (x, y), aligned and turned as labels are.
void label_box(const std::string& text, double x, double y, double height, double corners[8]);
// 1 when more than two corners of the line's box lie in the input window
// (always without a window).
int32_t label_visible(const std::string& line, double x, double y);
// The line as one text, or with vertical labels one text per character.
void emit_text_line(double x, double y, const std::string& line);
// The pen past the line along the label direction (not for centred origins).
void advance_after_label(const std::string& line);
// A new stroke at the pen (the pen was down before a move that drew nothing).
void restart_stroke_at_pen();

// ---- Label fonts, sizes, directions and origins (plot_label_state.cpp) ----

// Font definition i back to the default size (applied unless SI set one).
void reset_font_def(int32_t i);
// Definition i's size made the character size in force (drawing units) and
// its width factor the staged texts'.
void apply_font_def(int32_t i);
void set_font_pitch(int32_t font, double pitch);
void set_font_height(int32_t font, double points);
// The text-style entry of HP-GL/2 typeface t, appended when new; the font's
// typeface becomes it.
int32_t lookup_text_style(int32_t font, int32_t typeface);
// The width of the text in the current font, drawing units.
double label_text_width(const std::string& text);
// The alignment and offsets of the label origin in force.
void compute_label_origin();
// The label state at a sheet start (first_sheet 1: also what a file's later
// sheets keep).
void reset_label_state(int32_t first_sheet);
// DF's part: no size set, both fonts at their default size.
void reset_fonts_to_defaults();
// The label keys of section "Settings" (the section selected).
void read_label_settings();
// SR's size again from P1 and P2 while relative sizes are on.
void follow_relative_size();
void cmd_dt();
void cmd_sd();
void cmd_ad();
void cmd_ss();
void cmd_sa();
void cmd_si();
void cmd_sr();
void cmd_di();
void cmd_dr();
void cmd_dv();
void cmd_lo();
void cmd_cp();
void cmd_sm();
void cmd_tr();

// ---- Fill types and hatch patterns (plot_fill_types.cpp) ----

// A family of parallel hatch lines: its direction (radians) and the offset
// from one line to the next (drawing units).
struct PlotHatchLine {
  double angle = 0, offset_x = 0, offset_y = 0;
};
// A hatch pattern: one family, or two crossing at a right angle.
struct PlotHatchPattern {
  std::string name;
  int32_t line_count = 1;
  PlotHatchLine lines[2];
};
// The name of the pattern of that cross flag, spacing and angle (degrees);
// the spacing is converted to drawing units on the way: user units (with
// SC), or percent of the P1-P2 diagonal for 0 (1 percent) and below.
std::string hatch_pattern_name(int32_t cross, double& spacing, int32_t angle);
// The index of the pattern of that name (case ignored), -1 when none.
int32_t find_hatch_pattern(const std::string& name);
// The pattern of the cross flag, spacing and angle, made when new (turned by
// the plot's rotation); its index, -1 when it could not be added.
int32_t make_hatch_pattern(int32_t cross, double spacing, int32_t angle);
// Pattern i of this sheet, null when there is none.
const PlotHatchPattern* plot_hatch_pattern(int32_t index);
int32_t plot_hatch_pattern_count();
void free_hatch_patterns();
// Solid fills, no patterns, every raster level 100: at every sheet start.
void reset_fill_types();
void cmd_ft();
void cmd_rf();

// ---- Polygon mode, fills and outlines (plot_polygons.cpp) ----

// 1 while a closed polygon waits for its fill.
int32_t fill_is_pending();
// Polygon mode ended and both polygon lists emptied.
void clear_polygon_mode();
// A point of the polygon being drawn (in both lists).
void poly_add_vertex(double x, double y, double bulge, int32_t flags);
// PM (read 0: mode 0 without reading).
void cmd_pm(int32_t read);
// FP (read 1, deferred 0), a fill without reading (0, 0) or the making of a
// pending fill (deferred 1).
void fill_polygons(int32_t read, int32_t deferred);
// EP (now 0: waits for an FP that follows directly).
void cmd_ep(int32_t now);
// RA (code 42) or RR (43).
void cmd_fill_rect(int32_t code);
// A solid disc of the radius (drawing units) at the pen: a circle entity
// and a plane bounded by it.
void draw_filled_disc(double radius);
// WG: a solid sector, or the disc for a sweep of a full turn or more.
void cmd_wg();
// The fill list emptied and a rectangle from the pen to (x, y), drawing
// units, filled without outline.
void fill_rectangle_to(double x, double y);
// The next vertex run of the outline edges for DXFIN_LWPOLYLINE2: up to
// 16,000 vertices (x, y, z), their count, the direction triple, the line
// weight code (-4: width is a pen width in mm), the closed bit, more (1:
// further vertices follow) and a status.
using PlotRunSupplier = void (*)(double* points, int32_t& count, double* direction, int32_t& weight,
                                 double& width, int32_t& closed, int32_t& more, int32_t& status);
void plot_edge_runs(double* points, int32_t& count, double* direction, int32_t& weight, double& width,
                    int32_t& closed, int32_t& more, int32_t& status);
// The supplier DXFIN_LWPOLYLINE2 takes its runs from (tests set their own;
// nullptr restores plot_edge_runs).
void set_plot_run_supplier(PlotRunSupplier supplier);
