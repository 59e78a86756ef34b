// The plot import driver: RDPLT reads a plot file sheet by sheet, each
// sheet (a page ended by a page advance after geometry) into a fresh
// drawing of the session list, the sheets of one file a group that the page
// commands step through. Here too: the plot file itself, the language
// detection's messages, the extents handed to the drawing, the page advance
// (PG, RP) and the curves built from the outline runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/compact_curves.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/open_file_name.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/splines.h"
#include "dwgread/staged_polyline.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "files/upcalls.h"
#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "geometry/upcalls.h"
#include "graphics/kernel_services.h"
#include "graphics/rubber_boxes.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/import_driver.h"
#include "import/line_weights.h"
#include "import/points_lines.h"
#include "import/polylines.h"
#include "import/tables_section.h"
#include "import/upcalls.h"
#include "plotimport/plot_import.h"
#include "documents/open_document.h"
#include "platform/unattended_boxes.h"
#include "resources/string_table.h"
#include "runtime/engine_messages.h"
#include "runtime/message_box.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/view_helpers.h"
#include "text/line_state.h"
#include "views/view_commands.h"
#include "views/zoom_switches.h"

PltinBlock PLTIN;
PlotStreamBytes plot_stream_bytes;

namespace {

// The plot file being read, through a buffer whose bytes the byte readers
// take straight from plot_stream_bytes (the stream's own byte reads lock it
// for every byte).
constexpr size_t kPlotBufferSize = 1 << 16;
struct PlotFile {
  std::FILE* stream = nullptr;
  std::string name;
  int64_t size = 0;
  std::vector<unsigned char> buffer;
  const unsigned char* buffer_begin = nullptr;  // the bytes read into the buffer
  int64_t buffer_start = 0;                     // the file position of buffer_begin
};
PlotFile plot;

// The buffer emptied, at the file position start.
void empty_plot_buffer(int64_t start) {
  plot.buffer_begin = plot_stream_bytes.next = plot_stream_bytes.end = nullptr;
  plot.buffer_start = start;
}

// The buffer refilled from the stream after what it held: false at the end
// of the file.
bool refill_plot_buffer() {
  if (plot.stream == nullptr) return false;
  plot.buffer_start += plot_stream_bytes.end - plot.buffer_begin;
  plot.buffer.resize(kPlotBufferSize);
  const size_t n = std::fread(plot.buffer.data(), 1, plot.buffer.size(), plot.stream);
  plot.buffer_begin = plot_stream_bytes.next = plot.buffer.data();
  plot_stream_bytes.end = plot.buffer_begin + n;
  return n > 0;
}

PlotRunSupplier run_supplier = nullptr;

void hourglass(int32_t on) { HOURGLASS(on); }
void no_draw(int32_t on) { SET_NO_DRA_W(on); }
void progress_bar(int32_t on) { VW_SHOW_PROGRESS_BAR(on); }
void message_line(int32_t id) { C_PRNTZ(id); }

// A run that nobody watches gets the message window's news as a line of its
// own, naming the file (the window itself is not shown there).
void tell_unattended(const std::string& text) {
  if (unattended_message_boxes()) write_unattended_line(text);
}

// The running extents of the sheet handed to the drawing.
void set_plot_extents() {
  double ext[6] = {S.ext_xmin - 1, S.ext_ymin - 1, 0, S.ext_xmax + 1, S.ext_ymax + 1, 0};
  double rlim[4] = {S.ext_xmin - 10, S.ext_ymin - 10, S.ext_xmax + 10, S.ext_ymax + 10};
  SET_EXTENTS(ext, rlim);
}

// The C entry of one sheet.
void plot_interpret(int32_t& more, int32_t& status) {
  status = 0;
  S.continuing_page = more != 0 ? 1 : 0;
  plot_interp_reset();
  if (S.continuing_page == 0) {
    read_hpgl_ini();
    // The settings' own pen widths stand from the start, not only after an IN.
    reset_pen_widths(-1);
    S.cur_width_index = S.pen_width_index[S.cur_pen];
    S.cur_pen_width = S.pen_width[S.cur_pen];
    reset_window_to_page();
    status = plot_sniff();
    if (status < 1) return;
  }
  reader_progress.file_size = plot.size;
  reader_progress.bytes_read = plot_stream_tell();
  build_pen_layers();
  select_pen_layer();
  step_import_progress();
  plot_run_sheet();
  set_plot_extents();
  more = S.page_done != 0 && S.end_of_input == 0 ? 1 : 0;
  if (S.end_of_input != 0 && S.continuing_page != 0) {
    more = -1;
    S.page_done = 0;
  }
}

// The import prepared for one sheet: 0, or 1 when the reader cannot start.
void INIT_PLTIN_CORE(int32_t& status) {
  DXF.tolerance = double(0.005f);
  DXF.running = 1;
  DXF.read_in_progress = 1;
  DXF.in_block = 0;
  DXF.entities_section = 0;
  DXF.last_kind = DXF.last_entity = 0;
  message_line(2432);
  status = 0;
  int32_t check = 0, ngas = 0, flags = 0, mode = 0, byte_count = 1, quiet = 0, explode = 0;
  init_reader(DXF.tolerance, check, ngas, flags, mode, byte_count, quiet, status, explode);
  if (status != 0) {
    status = 1;
    return;
  }
  DXF.plot_file_mode = 1;
  PLTIN.zoom_mode = startup_zoom_import_mode(1);
}

void READ_PLT_CORE(int32_t& status, int32_t& more) {
  INIT_PLTIN_CORE(status);
  if (status == 1) {
    // No further sheet either: the sheet loop must end.
    more = 0;
    return;
  }
  plot_interpret(more, status);
  if (status >= 0 && more >= 1) {
    double one = 1.0;
    XJSSC2(one);
  }
  if (status < 0) {
    int32_t id = 3356 + status, one = 1, bell = -1;
    hourglass(0);
    C_MSG(one, id, bell);
    tell_unattended(PLTIN.sheet_name + ": " + res_text(id));
    hourglass(1);
    status = -1;
  }
  DXF.read_in_progress = 0;
}

// One sheet into a fresh drawing.
void RDPLT0(int32_t& rotation, int32_t& more, int32_t& markups, int32_t& status) {
  SET_NAMES();
  status = 0;
  progress_bar(1);
  if (more == 0) {
    const std::string& name = open_file_name();
    PLTIN.sheet_name = name;
    FixedText<256> text(name);
    int32_t id = 1230;
    C_PRT1S(id, text);
    int32_t slot = 1;
    ASSIGN_C_STRING(slot, text);
    plot_file_open(status);
    if (status != 0) {
      progress_bar(0);
      no_draw(0);
      int32_t error_id = 1146, length = int32_t(std::min<size_t>(name.size(), 256));
      CERR2(error_id, text, length);
      DEL_LST_ADDED_FROM_SESSION_HIST();
      status = 1;
      return;
    }
  }
  int32_t clear = 2;
  XJCLR(clear);
  XJVWHD.plot_file = 1;
  double zero = 0;
  int32_t axes = -100;
  SETLAX(zero, zero, zero, zero, zero, zero, axes);
  // A run that only saves images keeps the strokes as compact curves
  // (not under a rotation at load, nor with mark-ups read onto the plot).
  S.compact_strokes = only_images_saved() != 0 && rotation == 0 && markups == 0 ? 1 : 0;
  READ_PLT_CORE(status, more);
  // The sheets of a plot of several are kept in the session list, where a
  // drawing is stored away whole: their curves get their points back.
  if (more >= 1 || PLTIN.sheets > 1) expand_compact_curves();
  S.compact_strokes = 0;
  if (more < 1) plot_file_close();
  SET_ACTIVE_PEN();
  if (status != -1) {
    int32_t id = 1224;
    C_PRNTZ_DXF(id);
    SET_OBL_CURSOR();
    INITDO();
    DXFIN_DEL_PTS();
    int32_t flag = 1;
    ROTVIEW(rotation, flag);
    if (NOENTI() != 0) {
      no_draw(0);
      const int32_t lang = plot_last_language();
      int32_t count = 3, first = lang == 2 ? 3040 : lang == 4 ? 3043 : lang == 5 ? 3046 : 0, bell = 0;
      if (first == 0) {
        count = 2;
        first = 3181;
      }
      // An empty last sheet of a file of several is dropped silently.
      if (PLTIN.sheets < 2) {
        C_MSG(count, first, bell);
        const std::string language = first == 3181 ? "" : std::string(" ") + res_text(first + 1);
        tell_unattended("There is nothing to draw in " + PLTIN.sheet_name + language + ".");
      }
      DEL_LST_ADDED_FROM_SESSION_HIST();
      --PLTIN.sheets;
      status = -1;
    } else {
      int32_t on = 1, off = 0;
      SET_NO_STOP(on);
      if (more == 0 && markups == 0) no_draw(0);
      if (PLTIN.zoom_mode != 3 && first_view_unseen() != 0) {
        // A hidden run that only saves an image: the window's view is set
        // but not drawn (the image is drawn on its own), as for drawings.
        ZOOM_ALL_UNDRAWN();
      } else if (PLTIN.zoom_mode != 3) {
        int32_t fit = -1;
        XJZOOM(fit);
      } else {
        ZOOM_STARTUP_VIEW();
      }
      SET_NO_STOP(off);
      status = 0;
    }
  } else {
    DEL_LST_ADDED_FROM_SESSION_HIST();
  }
  if (more < 1 || status < 0) progress_bar(0);
  SET_DEFAULT_LAYER();
}

}  // namespace

