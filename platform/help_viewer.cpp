/*
 * With no hook set, help is looked for in three places in turn: the HTML page of the context, a
 * CHM viewer, the HTML start page. A page that exists settles the result, even when the desktop
 * cannot open it; a viewer that is missing or does not start leaves the start page to be tried.
 */
#include "platform/help_viewer.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/desktop.h"

namespace {
HelpViewerHook g_viewer_hook = nullptr;

QString local_text(const std::string& s) { return QString::fromLocal8Bit(s.data(), qsizetype(s.size())); }
}  // namespace

HelpViewerHook set_help_viewer_hook(HelpViewerHook hook) {
  HelpViewerHook old = g_viewer_hook;
  g_viewer_hook = hook;
  return old;
}

std::string chm_viewer_program() {
  // The first name found on the PATH wins.
  for (const char* name : {"xchm", "kchmviewer", "chmsee"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found.toLocal8Bit().toStdString();
  }
  return {};
}

int32_t show_help_file(const std::string& file, int32_t command, int32_t context) {
  if (g_viewer_hook) return g_viewer_hook(file, command, context);
  const QFileInfo info(local_text(file));
  // The HTML help folder: the file's name without its extension.
  const QString folder = info.absolutePath() + "/" + info.completeBaseName() + "/";
  // Tried before the viewer, which is not given the context. "/d/vwhelp4.chm" with context 12
  // looks for "/d/vwhelp4/12.html".
  if (command == kHelpContext && context != 0) {
    const QString topic = folder + QString::number(context) + ".html";
    if (QFileInfo::exists(topic))
      return open_with_desktop(topic.toLocal8Bit().toStdString()) == OpenResult::opened ? 1 : 0;
  }
  if (info.isFile()) {
    const std::string viewer = chm_viewer_program();
    std::string error;
    if (!viewer.empty() && start_program(viewer, {info.absoluteFilePath().toLocal8Bit().toStdString()}, "", error))
      return 1;
  }
  const QString index = folder + "index.html";
  if (QFileInfo::exists(index))
    return open_with_desktop(index.toLocal8Bit().toStdString()) == OpenResult::opened ? 1 : 0;
  return 0;
}
