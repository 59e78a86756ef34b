// The image export dialog: Qt's own (non-native) file dialog, so that the
// "Sub Type:" row can sit below its file-type row, with the export types as
// filters and the folder and type remembered in the user ini.
#include "documents/export_dialog.h"

#include <strings.h>

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "display/upcalls.h"
#include "documents/file_filters.h"
#include "documents/image_type_lists.h"
#include "documents/open_document.h"
#include "documents/preferences.h"
#include "documents/session_list.h"
#include "documents/start_folders.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/upcalls.h"

namespace {

// Runs the Save As dialog for an export and keeps the export type in step with the chosen filter.
// image_export_dialog settles the folder, type and proposed name, builds the dialog and adds the
// sub-type row, then calls export_dialog_hook once before showing it, on each filter change and
// after acceptance. The current type travels between these steps through set_image_export_type and
// get_image_export_type. A filter's row is not its type number, so export_type_at_position
// translates between the two.
constexpr int32_t kExportSubtypeCombo = 101, kPdfType = 3;
int32_t g_cancelled = 0;
std::string g_last_chosen;  // the file chosen before in this dialog

QString local(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

// Finds the edit by the object name it has in Qt's own dialog; the result can be null, which
// follow_type checks.
QLineEdit* name_field(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// The export type of the dialog's chosen filter.
int32_t chosen_type(QFileDialog* dialog) {
  // indexOf gives -1 when the selected filter is not in the list; the first row then stands in for
  // it.
  const int position = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
  return export_type_at_position(position < 0 ? 0 : position);
}

// The name typed so far takes the type's extension: a name ending in one of
// the export types' extensions has it replaced (spelt as the table spells it);
// else the file chosen before is proposed with the new extension.
void follow_type(QFileDialog* dialog, int32_t type) {
  QLineEdit* field = name_field(dialog);
  if (field == nullptr) return;
  std::string typed = field->text().toLocal8Bit().toStdString();
  const std::string ext = get_file_ext(typed);
  bool known = false;
  // ext includes its dot, so the comparison starts one character in, and the size test skips a
  // name with no extension or just a dot.
  for (int32_t t = 0; t < kExportTypeCount && ext.size() > 1; ++t)
    if (strcasecmp(ext.c_str() + 1, export_type_word(t)) == 0) known = true;
  std::string name;
  if (known) {
    // The + 1 keeps the dot: for "plan.bmp" the sizes give 8 - 4 + 1 = 5, which leaves "plan." for
    // the new extension.
    name = typed.substr(0, typed.size() - ext.size() + 1) + export_type_word(type);
  } else if (!g_last_chosen.empty()) {
    name = get_name_ext(g_last_chosen);
    replace_ext(name, export_type_word(type));
  }
  field->setText(local(name));
}

}  // namespace

std::string export_start_folder() {
  // The remembered export folder is returned as it stands; only the folder of the last opened file
  // goes through usable_output_folder.
  if (!viewer_prefs.export_dir.empty()) return viewer_prefs.export_dir;
  const std::string opened = last_open_folder();
  if (usable_output_folder(opened)) return opened;
  return default_output_folder() + "/";
}

int32_t export_dialog_cancelled() { return g_cancelled; }

void subtype_controls(QWidget* dialog, int32_t type) {
  auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, kExportSubtypeCombo));
  // Without the combo there is nothing to fill, as when the dialog's layout was no grid and the
  // row was not added.
  if (combo == nullptr) return;
  switch (type) {
    case 0: fill_bmp_subtype_combo(dialog); break;
    case 1: fill_jpg_subtype_combo(dialog); break;
    case 2: fill_tif_subtype_combo(dialog); break;
    case 4: fill_cal_subtype_combo(dialog); break;
    case 6: fill_png_subtype_combo(dialog); break;
    // The other types have no sub-types, so the entries of the type chosen before must go.
    default: combo->clear(); break;
  }
  // These numbers must match the cases above that fill the list; a type added to one place only
  // would leave a filled list disabled or an empty one enabled.
  combo->setEnabled(type == 0 || type == 1 || type == 2 || type == 4 || type == 6);
}

void export_dialog_hook(QFileDialog* dialog, ExportDialogEvent event) {
  switch (event) {
    case ExportDialogEvent::kInitDone:
      subtype_controls(dialog, get_image_export_type());
      break;
    case ExportDialogEvent::kTypeChange: {
      const int32_t type = chosen_type(dialog);
      // The type is stored first because kFileOk later reads it back to know which kind of
      // sub-type to keep.
      set_image_export_type(type);
      follow_type(dialog, type);
      dialog->setDefaultSuffix(export_type_word(type));
      subtype_controls(dialog, type);
      break;
    }
    case ExportDialogEvent::kFileOk:
      set_subtype_from_dialog(dialog, get_image_export_type());
      break;
  }
}