// ---- The plot file ----

int32_t plot_file_open_path(const std::string& path) {
  plot_file_close();
  plot.name = path;
  plot.stream = std::fopen(path.c_str(), "rb");
  plot.size = 0;
  reset_plot_input();
  if (plot.stream == nullptr) return 1;
  plot.size = std::max<int64_t>(file_size(path), 0);
  reader_progress.file_size = plot.size;
  reader_progress.bytes_read = 0;
  return 0;
}

void plot_file_open(int32_t& status) { status = plot_file_open_path(open_file_name()); }

void plot_file_close() {
  if (plot.stream != nullptr) std::fclose(plot.stream);
  plot.stream = nullptr;
  empty_plot_buffer(0);
}

int64_t plot_file_size() { return plot.size; }

int32_t plot_stream_byte() {
  if (plot_stream_bytes.next == plot_stream_bytes.end && !refill_plot_buffer()) return -1;
  return *plot_stream_bytes.next++;
}

int64_t plot_stream_tell() { return plot.buffer_start + (plot_stream_bytes.next - plot.buffer_begin); }

void plot_stream_seek(int64_t position) {
  if (plot.stream == nullptr) return;
  // A look-ahead mostly goes back into the bytes still buffered.
  if (position >= plot.buffer_start && position <= plot.buffer_start + (plot_stream_bytes.end - plot.buffer_begin)) {
    plot_stream_bytes.next = plot.buffer_begin + (position - plot.buffer_start);
    return;
  }
  std::clearerr(plot.stream);
  if (std::fseek(plot.stream, long(position), SEEK_SET) == 0) empty_plot_buffer(position);
}

