#pragma once
// Test helper: the program started as a separate process in a private home
// under a temporary folder, as the process tests run it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

// The environment for such a process: home, settings and data folders under
// TMP's "home", an owner-only runtime folder "rt" (the single-instance lock
// and socket live there), off-screen Qt and no leak report (the program's
// exit code is what the tests judge). The registry file names TMP's "work"
// folder as the work folder, whose main settings file vistrane.ini holds
// MAIN_INI.
inline QProcessEnvironment private_program_environment(const TempDir& tmp, const std::string& main_ini = "") {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString home = QString::fromStdString(tmp.file("home"));
  const QString runtime = QString::fromStdString(tmp.file("rt"));
  QDir().mkpath(home);
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.insert("XDG_DATA_HOME", home + "/.local/share");
  env.insert("XDG_RUNTIME_DIR", runtime);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  tmp.write("work/vistrane.ini", main_ini);
  tmp.write("home/.config/Orbelco/Vistrane.conf", "[9.0]\nLocal=1\nWorkFileDir=" + tmp.file("work") + "\n");
  return env;
}

// Starts the program with ARGS in folder CWD, its error output passed on to
// the test's own.
inline void start_program(QProcess& p, const QProcessEnvironment& env, const std::string& cwd,
                          const QStringList& args) {
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(cwd));
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(VT_PROGRAM, args);
}

// Runs the program with ARGS in folder CWD to its end: its exit code, -1
// when it did not end within the time limit (it is then killed), -2 when it
// crashed.
inline int run_program_to_end(const QProcessEnvironment& env, const std::string& cwd, const QStringList& args,
                              int limit_ms = 90000) {
  QProcess p;
  start_program(p, env, cwd, args);
  if (!p.waitForFinished(limit_ms)) {
    p.kill();
    p.waitForFinished(5000);
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}
