// Finding the mark-up edits file of a drawing being opened: beside the
// drawing and in the edits folders, asking which folder to load from when
// several hold edits, and reading the information blocks of the file found.
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "display/upcalls.h"
#include "documents/markup_edit_files.h"
#include "documents/modal_dialog.h"
#include "documents/upcalls.h"
#include "dwgread/viewer_data.h"
#include "import/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kEditsNotRead = 2438, kLoadFolderLabel = 5806;

// A folder that holds edits of the drawing, and the last-write time of its
// newest edits file (milliseconds since the epoch).
struct EditsCandidate {
  int32_t folder = -1;
  qint64 time = 0;
};

// The edits files of a drawing in one folder, each list in name order.
struct FolderEdits {
  std::vector<std::string> vtm, companions;
  bool empty() const { return vtm.empty() && companions.empty(); }
};

bool same_text_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The part of name between stem and ext (both compared without regard to
// case) when name is stem, nothing or "_" and any characters, then ext: the
// layout part of an edits file saved per layout. False for any other name.
bool edits_name_rest(std::string_view name, std::string_view stem, std::string_view ext, std::string& rest) {
  if (name.size() < stem.size() + ext.size()) return false;
  if (!same_text_nocase(name.substr(0, stem.size()), stem)) return false;
  if (!same_text_nocase(name.substr(name.size() - ext.size()), ext)) return false;
  rest.assign(name.substr(stem.size(), name.size() - stem.size() - ext.size()));
  return rest.empty() || rest.front() == '_';
}

std::vector<std::string> folder_file_names(const std::string& folder) {
  std::vector<std::string> names;
  const QDir dir(QString::fromLocal8Bit(folder.c_str()));
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort))
    names.push_back(name.toLocal8Bit().toStdString());
  std::sort(names.begin(), names.end());
  return names;
}

// What counts as the drawing's edits in folder index j (-1 its own folder).
// A DWG or DXF drawing takes every "<base>[_<layout>].vtm" and, in an edits
// folder, every "<base>_vt-markup[_<layout>].dwg" without a ".vtm" twin; any
// other document exactly "<base>.vtm", else "<base>_vt-markup.dwg".
FolderEdits edits_in_folder(const std::string& drawing, int32_t j, bool drawing_file) {
  std::string main, companion;
  markup_edits_file_name(drawing, "", j, main, &companion);
  FolderEdits found;
  const std::string folder = get_drive_dir(main);
  if (!drawing_file) {
    if (file_exists(main) != 0) found.vtm.push_back(main);
    else if (!companion.empty() && file_exists(companion) != 0) found.companions.push_back(companion);
    return found;
  }
  const std::string vtm_stem = get_name_ext(main).substr(0, get_name_ext(main).size() - 4);
  const std::vector<std::string> names = folder_file_names(folder);
  std::vector<std::string> vtm_rests;
  std::string rest;
  for (const std::string& name : names) {
    if (!edits_name_rest(name, vtm_stem, ".vtm", rest)) continue;
    found.vtm.push_back(folder + name);
    vtm_rests.push_back(rest);
  }
  if (companion.empty()) return found;
  const std::string companion_stem = vtm_stem + "_vt-markup";
  for (const std::string& name : names) {
    if (!edits_name_rest(name, companion_stem, ".dwg", rest)) continue;
    const bool twin = std::any_of(vtm_rests.begin(), vtm_rests.end(),
                                  [&rest](const std::string& r) { return same_text_nocase(r, rest); });
    if (!twin) found.companions.push_back(folder + name);
  }
  return found;
}

qint64 newest_time(const FolderEdits& edits) {
  qint64 newest = 0;
  for (const auto* list : {&edits.vtm, &edits.companions})
    for (const std::string& path : *list)
      newest = std::max(newest, QFileInfo(QString::fromLocal8Bit(path.c_str())).lastModified().toMSecsSinceEpoch());
  return newest;
}

QString load_text_of(int32_t id) { return QString::fromLatin1(res_text(id)); }

