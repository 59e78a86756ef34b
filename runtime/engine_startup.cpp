/*
 * Brings the engine up in two stages. The first copies ini names and folders from the Windows
 * layer's string slots into XJFNAM and XJPAWD, then starts the trace, which needs the work folder.
 * The second prepares the stacks and tables, opens the graphics device, turns ini values into
 * display and import settings and clears the database. The date it reads on the way is stamped on
 * the drawing only after that clearing.
 */
#include "runtime/engine_startup.h"

#include <cmath>

#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/engine_trace.h"
#include "runtime/int_stacks.h"
#include "runtime/number_text.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// The result starts as def, and both names are copied into 32-character fields for the reader;
// file is kMainIni or kUserIni.
int32_t ini_int(const char* section, const char* key, int32_t def, int32_t file) {
  FixedText<32> s(section), k(key);
  int32_t value = def;
  XJ_GET_INI_INT(s, k, value, def, file);
  return value;
}

constexpr int32_t kMainIni = 0;
constexpr int32_t kUserIni = 1;

}  // namespace

void FOR_SET_INIFILE() {
  set_fpu_mode();
  int32_t slot = 1, size = 256, len = 0;
  RETRIEVE_C_STRING(slot, XJFNAM.main_ini, size);
  slot = 2;
  RETRIEVE_C_STRING(slot, XJFNAM.user_ini, size);
  // Slot 1 is used again after each pass_ call, so its text must be fetched before the next such
  // call.
  pass_workfile_dir();
  slot = 1;
  RETRIEVE_C_STRING_LEN(slot, XJPAWD.work_dir, size, len);
  XJPAWD.work_dir_len = len;
  pass_program_dir();
  slot = 1;
  RETRIEVE_C_STRING_LEN(slot, XJPAWD.program_dir, size, len);
  XJPAWD.program_dir_len = len;
  INIT_TRACE();
}

// A factor out of range becomes 0.5 and is not moved to the nearer bound: 20.5 gives 0.5, while
// 20.0 stays.
void READ_HPGL_PREFS(int32_t& thick_lines, double& thick_factor) {
  thick_lines = ini_int("Prefs", "ThickLines", 0, kUserIni);
  FixedText<32> key("ThickFactor");
  double def = 0.5;
  GET_PREFS_REAL(key, thick_factor, def);
  // Single-precision bounds widened: a stored 0.005 stays.
  if (thick_factor < static_cast<double>(0.005f) || thick_factor > 20.0) thick_factor = 0.5;
}

// A stored 0 gives mode 1, but XJ0000 reads a missing key as 1, which gives mode 0.
int32_t empty_block_mode(int32_t del_empty_blocks) {
  if (del_empty_blocks == 1) return 0;
  if (del_empty_blocks == 2) return 2;
  return 1;
}

// For 1193046 red is 18, the rest 13398 gives green 52, and the remainder by 256 gives blue 86. A
// negative value would leave negative parts.
void UNPACK_RGB(int32_t& packed, int32_t& red, int32_t& green, int32_t& blue) {
  red = packed / 65536;
  green = (packed - red * 65536) / 256;
  blue = packed % 256;
}

// Year 11, month 3 and day 7 give 110000 + 300 + 7 = 110307.
void IXDATE(int32_t& date) {
  int32_t year = 0, month = 0, day = 0;
  get_current_date(year, month, day);
  date = year * 10000 + month * 100 + day;
}

void IXDAT1(int32_t& date) {
  int32_t view = 1;
  clear_viewport(view);
  IXDATE(date);
  POPTXS();
}

void XJ0000() {
  istacks_init();
  if (get_draworder_pref() == 1) set_explicit_draw_order();
  XJCHA0.code_0 = 48;
  XJCHA0.code_9 = 57;
  RDCOLR_1();
  set_database_bases();
  XJMENU.popup_window = 0;
  openg();
  flush_drawing();
  RDCOLR_2();
  double lt_scale = 1.0;
  set_line_type_scale(lt_scale);
  int32_t date = 0;
  IXDAT1(date);
  double mm = 0.0;
  get_mm_per_pixel(mm);
  int32_t border = 17;
  set_pixel_metrics(mm, border);
  // Any nonzero FTRACE becomes 1 here; the trace level itself is kept in TRACE.i_trace.
  XJTRON.trace_to_file = ini_int("Miscellaneous", "FTRACE", 0, kMainIni) != 0 ? 1 : 0;
  double zoom = std::sqrt(2.0), pan = 0.1;
  set_zoom_steps(zoom, pan);
  int32_t ttf = ini_int("Miscellaneous", "TTF", 0, kMainIni);
  int32_t axes = ini_int("Prefs", "AxesPrefs", 1, kUserIni);
  int32_t tracking = ini_int("Prefs", "TrackingPrefs", 0, kUserIni);
  int32_t thick_lines = 0;
  double thick_factor = 0.5;
  // One read serves two later calls: thick_lines goes to the display modes, thick_factor to the
  // import settings.
  READ_HPGL_PREFS(thick_lines, thick_factor);
  set_display_modes(ttf, axes, tracking, thick_lines);
  int32_t explode_circles = ini_int("Prefs", "ExplodeCircles", 0, kMainIni);
  int32_t explode_blocks = ini_int("Prefs", "ExplodeBlocks", 0, kMainIni);
  int32_t empty_mode = empty_block_mode(ini_int("Prefs", "DelEmptyBlocks", 1, kMainIni));
  set_import_settings(explode_circles, explode_blocks, empty_mode, thick_factor);
  UFINIT();
  INITDO();
  INITT();
  LINB00();
  RDDEFT();
  TTF_PATHNAME();
  READ_TTF_MODE();
  int32_t full = 0;
  XJCLR(full);
  set_drawing_date_stamp(date);
  INIT_SESSION_HIST();
  CLR_SESSION_HIST();
  read_mouse_metrics();
  int32_t folders = 240;
  clean_temp_folders(folders);
  remove_temp_folder();
}

void J6INIT() {
  XJ0000();
  int32_t inactive = 0;
  CURACT(inactive);
  IROTL0();
  // The prompt is issued before RPOPTX so that it goes the way of the other start-up messages.
  int32_t prompt = 1034;
  C_PRNTZ(prompt);
  RPOPTX();
}