int32_t plot_last_language() { return last_foreign_lang; }

void plot_first_pen_flag(int32_t& flag) { flag = S.first_pen_flag; }

// ---- Sheet end ----

void cmd_pg() {
  if (fill_is_pending() != 0) fill_polygons(0, 1);
  if (S.lang_mode == 1) read_params(1);
  const int64_t left = plot_bytes_left();
  if ((plot.size > 2000 && left < 200) || (plot.size <= 2000 && left < plot.size / 10)) {
    S.end_of_input = 1;
    return;
  }
  if (S.entity_count == 0) return;
  S.page_done = 1;
  const PlotInputPosition at = save_input_position();
  const int32_t cur = S.cur_char, pushed = S.char_pushed_back, prev = S.prev_char, end = S.end_of_input;
  int32_t c = next_command_char();
  if (c == ';') c = next_command_char();
  bool keep = false;
  if (c == 'R' && next_command_char() == 'P') {
    cmd_rp();
    keep = true;
  } else {
    restore_input_position(at);
    S.char_pushed_back = 0;
    c = read_byte();
    for (int32_t k = 0; k < 3 && (c == ';' || c == '\n' || c == '\r'); ++k) c = read_byte();
    if (c == 27 && read_byte() == '.') keep = true;
  }
  if (!keep) {
    restore_input_position(at);
    S.cur_char = cur;
    S.char_pushed_back = pushed;
    S.prev_char = prev;
    S.end_of_input = end;
  }
  ++S.page_number;
  S.continuing_page = 1;
}

void cmd_rp() {
  int32_t copies = 0;
  const int32_t given = read_int_param(copies);
  if (S.entity_count > 0 && S.page_done == 0 && given != 0 && copies < 1) cmd_pg();
}

// ---- Engine entries ----

void SET_EXTENTS(double* ext, double* rlim) {
  for (int32_t i = 0; i < 3; ++i) {
    DXFHDR.extmin[i] = ext[i];
    DXFHDR.extmax[i] = ext[3 + i];
  }
  std::copy(rlim, rlim + 4, DXFHDR.limits);
  const double range[6] = {rlim[2], rlim[0], rlim[3], rlim[1], 0, 0};
  std::copy(range, range + 6, XJCONT.limits);
  if (ext[0] <= ext[3] && ext[1] <= ext[4]) {
    double* acc = XJCONT.extents;  // x max, x min, y max, y min, z max, z min
    acc[0] = std::max(acc[0], ext[3]);
    acc[1] = std::min(acc[1], ext[0]);
    acc[2] = std::max(acc[2], ext[4]);
    acc[3] = std::min(acc[3], ext[1]);
    acc[4] = std::max(acc[4], ext[5]);
    acc[5] = std::min(acc[5], ext[2]);
    DXFHDR.extmin[0] = acc[1];
    DXFHDR.extmin[1] = acc[3];
    DXFHDR.extmin[2] = acc[5];
    DXFHDR.extmax[0] = acc[0];
    DXFHDR.extmax[1] = acc[2];
    DXFHDR.extmax[2] = acc[4];
  } else {
    ZERO_EXTMINMAX();
  }
  double one = 1.0;
  XJSSC2(one);
  RANGE_1();
}