// Dialog 5800 listing the folders that hold edits, the drawing's own folder
// preselected when it is one of them, else the newest (the first of equal
// ones). OK: the chosen folder index, also written as "idxSaveEditsFolder"
// of section "Markup"; Cancel: kEditsFolderCancelled.
int32_t ask_edits_folder_to_load(const std::vector<EditsCandidate>& candidates) {
  std::unique_ptr<QDialog> dialog(create_dialog(5800, frame_window()));
  auto* list = dialog ? qobject_cast<QComboBox*>(dialog_item(dialog.get(), 5803)) : nullptr;
  if (list == nullptr) return kEditsFolderCancelled;
  dialog->setWindowTitle(load_text_of(5800));
  if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog.get(), 5801))) label->setText(load_text_of(5801));
  if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog.get(), 5802)))
    label->setText(load_text_of(kLoadFolderLabel));
  for (const EditsCandidate& candidate : candidates) {
    std::string name;
    get_edits_folder_path(candidate.folder, name);
    list->addItem(QString::fromLatin1(name.c_str()));
  }
  // The drawing's own folder, when it holds edits, is the first candidate.
  size_t preselect = 0;
  if (candidates.front().folder != -1)
    for (size_t i = 1; i < candidates.size(); ++i)
      if (candidates[i].time > candidates[preselect].time) preselect = i;
  list->setCurrentIndex(int(preselect));
  for (const auto& [id, result, text] : {std::tuple{1, 1, "OK"}, std::tuple{2, 0, "Cancel"}}) {
    auto* button = qobject_cast<QPushButton*>(dialog_item(dialog.get(), id));
    if (button == nullptr) continue;
    button->setText(text);
    QDialog* shown = dialog.get();
    const int ends_with = result;
    QObject::connect(button, &QPushButton::clicked, shown, [shown, ends_with] { shown->done(ends_with); });
  }
  if (modal_dialog(*dialog) != 1 || list->currentIndex() < 0) return kEditsFolderCancelled;
  const int32_t chosen = candidates[size_t(list->currentIndex())].folder;
  profile_write(user_ini_path(), "Markup", "idxSaveEditsFolder", std::to_string(chosen).c_str());
  return chosen;
}

bool is_drawing_file(const std::string& path) {
  const std::string ext = get_file_ext(path);
  return strcasecmp(ext.c_str(), ".dwg") == 0 || strcasecmp(ext.c_str(), ".dxf") == 0;
}

}  // namespace

int32_t find_markup_edits() {
  std::string drawing;
  if (get_current_drawing_name(drawing) == 0 || drawing.empty()) return 0;
  const bool drawing_file = is_drawing_file(drawing);
  std::vector<EditsCandidate> candidates;
  for (int32_t j = -1; j < edits_folder_count(); ++j) {
    const FolderEdits edits = edits_in_folder(drawing, j, drawing_file);
    if (!edits.empty()) candidates.push_back({j, newest_time(edits)});
  }
  if (candidates.empty()) return 0;
  int32_t chosen = candidates.front().folder;
  if (candidates.size() > 1) {
    chosen = ask_edits_folder_to_load(candidates);
    // Cancel keeps the folder the drawing had, and the search goes on there.
    if (chosen == kEditsFolderCancelled) chosen = IGET_IDX_MARKUPS_FOLDER();
  }
  const FolderEdits edits = edits_in_folder(drawing, chosen, drawing_file);
  const std::string path = !edits.vtm.empty() ? edits.vtm.front()
                           : !edits.companions.empty() ? edits.companions.front() : std::string();
  if (path.empty()) return 0;
  if (path.size() >= size_t(kSlotSize)) {
    ctrace_printf("find_markup_edits: %s does not fit the string slots, not read\n", path.c_str());
    return 0;
  }
  int32_t width = 0, height = 0, dpi = 0;
  if (read_markup_info_blocks(path, width, height, dpi, false) == 0) {
    msg_box(nullptr, res_text(kEditsNotRead) + path, "Vistrane", kMbOk | kMbIconExclamation);
    note_unreadable_markup_edits(path);
    return 0;
  }
  STO_IDX_MARKUPS_FOLDER(chosen);
  put_cstring(9, path.c_str());
  return 1;
}
