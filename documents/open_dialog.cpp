// File > Open and File > Recover: the checks before the dialog, the dialog
// with the program's filters and remembered folders, and the chosen files
// handed to the open queue (the queue's timer opens them one by one).
#include "documents/open_dialog.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>

#include "documents/editions.h"
#include "documents/file_filters.h"
#include "documents/frame_queries.h"
#include "documents/menu_commands.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "documents/start_folders.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/message_box.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr const char* kOpenSection = "ImportDirs";
constexpr int32_t kOpenList = 1009, kTitle = 2753, kQueueTimer = 3335, kQueueTick = 200;
constexpr int32_t kModeRecover = 2, kModePoints = 4;
// The point import's list: point files, then all files.
constexpr int32_t kPointFilters[] = {1024, 1010};

OpenDialogState g_state;
int32_t g_files_queued = 0;  // the last dialog queued files to open

// Makes "ImportDirs" of the user ini current; false when there is no user
// ini (nothing is remembered then).
bool use_section() {
  if (user_ini_path().empty()) return false;
  ini_set_file(user_ini_path().c_str());
  ini_set_section(kOpenSection);
  return true;
}

std::string read_string(const char* key) {
  char buffer[261] = {};
  ini_get_string(key, "", buffer, sizeof buffer);
  return buffer;
}

std::string folder_of_file(const std::string& path) { return without_trailing_slash(get_drive_dir(path)); }

bool same_folder(const std::string& a, const std::string& b) {
  return !a.empty() && QString::fromLocal8Bit(a.c_str()).compare(QString::fromLocal8Bit(b.c_str()),
                                                                 Qt::CaseInsensitive) == 0;
}

// The drawing viewed last in an earlier session, while no file has been
// opened in this one; "" otherwise.
std::string last_viewed_drawing() {
  if (last_view_known() == 0 || user_ini_path().empty()) return "";
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  return read_string("LastView");
}

// The folder of the drawing viewed last, when it exists and is not one of the
// program's own folders: the drawing in view; else, after the last drawing
// was closed, the folder of the file opened last; else, before anything was
// opened in this run, the drawing viewed last in an earlier one. "" when
// none of them has such a folder.
std::string last_viewed_folder() {
  const auto fits = [](const std::string& folder) {
    return !folder.empty() && is_dir(folder) && !inside_private_work_folder(folder);
  };
  for (const std::string& folder : {current_drawing_folder(), without_trailing_slash(last_open_folder()),
                                    folder_of_file(last_viewed_drawing())})
    if (fits(folder)) return folder;
  return "";
}

QString qt_path(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }
std::string local_path(const QString& path) { return path.toLocal8Bit().toStdString(); }

// The dialog: a single name typed without extension that names no file is
// completed with the filter's default extension before the dialog's own
// check for existing files refuses it.
class OpenFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::string completed;  // the completed name, when the dialog was closed with one

  int32_t filter_index() const {
    const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
    return index >= 0 ? index + 1 : 1;
  }

  void accept() override {
    g_state.noted_filter = filter_index();
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !file_exists(local_path(files.first()))) {
      std::string path = local_path(files.first());
      if (!is_dir(path) && complete_extension(path) == 0) {
        completed = path;
        QDialog::accept();
        return;
      }
    }
    QFileDialog::accept();
  }
};

// The open list of the string table followed by the "TRANS.INI" descriptions
// (given as "description|pattern|" pairs).
void append_translated_filters(std::string& buffer) {
  std::string translated;
  trans_ini_filters(translated);
  if (translated.empty()) return;
  std::replace(translated.begin(), translated.end(), '|', '\0');
  if (!buffer.empty()) buffer.pop_back();  // the list's closing NUL
  buffer += translated;
  buffer += '\0';
}

// The chosen files go to the open queue; 1 when any was queued.
int32_t queue_chosen(const QStringList& files, int32_t recover) {
  int32_t queued = 0;
  for (const QString& file : files) {
    g_state.last_chosen = local_path(file);
    if (add_to_open_queue(g_state.last_chosen, recover) != -1) queued = 1;
  }
  return queued;
}

}  // namespace

OpenDialogState& open_dialog_state() { return g_state; }

void open_dialog_folder(int32_t mode) {
  const bool settings = use_section();
  if (settings && ini_get_int("FiltersVer", 0) != 1) {
    const int32_t startup = ini_get_int("Startup", 0);
    const std::string startup_dir = read_string("StartupDir");
    ini_write_string(nullptr, nullptr);
    ini_write_int("FiltersVer", 1);
    ini_write_int("Startup", startup);
    if (!startup_dir.empty()) {
      ini_write_string("StartupDir", startup_dir.c_str());
      ini_write_string("StartDir", startup_dir.c_str());
    }
    ini_write_int("StartIndex", 2);
    ini_write_int("ImportIndexRaster", 2);
    ini_write_int("ImportIndex", 2);
    g_state.filter_index = 2;
  }
  std::string folder;
  if (!settings) {
    folder = g_state.initial_folder;  // remembered for this run only
  } else if (ini_get_int("Startup", 0) != 0) {
    g_state.filter_index = ini_get_int("StartIndex", 2);
    folder = read_string("StartDir");
  } else {
    g_state.filter_index = ini_get_int("ImportIndex", 2);
    folder = read_string(std::to_string(g_state.filter_index).c_str());
  }
  if (mode == kModePoints) g_state.filter_index = 1;
  folder = without_trailing_slash(folder);
  // A remembered folder that has gone counts as none.
  if (!folder.empty() && !is_dir(folder)) folder.clear();
  if (folder.empty()) folder = last_viewed_folder();
  if (folder.empty()) folder = user_home_folder();
  g_state.initial_folder = folder;
}

