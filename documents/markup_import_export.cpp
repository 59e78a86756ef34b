// Markup > Import and Export: a drawing's mark-up edits as a ".vtmx" file
// chosen in a file dialog, in the remembered import/export folder.
#include <QFileDialog>
#include <QStandardPaths>

#include "documents/file_filters.h"
#include "documents/markup_edit_files.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "display/upcalls.h"
#include "dwgread/reader_messages.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "graphics/upcalls.h"
#include "import/import_driver.h"
#include "import/upcalls.h"
#include "database/counters.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr const char* kSection = "SaveEditsFolders";
constexpr const char* kFolderKey = "ImportExportFolder";
constexpr int32_t kImportTimer = 3340, kImportDelay = 200;

std::string import_file;     // the file the timer will import
int32_t markups_importing = 0;  // 1 while it is read into the drawing

// The remembered folder, else "Vistrane Markups" in the user's documents
// folder (made when missing, not written back until a file is chosen).
std::string import_export_folder() {
  std::string folder = profile_read(user_ini_path(), kSection, kFolderKey).value_or("");
  if (folder.empty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toLocal8Bit().toStdString() +
             "/Vistrane Markups";
    ensure_folder(folder);
  }
  return folder;
}

// The dialog over the folder with the filter of text id; the chosen path, or
// empty when cancelled.
std::string choose_vtmx(int32_t filter_id, bool save, const std::string& folder, const std::string& name) {
  std::string list;
  load_file_filters(filter_id, list);
  QStringList filters;
  for (const auto& [description, pattern] : filter_pairs(list))
    filters << QString::fromLatin1(qt_name_filter(description, pattern).c_str());
  QFileDialog dialog(frame_window(), save ? "Export" : "Import", QString::fromLocal8Bit(folder.c_str()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix("vtmx");
  if (!name.empty()) dialog.selectFile(QString::fromLocal8Bit(name.c_str()));
  int32_t open = 1, closed = 0;
  set_bg_repaint(open);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  set_bg_repaint(closed);
  return chosen ? dialog.selectedFiles().first().toLocal8Bit().toStdString() : std::string();
}

void remember_folder(const std::string& path) {
  std::string folder = get_drive_dir(path);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  profile_write(user_ini_path(), kSection, kFolderKey, folder.c_str());
}

}  // namespace

int32_t markup_import_active() { return markups_importing; }

void markup_import_command() {
  ctrace_printf("markup_import_command\n");
  if (NOENTI() != 0) return;
  const std::string path = choose_vtmx(1060, false, import_export_folder(), "");
  if (path.empty()) return;
  remember_folder(path);
  import_file = path;
  set_window_timer(view_window_index(), kImportTimer, kImportDelay);
}

void load_imported_markups() {
  ctrace_printf("load_imported_markups\n");
  if (import_file.empty()) return;
  // The file is taken off the waiting place, and the timer stopped, before
  // the read: the read lets the window's messages run, and a tick of the
  // timer among them (when the import was started by other means than its
  // tick) must not read the same file again into the half-read drawing.
  kill_window_timer(view_window_index(), kImportTimer);
  const std::string file = std::move(import_file);
  import_file.clear();
  markups_importing = 1;
  int32_t width = 0, height = 0, dpi = 0;
  read_markup_info_blocks(file, width, height, dpi);
  put_cstring(9, file.c_str());
  int32_t status = 1, options = kImportNameGiven | kImportMerge, error = 0;
  XJRDXF(status, options, error);
  markups_importing = 0;
}

void markup_export_command() {
  ctrace_printf("markup_export_command\n");
  if (IHAS_MARKUP_ENTS() == 0) return;
  if (is_save_locked(1) != 0) return;
  std::string drawing;
  if (retrieve_current_drawing_name(drawing) == 0) return;
  const std::string folder = import_export_folder();
  const std::string layout = markup_layout_name();
  const std::string name = folder + "/" + safe_name_part(get_file_title(drawing)) +
                           (layout.empty() ? "" : "_" + safe_name_part(layout)) + ".vtmx";
  const std::string path = choose_vtmx(1061, true, folder, name);
  if (path.empty()) return;
  remember_folder(path);
  if (save_markup_edits_to(path) != 0) status_text_id(1131);
}
