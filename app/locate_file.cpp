/*
 * Asks the user for an existing file and remembers its folder in the user ini, one key per kind.
 * The filter text is turned into Qt name filters and the dialog is fully prepared before it is run
 * or handed to the hook, so a hook meets the same dialog a user would. The path and the ini change
 * only after an accepted choice.
 */
#include "app/locate_file.h"

#include "dwgread/upcalls.h"

#include <QFileDialog>

#include "app/window_table.h"
#include "dwgread/upcalls.h"
#include "platform/qt_text.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini.h"

namespace {
LocateDialogHook g_hook = nullptr;

// Each pattern also in lower and upper case: file names compare without
// regard to case, as the drawings that name them do.
QString patterns_any_case(const QString& patterns) {
  // The form as written comes first and repeats are left out: "*.dwg" gives "*.dwg *.DWG", while
  // "*.*" stays single.
  QStringList out;
  for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    for (const QString& form : {p.trimmed(), p.trimmed().toLower(), p.trimmed().toUpper()})
      if (!form.isEmpty() && !out.contains(form)) out << form;
  }
  return out.join(QLatin1Char(' '));
}
}  // namespace

LocateDialogHook set_locate_dialog_hook(LocateDialogHook hook) {
  LocateDialogHook old = g_hook;
  g_hook = hook;
  return old;
}

QStringList file_dialog_filters(const std::string& filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QChar separator = QLatin1Char(filter.back());
  const QStringList parts = from_cp1252(filter).split(separator);
  // The closing separator leaves an empty last part: "DWG|*.dwg|" splits into three, and the i + 1
  // bound skips the unpaired third.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    out << parts[i] + " (" + patterns_any_case(parts[i + 1]) + ")";
  }
  return out;
}

int32_t choose_folder(std::string& path, const std::string& filter, const std::string& kind,
                      const std::string& title, int32_t mode) {
  const char* open = find_res_string(2753);
  const QString caption = from_cp1252(title.empty() ? (open ? open : "") : title);

  ini_set_file(user_ini_path().c_str());
  ini_set_section("Directories");
  char buffer[256] = {};
  ini_get_string(kind.c_str(), ".", buffer, sizeof buffer);
  std::string remembered = buffer;
  // Dropped so that the comparison with the chosen folder further down can match; a lone "/" is
  // the root and stays.
  if (remembered.size() > 1 && remembered.back() == '/') remembered.pop_back();

  QFileDialog dialog(window_widget(1), caption, from_cp1252(remembered));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = file_dialog_filters(filter);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
  dialog.setDefaultSuffix(from_cp1252(kind));
  if (mode == 1 && !path.empty()) dialog.selectFile(from_cp1252(path));

  const int result = g_hook ? g_hook(dialog) : dialog.exec();
  const QStringList chosen = dialog.selectedFiles();
  if (result != QDialog::Accepted || chosen.isEmpty()) return 0;
  path = to_cp1252(chosen.front());
  const std::string::size_type slash = path.rfind('/');
  // "/a/b.dwg" gives "/a", "/b.dwg" gives "/", and a name without a slash gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (folder != remembered) {
    // File and section are selected again because code run by the dialog's event loop may have
    // selected others.
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Directories");
    ini_write_string(kind.c_str(), folder.c_str());
  }
  return 1;
}
