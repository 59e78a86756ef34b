/*
 * Starts programs and hands documents or web addresses to the desktop through Qt. Text crosses
 * from std::string to QString in the local 8-bit encoding. start_program and split_arguments keep
 * no state; open_with_desktop first looks at the one shared hook, which stays set until it is
 * replaced.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>


namespace {
DesktopOpenHook g_open_hook = nullptr;

QString local(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }
}  // namespace

bool start_program(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder, std::string& error) {
  // A program that is not there is reported without starting a process for
  // it: the process would hold a copy of every file this one has open, and
  // the locks on them, until it had found out.
  const bool found = program.find('/') == std::string::npos
                         ? !QStandardPaths::findExecutable(local(program)).isEmpty()
                         : QFileInfo(local(program)).isExecutable() && QFileInfo(local(program)).isFile();
  // A bare name is searched for on the PATH. A name with a '/' must also be a regular file,
  // because folders carry the execute permission too.
  if (!found) {
    error = "No program " + program + " was found.";
    return false;
  }
  QStringList list;
  for (const std::string& a : args) list << local(a);
  QProcess process;
  process.setProgram(local(program));
  process.setArguments(list);
  if (!folder.empty()) process.setWorkingDirectory(local(folder));
  // True says only that the process was launched; its exit code is not seen here.
  if (process.startDetached()) return true;
  error = process.errorString().toStdString();
  return false;
}

std::vector<std::string> split_arguments(const std::string& parameters) {
  std::vector<std::string> out;
  for (const QString& a : QProcess::splitCommand(local(parameters)))
    out.push_back(a.toLocal8Bit().toStdString());
  return out;
}

DesktopOpenHook set_desktop_open_hook(DesktopOpenHook hook) {
  DesktopOpenHook old = g_open_hook;
  g_open_hook = hook;
  return old;
}

OpenResult open_with_desktop(const std::string& target) {
  if (g_open_hook) return g_open_hook(target);
  QUrl url = QUrl(local(target));
  // A scheme of one letter is taken for a drive letter, so "c:/notes.txt" is looked up as a local
  // file.
  bool is_web = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 &&
                !target.empty() && target[0] != '/';
  if (!is_web) {
    QFileInfo info(local(target));
    if (!info.exists()) return OpenResult::failed;
    url = QUrl::fromLocalFile(info.absoluteFilePath());
  }
  return QDesktopServices::openUrl(url) ? OpenResult::opened : OpenResult::no_handler;
}
