// PROVISIONAL: documents/ stand-in: the File > Open dialog replaces it.
// Only the customer editions' point import (mode 4) asks for a file here:
// a file dialog for point files hands the chosen path back; the other
// modes are refused with a trace line.
#include <QFileDialog>
#include <QStringList>

#include "documents/editions.h"
#include "documents/menu_commands.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

int32_t open_dialog(int32_t mode) {
  if (mode != 4) {
    ctrace_printf("open_dialog: mode %d\n", mode);
    return -1;
  }
  QFileDialog dialog(frame_window(), QStringLiteral("Import Points"));
  dialog.setObjectName(QStringLiteral("vt_open_dialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Point files (*.xyz *.csv *.bln *.txt)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return -1;
  edition_import_path() = dialog.selectedFiles().first().toLocal8Bit().toStdString();
  return 0;
}