int32_t open_dialog_filters(std::string& buffer, int32_t mode) {
  buffer.clear();
  if (mode == kModePoints) {
    for (int32_t id : kPointFilters) {
      std::string part;
      if (load_file_filters(id, part) == 0) continue;
      part.pop_back();
      buffer += part;
    }
    buffer += '\0';
    return static_cast<int32_t>(buffer.size());
  }
  load_file_filters(kOpenList, buffer);
  append_translated_filters(buffer);
  return static_cast<int32_t>(buffer.size());
}

void preselect_last_view(std::string& buffer, const std::string& initial_folder, const std::string& last_chosen) {
  buffer.clear();
  const std::string last = last_viewed_drawing();
  if (!last.empty()) {
    if (same_folder(folder_of_file(last), without_trailing_slash(initial_folder))) buffer = get_name_ext(last);
    return;
  }
  // The file chosen last is proposed only where the dialog opens: the
  // dialog would otherwise move to its folder and leave the fixed one.
  if (!last_chosen.empty() && same_folder(folder_of_file(last_chosen), without_trailing_slash(initial_folder)))
    buffer = get_name_ext(last_chosen);
}

int32_t complete_extension(std::string& path) {
  if (file_exists(path)) return 0;
  if (!get_file_ext(path).empty()) return -1;
  const int32_t index = g_state.noted_filter;
  const std::string ext = filter_default_extension(index <= 1 ? 0 : index - 1);
  if (ext.empty()) return -1;
  // The completed name is looked up without regard to case, as typed names
  // are, and taken under its real name.
  const std::string completed = find_real_case(path + "." + ext);
  if (completed.empty() || !file_exists(completed)) return -1;
  path = completed;
  return 0;
}

int32_t open_dialog(int32_t mode) {
  g_files_queued = 0;
  if (check_file_open_permission(1) != 0) return -1;
  ctrace_printf("open_dialog: mode %d\n", mode);
  std::string list;
  open_dialog_filters(list, mode);
  open_dialog_folder(mode);
  std::string name;
  preselect_last_view(name, g_state.initial_folder, g_state.last_chosen);

  OpenFileDialog dialog(frame_window(), QString::fromLatin1(res_text(kTitle)), qt_path(g_state.initial_folder));
  dialog.setObjectName(QStringLiteral("vt_open_dialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The point import reads one file; File > Open and Recover take several.
  dialog.setFileMode(mode == kModePoints ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
  QStringList filters;
  for (const auto& [description, pattern] : filter_pairs(list))
    filters << QString::fromLatin1(qt_name_filter(description, pattern).c_str());
  dialog.setNameFilters(filters);
  if (g_state.filter_index >= 1 && g_state.filter_index <= filters.size())
    dialog.selectNameFilter(filters.at(g_state.filter_index - 1));
  g_state.noted_filter = dialog.filter_index();
  // The insert-images check box is not offered: every open starts a new drawing.
  set_insert_images(0);
  if (!name.empty()) dialog.selectFile(qt_path(name));

  if (dialog.exec() != QDialog::Accepted) {
    ctrace_printf("open_dialog: cancelled\n");
    return -1;
  }
  QStringList files = dialog.completed.empty() ? dialog.selectedFiles() : QStringList{qt_path(dialog.completed)};
  if (files.isEmpty()) return -1;
  g_state.noted_filter = dialog.filter_index();

  if (mode == kModePoints) {
    edition_import_path() = local_path(files.first());
    g_state.last_chosen = edition_import_path();
    return 0;
  }
  const int32_t recover = mode == kModeRecover ? 1 : 0;
  int32_t queued = 0;
  if (files.size() == 1) {
    std::string path = local_path(files.first());
    complete_extension(path);
    queued = queue_chosen({qt_path(path)}, recover);
  } else {
    clear_open_queue_f();
    queued = queue_chosen(files, recover);
    sort_open_queue();
  }

  g_state.filter_index = g_state.noted_filter;
  const std::string folder = folder_of_file(local_path(files.first()));
  if (!folder.empty()) g_state.initial_folder = folder;
  if (use_section()) {
    ini_write_int("ImportIndex", g_state.filter_index);
    if (!folder.empty()) ini_write_string(std::to_string(g_state.filter_index).c_str(), folder.c_str());
  }
  if (queued) set_window_timer(view_window_index(), kQueueTimer, kQueueTick);
  g_files_queued = queued;
  return 0;
}

int32_t file_open_command(int32_t mode) {
  if (inq_edition_import_active() == 0) {
    int32_t full = 0;
    CHECK_MAX_SUBS(full);
    if (full != 0) return 0;
    // An edited raster image is saved or kept first; either answer but No
    // ends the command.
    const int32_t answer = confirm_save_raster();
    if (answer == kIdCancel || answer == kIdYes) return 0;
  }
  int32_t repaint = 2;
  set_bg_repaint(repaint);
  const int32_t result = open_dialog(mode);
  repaint = 0;
  set_bg_repaint(repaint);
  // Busy until the queue's timer has opened the chosen files.
  if (result == 0 && g_files_queued != 0) {
    int32_t on = 1;
    HOURGLASS(on);
  }
  return result;
}