int32_t image_export_dialog(std::string& file, int32_t& ext_offset, int32_t pdf_preset) {
  g_cancelled = 0;
  std::string drawing;
  get_current_drawing_name(drawing);
  std::string folder = export_start_folder();

  const int32_t offered = viewer_prefs.save_pdf != 0 ? 7 : 6;
  set_offered_export_types(offered);
  // Kept for the end of a run with pdf_preset, which must not change the type used by ordinary
  // exports.
  const int32_t kept_type = get_image_export_type();
  int32_t type = kept_type;
  // The preset comes first, then a type already set in this session; "LastType" is read from the
  // ini only while the type is still negative.
  if (pdf_preset != 0) {
    type = kPdfType;
  } else if (type < 0) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Imaging");
    type = ini_get_int("LastType", 0);
  }
  // The ini may hold any number, and PDF may have been remembered while it was still offered; both
  // cases fall back to type 0.
  if (type < 0 || type >= kExportTypeCount || (type == kPdfType && offered < 7)) type = 0;
  set_image_export_type(type);

  // The proposed name: the drawing's title with the type's extension; a PDF
  // document saved as PDF gets the first free numbered name.
  std::string proposed = get_file_title(drawing);
  if (type == kPdfType && strcasecmp(get_file_ext(drawing).c_str(), ".pdf") == 0) {
    // Whether a number is free depends on the folder, so the name is tested with its full path and
    // cut back to the bare name afterwards.
    std::string base = folder;
    add_backslash(base);
    base += proposed;
    unique_numbered_name(base, "pdf");
    proposed = get_name_ext(base);
  } else if (!proposed.empty()) {
    proposed += std::string(".") + export_type_word(type);
  }

  std::string list;
  load_file_filters(offered == 7 ? 1029 : 1005, list);
  QStringList filters;
  for (const auto& [description, pattern] : filter_pairs(list))
    filters << QString::fromLatin1(qt_name_filter(description, pattern).c_str());
  // Cut to the offered count, so that the rows agree with the positions searched below.
  filters = filters.mid(0, offered);

  QFileDialog dialog(frame_window(), "Save As", local(folder));
  // Both the grid layout that takes the extra row and the name field that follow_type looks up
  // belong to Qt's own dialog, so the native one cannot be used.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // Looks for the row that stands for the type; row 0 stays selected when none does.
  int position = 0;
  for (int p = 0; p < offered; ++p)
    if (export_type_at_position(p) == type) position = p;
  dialog.selectNameFilter(filters.value(position));
  dialog.setDefaultSuffix(export_type_word(type));
  if (!proposed.empty()) dialog.selectFile(local(proposed));
  // The "Sub Type:" row below the file-type row.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // The dialog is the parent of both widgets and deletes them with itself.
    auto* label = new QLabel("Sub Type:", &dialog);
    auto* combo = new QComboBox(&dialog);
    // The number must be set before kInitDone is sent, since subtype_controls finds the combo by
    // it.
    set_dialog_item_id(combo, kExportSubtypeCombo);
    // rowCount is one past the last row in use, so the new row lands below all the others.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
  }
  export_dialog_hook(&dialog, ExportDialogEvent::kInitDone);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog] { export_dialog_hook(&dialog, ExportDialogEvent::kTypeChange); });
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // The dialog is closed by now but still exists, so the hook can read the sub-type from its
  // combo.
  if (chosen) export_dialog_hook(&dialog, ExportDialogEvent::kFileOk);

  if (!chosen) {
    // A cancelled run writes nothing to the ini, yet without pdf_preset a type picked in the
    // dialog stays set for the session.
    file.clear();
    ext_offset = 0;
    g_cancelled = 1;
  } else {
    file = dialog.selectedFiles().first().toLocal8Bit().toStdString();
    g_last_chosen = file;
    const size_t dot = file.rfind('.');
    const size_t slash = file.rfind('/');
    // The dot counts only after the last slash. "/out/plan.tif" has its dot at 9 and gives 10;
    // "/out.d/plan" has a dot only in its folder and gives its length, 11.
    ext_offset = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? int32_t(dot + 1)
                                                                                         : int32_t(file.size());
    // A preset run leaves "LastType" alone, as the user did not choose that type.
    if (pdf_preset == 0) {
      ini_set_file(user_ini_path().c_str());
      ini_set_section("Imaging");
      ini_write_int("LastType", get_image_export_type());
    }
    viewer_prefs.export_dir = get_drive_dir(file);
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Directories");
    ini_write_string("ExportDir", viewer_prefs.export_dir.c_str());
  }
  // Restored last, after the hook has used the run's type to keep the sub-type, and on cancel as
  // well.
  if (pdf_preset != 0) set_image_export_type(kept_type);
  return chosen ? 1 : 0;
}
