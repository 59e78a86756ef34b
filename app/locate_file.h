#pragma once
// The Open-file dialog that asks the user to locate a file a drawing refers
// to, starting in the folder where a file of that kind was last found.
#include <cstdint>
#include <QStringList>
#include <string>

// path: in/out (with mode 1 its content is proposed as the file name);
// filter: description and pattern pairs, its last character the separator
// ("DWG Files (*.DWG)|*.dwg|"); kind: the key of section "Directories" of the
// user ini and the default suffix; title: the caption (string 2753 when
// empty). 1 and the chosen file's full path, or 0 when cancelled.
int32_t choose_folder(std::string& path, const std::string& filter, const std::string& kind,
                      const std::string& title, int32_t mode);

// The dialog's name filters from such a filter text.
QStringList file_dialog_filters(const std::string& filter);

class QFileDialog;
// While a hook is set, choose_folder hands it the prepared dialog instead of
// running it; the hook's result is the dialog's (tests).
using LocateDialogHook = int (*)(QFileDialog& dialog);
LocateDialogHook set_locate_dialog_hook(LocateDialogHook hook);
