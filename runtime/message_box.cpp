/*
 * Shows message boxes for the engine and the Windows layer, and starts programs or opens
 * documents. Only msg_box, and error_box_cstr through it, obeys the silence flags; the other boxes
 * go straight to show_message_box or the recovery dialog and appear regardless. Most texts come
 * from the string table by number, some of them as formats filled in by str_printf.
 */
#include "runtime/message_box.h"

#include <cerrno>
#include <cstring>

#include "platform/desktop.h"
#include "platform/unattended_boxes.h"
#include "resources/string_table.h"
#include "runtime/path_names.h"
#include "runtime/recovery_dialog.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

int32_t msg_box(QWidget* owner, const std::string& text, const std::string& caption,
                int32_t style) {
  if (frame_quit_on_error() || frame_no_error_boxes()) {
    ctrace_printf("%s,%s\n", text.c_str(), caption.c_str());
    // A run that nobody watches still says why it failed.
    if (unattended_message_boxes()) write_unattended_line(text);
    // 0 matches no button code, so a caller can tell a silenced box from an answered one.
    return 0;
  }
  set_busy_cursor(0);
  return show_message_box(owner, text, caption, style);
}

int32_t msg_box_ids(int32_t& text_id, int32_t& caption_id, int32_t& style) {
  return show_message_box(frame_window(), res_text(text_id), res_text(caption_id), style);
}

int32_t ask_yes_no_cancel(int32_t& text_id, int32_t& mode) {
  int32_t style = kMbYesNoCancel | kMbIconQuestion | (mode == 1 ? kMbDefButton2 : 0);
  return show_message_box(view_window(), res_text(text_id), res_text(1040), style);
}

void error_box_cstr() {
  msg_box(view_window(), get_cstring(1), "Error", kMbIconStop);
}

void missing_work_dir_box(const std::string& work_dir) {
  std::string text = str_printf(
      "ERROR: Could not find Work File Directory\n\n( = %s )\n\nPlease re-install software",
      work_dir.c_str());
  show_message_box(view_window(), text, "ERROR: Missing Work File Directory", kMbIconStop);
  // Runs only after show_message_box has returned, so the user can read the reason before the
  // program ends.
  exit_program();
}

void format_last_error(std::string& buffer) {
  // errno is copied before anything else because the calls below may change it.
  int code = errno;
  buffer = str_printf("%s: (%d) %s", res_text(11), code, std::strerror(code));
}

void printer_dc_error(const std::string& printer) {
  std::string last;
  // Must come before the other calls here, which could overwrite the errno of the failed printer
  // call.
  format_last_error(last);
  std::string text = str_printf(res_text(3154), printer.c_str(), last.c_str());
  show_message_box(view_window(), text, res_text(3155), kMbOk);
}

int32_t show_recovery_results(int32_t packed) {
  // For example 12289 unpacks to 3 found and 1 fixed, which gives the OK/Cancel box; 8194 is 2 and
  // 2 and goes to the recovery dialog. The packing holds only while fixed stays below 4096.
  int32_t found = packed / 4096;
  int32_t fixed = packed % 4096;
  if (found >= 1 && fixed < found) {
    std::string text = str_printf(res_text(1426), found, fixed);
    return show_message_box(view_window(), text, res_text(1423), kMbOkCancel | kMbIconStop);
  }
  std::string text = found < 1 ? str_printf(res_text(1425), fixed)
                               : str_printf(res_text(1424), found, fixed);
  return run_recovery_dialog(view_window(), text);
}

int32_t launch_program(QWidget* owner, const std::string& parameters, const std::string& program,
                       uint32_t creation_flags) {
  // Success is reported differently on the two paths: 1 for a started program, 33 for an opened
  // document. A caller has to know which one it asked for.
  if (!program.empty()) {
    std::string error;
    if (start_program(program, split_arguments(parameters), "", error)) return 1;
    ctrace_printf("createprocess error==%s\n", error.c_str());
    return 0;
  }
  OpenResult r = open_with_desktop(parameters);
  if (r == OpenResult::opened) return 33;
  // Every failure other than a missing handler is reported as 2.
  int32_t code = r == OpenResult::no_handler ? 31 : 2;
  show_message_box(owner, res_text(code == 31 ? 1493 : 1494), res_text(1041), kMbIconInformation);
  return code;
}
