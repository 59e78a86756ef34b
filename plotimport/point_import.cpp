// The point import's engine side: RDXYZ opens a point file as a new drawing
// (zoomed to what it holds, its points shown when it holds nothing else),
// XYZ_IMPORT reads one into the current drawing for an edition command
// (which leaves the view alone), INIT_NEW prepares an empty drawing.
#include <string>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/open_file_name.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "geometry/point_transforms.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/kernel.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/tables_section.h"
#include "import/upcalls.h"
#include "platform/unattended_boxes.h"
#include "plotimport/point_files.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "runtime/view_helpers.h"
#include "views/toggle_settings.h"
#include "views/view_commands.h"
#include "views/zoom_switches.h"

namespace {

int32_t g_zoom_mode = 1;

void point_hourglass(int32_t on) { HOURGLASS(on); }
void point_no_draw(int32_t on) { SET_NO_DRA_W(on); }
void point_progress_bar(int32_t on) { VW_SHOW_PROGRESS_BAR(on); }
void point_message_line(int32_t id) { C_PRNTZ(id); }

void INIT_XYZIN_CORE(int32_t& status) {
  DXF.tolerance = double(0.005f);
  DXF.running = 1;
  DXF.read_in_progress = 1;
  DXF.last_kind = DXF.last_entity = 0;
  DXF.plot_file_mode = 0;
  point_message_line(2432);
  status = 0;
  int32_t check = 0, ngas = 0, flags = 0, mode = 0, byte_count = 1, quiet = 0, explode = 0;
  init_reader(DXF.tolerance, check, ngas, flags, mode, byte_count, quiet, status, explode);
  if (status != 0) status = 1;
  g_zoom_mode = startup_zoom_import_mode(1);
}

void READ_XYZ_CORE(int32_t& status, int32_t kind) {
  point_hourglass(1);
  INIT_XYZIN_CORE(status);
  if (status == 0) xyz_read(kind);
  DXF.read_in_progress = 0;
}

// The points display switched on, drawn, its button set and the entry's
// display flags written.
void XYZ_DRAW_PTS() {
  if (points_shown() == 0) TOGGLE_DRAW_PTS();
  WRITE_ICUR_HIST_FLAGS();
}

// The file named in string slot 1 (its name on the message line); 0, or 1
// after the open error.
int32_t open_point_file(int32_t new_drawing) {
  const std::string name = get_cstring(1);
  FixedText<256> text(name);
  int32_t id = 1230;
  C_PRT1S(id, text);
  point_progress_bar(1);
  int32_t status = 0;
  xyz_open(status);
  if (status == 0) return 0;
  point_progress_bar(0);
  point_no_draw(0);
  int32_t error_id = 1146, length = int32_t(std::min<size_t>(name.size(), 256));
  CERR2(error_id, text, length);
  if (new_drawing != 0) DEL_LST_ADDED_FROM_SESSION_HIST();
  return 1;
}

void empty_drawing_message() {
  if (NOENTI() == 0) return;
  int32_t count = 2, first = 3181, bell = 0;
  C_MSG(count, first, bell);
  // A run that nobody watches does not see the window: a line names the file.
  if (unattended_message_boxes()) write_unattended_line("There is nothing to draw in " + get_cstring(1) + ".");
}

void end_of_read() {
  DXF.running = 0;
  DXF.read_in_progress = 0;
  point_hourglass(0);
  point_message_line(1034);
  reset_cursor_f();
}

void RDXYZ0(int32_t& kind, int32_t& status) {
  SET_NAMES();
  put_cstring(1, open_file_name().c_str());
  status = open_point_file(1);
  if (status == 0) {
    int32_t clear = 2;
    XJCLR(clear);
    double zero = 0;
    int32_t axes = -100;
    SETLAX(zero, zero, zero, zero, zero, zero, axes);
    READ_XYZ_CORE(status, kind);
    xyz_close();
    int32_t pen = 1;
    LINPE1(pen);
    if (status != -1) {
      int32_t id = 1224;
      C_PRNTZ_DXF(id);
    }
    if (status == 0 && NOENTI() != 0) {
      // Nothing readable: the entry goes with its message.
      empty_drawing_message();
      DEL_LST_ADDED_FROM_SESSION_HIST();
      status = -1;
    } else if (status == 0) {
      SET_OBL_CURSOR();
      INITDO();
      point_hourglass(1);
      int32_t on = 1, off = 0;
      SET_NO_STOP(on);
      point_no_draw(0);
      if (g_zoom_mode == 3) {
        ZOOM_STARTUP_VIEW();
      } else {
        int32_t fit = -1;
        XJZOOM(fit);
      }
      // Only the extents box beside the points: the points are shown.
      if (kind == 1 && XJCONT.count[1] <= 4 && XJCONT.count[2] == 0) XYZ_DRAW_PTS();
      SET_NO_STOP(off);
    } else {
      DEL_LST_ADDED_FROM_SESSION_HIST();
    }
    point_progress_bar(0);
    SET_DEFAULT_LAYER();
  }
  end_of_read();
}

}  // namespace

void INIT_NEW() {
  DXFIN_INIT_VARS();
  reset_xref_and_temp_state();
  int32_t folder = 0;
  MAKE_DF3_SUBDIR(folder);
}

void RDXYZ(int32_t& kind, int32_t& status) {
  INIT_NEW();
  XJCLR_NGAS();
  reset_markup_qa_state();
  point_no_draw(1);
  RDXYZ0(kind, status);
  reset_reader_state();
  FINISH_READ();
  RPOPTX();
}

void XYZ_IMPORT(int32_t& kind, int32_t& status) {
  status = open_point_file(0);
  if (status == 0) {
    READ_XYZ_CORE(status, kind);
    xyz_close();
    if (status != -1) {
      int32_t id = 1224;
      C_PRNTZ_DXF(id);
    }
    if (status == 0) empty_drawing_message();
    point_progress_bar(0);
  }
  reset_reader_state();
  end_of_read();
}
