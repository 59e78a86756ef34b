// Runs another program with an argument vector (never a shell command line)
// and waits until it ends.
#include <QProcess>
#include <QStringList>

#include <cerrno>

#include "dwgread/run_and_wait.h"

int32_t run_and_wait(const std::string& program, const std::vector<std::string>& arguments, int32_t& exit_code) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromLocal8Bit(a.c_str());
  QProcess process;
  process.start(QString::fromLocal8Bit(program.c_str()), args);
  if (!process.waitForStarted(-1)) return ENOENT;
  process.waitForFinished(-1);
  exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return 0;
}
