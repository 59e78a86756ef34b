#pragma once
// The Save As dialog of images and PDF: a file dialog with the export types
// as its filters and, below them, the "Sub Type:" list (combo 101) of the
// chosen type's compressions.
#include <cstdint>
#include <string>

class QFileDialog;
class QWidget;

// What the dialog tells its hook: shown, the file type changed, OK pressed.
enum class ExportDialogEvent { kInitDone, kTypeChange, kFileOk };

// The dialog's hook: fills the sub-type list for the export type, follows a
// change of file type (the typed name takes the type's extension) and keeps
// the chosen sub-type on OK.
void export_dialog_hook(QFileDialog* dialog, ExportDialogEvent event);
// Combo 101 filled with the type's sub-types, enabled for BMP, JPEG, TIFF,
// CALS and PNG only.
void subtype_controls(QWidget* dialog, int32_t type);
// The folder the dialog starts in, with a trailing "/": the export folder
// chosen last ("Directories"/"ExportDir"); else the folder of the file opened
// last; else the current drawing's folder, or the home folder. Either of the
// last two only when it exists, may be written and is not the program's work
// folder, where nobody looks for a saved picture.
std::string export_start_folder();
// Runs the dialog: 1 and the chosen file with the offset of its extension
// (after the dot), 0 when cancelled. With pdf_preset the type is PDF for this
// run only.
int32_t image_export_dialog(std::string& file, int32_t& ext_offset, int32_t pdf_preset);
// 1 once an export or mark-up Save dialog was cancelled (cleared when the
// export dialog starts).
int32_t export_dialog_cancelled();
