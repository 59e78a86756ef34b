#include "app/batch_run.h"

#include <strings.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/app_start.h"
#include "app/command_line.h"
#include "platform/message_box.h"
#include "platform/unattended_boxes.h"
#include "platform/qt_text.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"

namespace fs = std::filesystem;

namespace {
int32_t g_batch_job = 0;
std::string g_private_folder;  // ends in "/"; empty when none was made
std::string g_shared_work_folder;

bool same(const std::string& a, const char* s) { return strcasecmp(a.c_str(), s) == 0; }
bool starts(const std::string& a, const char* s) { return strncasecmp(a.c_str(), s, std::strlen(s)) == 0; }

bool is_output_switch(std::string a) {
  if (!is_switch_argument(a)) return false;
  if (a[0] == '-') a[0] = '/';
  if (same(a, "/h") || same(a, "/h0")) return true;
  if (starts(a, "/p")) return !same(a, "/pconfig") && !starts(a, "/pb=") && !starts(a, "/pc=") && !starts(a, "/po=");
  return same(a, "/s") || starts(a, "/s=") || starts(a, "/sf=") || starts(a, "/out=");
}

// The file of a settings path inside the private folder: a copy of it.
// A settings file of the program folder is not copied: the program folder's
// files are the defaults behind the user's copies of the same names, which
// the run has copied from the work folder already.
std::string copied_into(const std::string& folder, const std::string& path) {
  if (path.empty()) return path;
  const std::string copy = folder + fs::path(path).filename().string();
  if (fs::path(path).parent_path() == fs::path(get_program_dir()).parent_path()) return copy;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
  return copy;
}

void trace_line(const std::string& line) { ctrace_printf("%s\n", line.c_str()); }

// One line for a dialog that nobody can answer: its title and its texts.
std::string dialog_text(QDialog* dialog) {
  std::string text = to_cp1252(dialog->windowTitle());
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    const std::string part = to_cp1252(label->text());
    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
  }
  return text;
}

// Cancels every modal dialog of an unattended run as it is shown.
class DialogCanceller : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !unattended_message_boxes()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || dialog->windowModality() == Qt::NonModal) return false;
    if (dialog->property("vt_cancelled").toBool()) return false;
    dialog->setProperty("vt_cancelled", true);
    const std::string text = dialog_text(dialog);
    write_unattended_line(text);
    trace_line(text);
    QPointer<QDialog> target(dialog);
    QMetaObject::invokeMethod(
        dialog, [target] { if (target) target->reject(); }, Qt::QueuedConnection);
    return false;
  }
};
}  // namespace

int32_t is_batch_job(const ArgList& list) {
  for (size_t i = 1; i < list.size(); ++i)
    if (is_output_switch(list[i])) return 1;
  return 0;
}

int32_t names_hidden_switch(const ArgList& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    std::string a = list[i];
    if (!is_switch_argument(a)) continue;
    if (a[0] == '-') a[0] = '/';
    if (same(a, "/h") || same(a, "/h0")) return 1;
  }
  return 0;
}

int32_t batch_job() { return g_batch_job; }
void set_batch_job(int32_t flag) { g_batch_job = flag; }

int32_t use_private_work_folder() {
  const std::string work = get_workfile_dir();
  if (work.empty()) return 0;
  std::string name = work + "run-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    ctrace_printf("use_private_work_folder(): no folder of its own in %s\n", work.c_str());
    return 0;
  }
  const std::string folder = name + "/";
  for (const char* sub : {"xref", "~t", "~z", "edits", "editw", "editz", "editb"}) make_dir(folder + sub);
  // The settings files of the work folder (main and user ini, the reader's
  // lists) are read as the user keeps them; what the run writes into them
  // stays in its copies.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(work, ec)) {
    std::error_code ignored;
    if (!e.is_regular_file(ignored) || strcasecmp(e.path().extension().c_str(), ".ini") != 0) continue;
    fs::copy_file(e.path(), folder + e.path().filename().string(), ignored);
  }
  set_main_ini_path(copied_into(folder, main_ini_path()));
  set_user_ini_path(copied_into(folder, user_ini_path()));
  g_shared_work_folder = work;
  g_private_folder = folder;
  // Mark-up edits saved from the window in the user's edits folder are the
  // user's: the run still finds them there.
  keep_user_work_dir(work);
  set_work_dir(folder);
  // The engine's locked scratch file lives there too.
  put_cstring(1, folder.c_str());
  SET_LOCK_CHECK_PATH();
  return 1;
}

const std::string& private_work_folder() { return g_private_folder; }

void remove_private_work_folder() {
  if (g_private_folder.empty()) return;
  const std::string folder = g_private_folder;
  g_private_folder.clear();
  keep_user_work_dir("");
  std::error_code ec;
  const std::string trace = folder + "ctrace";
  if (fs::is_regular_file(trace, ec)) {
    const std::string name = fs::path(folder.substr(0, folder.size() - 1)).filename().string();
    fs::rename(trace, g_shared_work_folder + "ctrace-" + name, ec);
  }
  // Only the run's own folder, never following a link out of it.
  if (!fs::is_symlink(folder.substr(0, folder.size() - 1), ec)) fs::remove_all(folder, ec);
}

int32_t unattended_run() {
  if (!batch_job()) return 0;
  return hidden_mode() != 0 || QGuiApplication::platformName() == QLatin1String("offscreen") ? 1 : 0;
}

void answer_questions_unattended() {
  set_unattended_message_boxes(true, trace_line);
  // The engine's messages come in a dialog of the frame's own, which a
  // hidden frame never shows and nobody could close: they go to the trace,
  // as with "/ne" (which an off-screen start is given), and what the run
  // could not do is told by its line on standard error.
  command_line.no_error_boxes = 1;
  int32_t silenced = 1;
  SET_NO_ERROR_MSGS(silenced);
  static DialogCanceller* canceller = nullptr;
  if (!canceller && QCoreApplication::instance()) {
    canceller = new DialogCanceller(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(canceller);
  }
}

void report_batch_failure(const std::string& text, const std::string& caption) {
  command_line.failed = 1;
  ctrace_printf("%s,%s\n", text.c_str(), caption.c_str());
  write_unattended_line(text);
}

void explain_failed_run() {
  if (!unattended_message_boxes() || command_line.failed == 0 || unattended_lines_written() > 0) return;
  write_unattended_line("An output of this command line was not written.");
}

std::string could_not_open_text(const std::string& path) {
  std::string text = res_text(1501);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

void refuse_missing_file(const std::string& name) {
  report_batch_failure(could_not_open_text(is_abs_path(name) ? name : abs_path(name)), res_text(1158));
}

void end_batch_job_without_files() {
  report_batch_failure("No drawing was named on the command line: nothing was written.", "Vistrane");
  exit_program();
}
