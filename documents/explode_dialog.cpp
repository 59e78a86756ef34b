// The Explode Individual Blocks dialog (605): explode every reference
// (recursively) or pick them one by one, and whether viewports go too.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <memory>

#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/upcalls.h"

namespace {

// Asks for the two explode choices and returns 1 with both written, or 0 with the caller's values
// untouched when the dialog is cancelled or cannot be built. The first box opens as the user ini
// remembers it and is stored again after OK; the viewports box starts cleared each time and is not
// stored.
constexpr int32_t kExplodeDialog = 605;
constexpr int32_t kExplodeAllBox = 602, kViewportsBox = 603;
constexpr int32_t kCaption = 1159, kExplodeAllText = 1160, kViewportsText = 1162;

// Null when the control is missing or is no check box; the caller then gives up before showing
// anything.
QCheckBox* box(QDialog* dialog, int32_t id, int32_t text, bool checked) {
  auto* b = qobject_cast<QCheckBox*>(dialog_item(dialog, id));
  if (b == nullptr) return nullptr;
  b->setText(QString::fromLatin1(res_text(text)));
  b->setChecked(checked);
  return b;
}

}  // namespace

int32_t explode_blocks_dialog(int32_t& explode_all, int32_t& viewports) {
  std::unique_ptr<QDialog> dialog(create_dialog(kExplodeDialog, frame_window()));
  if (!dialog) return 0;
  dialog->setWindowTitle(QString::fromLatin1(res_text(kCaption)));
  // Without an entry in the ini the default 0 leaves the box cleared.
  const bool remembered = profile_read_int(user_ini_path(), "Prefs", "ExplodeAll", 0) != 0;
  QCheckBox* all = box(dialog.get(), kExplodeAllBox, kExplodeAllText, remembered);
  QCheckBox* ports = box(dialog.get(), kViewportsBox, kViewportsText, false);
  if (all == nullptr || ports == nullptr) return 0;
  QDialog* d = dialog.get();
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(d, 1))) QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(0); });
  // Escape also ends the dialog with 0, so it counts as Cancel.
  if (dialog->exec() != 1) return 0;
  explode_all = all->isChecked() ? 1 : 0;
  viewports = ports->isChecked() ? 1 : 0;
  write_explode_all(explode_all);
  return 1;
}
