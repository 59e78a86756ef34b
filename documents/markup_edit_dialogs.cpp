// The two questions of the mark-up edit files: which edits folder a save
// goes to (5800), and whether a closing drawing's mark-ups are saved (5090).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "documents/markup_edit_files.h"
#include "documents/modal_dialog.h"
#include "documents/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/upcalls.h"

namespace {

// Latin-1 turns each byte into the character with the same number, so resource bytes of 0x80 and
// above still give one character each.
QString markup_text_of(int32_t id) { return QString::fromLatin1(res_text(id)); }

// Makes a click on the button close the dialog with result, which modal_dialog's callers then
// compare. An id that is missing or is no push button is passed over. The dialog is the
// connection's context object, so the connection ends with it.
void end_with(QDialog* dialog, int32_t id, int32_t result) {
  if (auto* button = qobject_cast<QPushButton*>(dialog_item(dialog, id)))
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
}

void label_button(QDialog* dialog, int32_t id, const QString& text) {
  if (auto* button = qobject_cast<QPushButton*>(dialog_item(dialog, id))) button->setText(text);
}

}  // namespace

int32_t ask_edits_folder(int32_t preselect, int32_t count) {
  std::unique_ptr<QDialog> dialog(create_dialog(5800, frame_window()));
  auto* folders = dialog ? qobject_cast<QComboBox*>(dialog_item(dialog.get(), 5803)) : nullptr;
  // A dialog that cannot be made and one without its folder list both count as a cancel, so the
  // caller saves nothing.
  if (folders == nullptr) return kEditsFolderCancelled;
  dialog->setWindowTitle(markup_text_of(5800));
  if (QWidget* first = dialog_item(dialog.get(), 5801)) first->hide();
  if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog.get(), 5802))) label->setText(markup_text_of(5802));
  label_button(dialog.get(), 1, "OK");
  label_button(dialog.get(), 2, "Cancel");
  // Folders are added in index order, so a row of the list is also the folder's index.
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    get_edits_folder_path(i, name);
    folders->addItem(QString::fromLatin1(name.c_str()));
  }
  // With count 2, preselect 1 shows the second folder; -1 (beside the drawing) or 2 falls back to
  // the first.
  folders->setCurrentIndex(preselect >= 0 && preselect < count ? preselect : 0);
  end_with(dialog.get(), 1, 1);
  end_with(dialog.get(), 2, 0);
  if (modal_dialog(*dialog) != 1) return kEditsFolderCancelled;
  const int32_t chosen = folders->currentIndex();
  // Reached after OK alone, so a cancel leaves the remembered index in the user ini as it was.
  profile_write(user_ini_path(), "Markup", "idxSaveEditsFolder", std::to_string(chosen).c_str());
  return chosen;
}

int32_t ask_save_edits_on_close(const std::string& shown_name) {
  std::unique_ptr<QDialog> dialog(create_dialog(5090, frame_window()));
  if (!dialog) return -1;
  dialog->setWindowTitle(markup_text_of(5090));
  if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog.get(), 5092))) label->setText(markup_text_of(5092));
  if (auto* name = qobject_cast<QLabel*>(dialog_item(dialog.get(), 211)))
    name->setText(QString::fromLatin1(shown_name.c_str()));
  // Runs before the buttons are wired; ids the dialog lacks are skipped by label_button.
  for (int32_t id : {5094, 5095, 5096, 5097}) label_button(dialog.get(), id, markup_text_of(id));
  label_button(dialog.get(), 2, "Cancel");
  end_with(dialog.get(), 5094, 1);
  end_with(dialog.get(), 5095, 2);
  end_with(dialog.get(), 5096, 3);
  end_with(dialog.get(), 5097, 4);
  end_with(dialog.get(), 2, -1);
  const int32_t result = modal_dialog(*dialog);
  // Results 1 to 4 pass through as they are. Everything else, such as the 0 of a rejected QDialog,
  // becomes -1, so a dialog closed without a button counts as Cancel.
  return result >= 1 && result <= 4 ? result : -1;
}
