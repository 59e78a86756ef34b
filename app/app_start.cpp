#include "app/app_start.h"

#include <QThread>

#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/open_queue.h"
#include "app/dialog_toolkit.h"
#include "app/frame_bars.h"
#include "app/menu_states.h"
#include "app/frame_windows.h"
#include "app/help_dde.h"
#include "app/main_loop.h"
#include "app/single_instance.h"
#include "display/image_saving.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "dwgread/converter_status.h"
#include "graphics/device_open.h"
#include "graphics/view_window.h"
#include "inquiry/measure_ini.h"
#include "markup/attdef_ini.h"
#include "platform/heap_pages.h"
#include "print/email_pdf.h"
#include "print/printcmd_ini.h"
#include "resources/string_table.h"
#include "runtime/checked_alloc.h"
#include "runtime/engine_startup.h"
#include "runtime/exit_hook.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "geometry/upcalls.h"
#include "text/glyph_cache.h"

namespace {
int32_t g_toolbars_created = 0;
int32_t g_engine_started = 0;

// An engine string slot receives a path whole, blank-filled to 256.
void path_to_slot(int32_t slot, const std::string& path) { put_cstring(slot, path.c_str()); }
}  // namespace

void fatal_start_error(int32_t n) {
  errPrint(1, n);
  fatal_error_exit();  // not reached: errPrint ends the program
}

int32_t toolbars_created() { return g_toolbars_created; }
int32_t engine_started() { return g_engine_started; }

int32_t app_start(ArgList list) {
  reset_startup_done();  // queued files wait for the start-up delay
  // A batch job without a display, and a hidden run with one, answers the
  // boxes of its set-up as well (a user folder it cannot make): nobody could
  // answer them, and the run would wait for ever. The switches are read
  // after the set-up, so the hidden ones are looked for here.
  if (unattended_run() || (batch_job() && names_hidden_switch(list))) answer_questions_unattended();
  init_user_dirs();
  if (second_copy_flag() && !is_cd_mode(list)) {
    // A second copy keeps its own user settings beside the first copy's.
    const std::string user = user_ini_path();
    set_user_ini_path(user.substr(0, user.rfind('/') + 1) + "vtuser2.ini");
  }
  check_user_path(1);
  if (second_copy_flag()) {
    // The engine locks its scratch file while it runs: a second copy keeps
    // its own in a folder of its own, so that both copies can run.
    const std::string folder = std::string(get_workfile_dir()) + "copy2/";
    if (make_dir(folder) == 0) {
      put_cstring(1, folder.c_str());
      SET_LOCK_CHECK_PATH();
    }
  }
  if (network_server() || is_cd_mode(list)) {
    set_main_ini_path(std::string(get_program_dir()) + "vistrane.ini");
  }
  // A batch job keeps its work files and settings copies to itself, so that
  // several runs, and a window beside them, never meet in one file.
  if (batch_job()) use_private_work_folder();
  // The PDFs e-mailed in an earlier run have been handed to the mail
  // program by now (a second copy leaves the first copy's alone).
  if (!second_copy_flag()) empty_email_pdf_folder();
  const std::string program = get_program_dir();
  set_printcmd_ini_path(program + "printcmd.ini");
  set_attdef_ini_path(program + "attdef.ini");
  set_measure_ini_path(program + "measure.ini");

  // "/XRUN" as a whole argument ends the program before anything is made.
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i] == "/XRUN") {
      QThread::msleep(2000);
      program_exit(1);
    }
  }

  ini_set_file(main_ini_path().c_str());
  ini_set_section("Vistrane 9.0");
  char install[kMaxPath] = {};
  ini_get_string("VOR2", "", install, sizeof install);
  if (install[0] != '\0' && is_dir(install)) set_app_dir(install);

  int32_t count = prescan_switches(-1, static_cast<int32_t>(list.size()), list);
  list.resize(count);
  parse_command_line(count, list);
  // Without a display no window can be seen or closed: a batch job runs
  // hidden and ends after its work.
  if (unattended_run() && hidden_mode() == 0) {
    set_hidden_mode(1);
    set_confirm_quit_pref(0);
  }
  if (unattended_run()) answer_questions_unattended();

  path_to_slot(1, main_ini_path());
  path_to_slot(2, user_ini_path());
  start_ctrace(0);
  trace_version();
  FOR_SET_INIFILE();
  if (menu_update_failed()) ctrace_printf("ERROR:MENU FAILED\n");

  if (!create_frame_window()) fatal_start_error(3);
  if (!init_dialog_fonts()) fatal_start_error(4);
  g_toolbars_created = create_toolbars();
  if (!g_toolbars_created) fatal_start_error(5);
  start_engine();
  read_imaging_ini();
  build_menus();
  dde_start();
  run_startup_switches(count, list);
  free_argv(list);
  return main_loop();
}

void start_engine() {
  init_glyph_cache();
  attach_view_window(view_window());
  // A hidden run shows no view until it is asked to (its image saves and
  // prints draw pictures of their own).
  keep_view_bitmaps_small(hidden_mode() != 0 ? 1 : 0);
  J6INIT();
  g_engine_started = 1;
  enable_view_paint();
}

void close_engine_graphics() {
  int32_t one = 1;
  FINITT(one);
  closeg();
}

int32_t shutdown() {
  keep_heap_until_exit(true);
  if (ICLOSE_ALL_DRAWINGS() == 2) {
    keep_heap_until_exit(false);
    return 2;
  }
  free_toolbars();
  exit_program();
}

void exit_program() {
  refresh_help_file();
  close_engine_graphics();
  if (g_toolbars_created) save_window_placement();
  free_runtime_dialogs();
  destroy_frame_windows();
  dde_stop();
  free_toolkit_list();
  explain_failed_run();
  close_ctrace();
  stop_handover_server();
  remove_private_work_folder();
  program_exit(command_line_failed() != 0 ? 1 : converter_exit_status());
}

void exit_program_f() { exit_program(); }

void hourglass_c(int32_t& flag) {
  set_busy_cursor((flag & 0xff) != 0 ? 1 : 0);
  flush_buttons();
}

void pause_for_key() {
  int32_t code = -1, flag = 0;
  PAUSPK(code, flag);
}

void command_loop_hook() {}