void set_plot_run_supplier(PlotRunSupplier supplier) { run_supplier = supplier; }

void DXFIN_LWPOLYLINE2(int32_t& ktype, int32_t& ierr) {
  ierr = 0;
  int32_t type = ktype;
  if (type == 34) {
    int32_t degree = 3;
    dxfin_get_spline_degree(degree);
    type = 10 * degree + 4;
  }
  static std::vector<double> points(3 * size_t(kPolylineBatch));
  const PlotRunSupplier supply = run_supplier != nullptr ? run_supplier : plot_edge_runs;
  for (int32_t more = 1; more != 0;) {
    int32_t count = 0, weight = 0, closed = 0, status = 0;
    double direction[3] = {0, 0, 0}, width = 0;
    supply(points.data(), count, direction, weight, width, closed, more, status);
    if (status != 0) {
      ierr = status;
      return;
    }
    if (count < 2) return;
    count = std::min(count, kPolylineBatch);
    int32_t mode = 1;
    const int32_t thick = weight == -4 ? MATCH_LWIDTH_PEN(width, mode) : ISET_LINETH(weight);
    int32_t layer = 0, pen = 0, ltype = 0, lineweight = 0;
    double constant = 0;
    get_markup_or_entity_props(layer, pen, ltype, lineweight, constant);
    if (count == 2) {
      SLINLA(layer);
      XJCML.pen_requested = pen;
      XJCML.ltype_requested = ltype;
      XJCML.thick_requested = thick;
      int32_t ends[2] = {0, 0}, refused = 0;
      DXF_ADD_LINE(points.data(), ends, refused);
      return;
    }
    const int32_t curve_type = closed != 0 ? -1 : type;
    const int32_t built = add_curve_through(points.data(), count, direction, curve_type, layer, pen, ltype, thick);
    if (built == 1) {
      ierr = 1;
      return;
    }
    if (built != 0) return;
  }
}

void RDPLT(int32_t& rotation, int32_t& markups, int32_t& status) {
  DXFIN_INIT_VARS();
  XJCLR_NGAS();
  reset_markup_qa_state();
  PLTIN.more = 0;
  DXF.plot_file_mode = 1;
  reset_xref_and_temp_state();
  PLTIN.sheets = 1;
  int32_t on = 1;
  FLAG_READING_DXF(on);
  int32_t folder = 0;
  MAKE_DF3_SUBDIR(folder);
  no_draw(1);
  hourglass(1);
  last_foreign_lang = -1;
  // Whether any sheet was kept: a dropped empty last sheet leaves the
  // others in the session list.
  int32_t kept = 0;
  for (;;) {
    RDPLT0(rotation, PLTIN.more, markups, status);
    if (status == 0) kept = 1;
    if (PLTIN.more < 1) break;
    ++PLTIN.sheets;
    FixedText<256> name(PLTIN.sheet_name);
    int32_t error = 0;
    ADD_TO_SESSION_HIST(name, PLTIN.sheets, PLTIN.sheets, error);
    if (error != 0) {
      --PLTIN.sheets;
      plot_file_close();
      break;
    }
  }
  plot_interp_free_c();
  plot_file_close();
  // A file that ended inside a command: what came before it is drawn, and
  // the place where it stopped is told.
  const int64_t cut = plot_input_cut_at();
  if (cut >= 0 && kept != 0) {
    msg_box(nullptr,
            PLTIN.sheet_name + " ends in the middle of a command at byte " + std::to_string(cut) +
                "; the plot is drawn up to there.",
            "Vistrane", kMbOk | kMbIconExclamation);
    note_open_incomplete();
  }
  const int32_t n = std::max(PLTIN.sheets, 0);
  int32_t current = session_list.hist_current;
  if (kept != 0 && n == 1) {
    int32_t one = 1;
    UPDATE_HIST_GROUP(current, one, one);
  }
  if (kept != 0 && n >= 2) {
    if (markups == 0) no_draw(0);
    int32_t count = n;
    for (int32_t k = 1; k <= n; ++k) {
      int32_t position = current - n + k, member = k;
      UPDATE_HIST_GROUP(position, member, count);
    }
    int32_t first = current - n + 1;
    GOTO_DRAWING(first);
  }
  status = kept != 0 ? 0 : status == 1 ? 1 : -1;
  DXF.running = 0;
  if (markups == 0) {
    reset_reader_state();
    FINISH_READ();
    RPOPTX();
    hourglass(0);
    message_line(1034);
    reset_cursor_f();
  }
}
