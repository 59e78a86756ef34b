#pragma once
// Test helper: a CUPS scheduler of the test's own. It runs from a
// configuration folder under the test's temporary folder, listens only on a
// socket there (no network port, no browsing), and ends with the helper.
// Its queues print to files in the test's folder (a file: device, allowed
// by the private configuration): a queue made on the test printer model
// (testdata/print/file_queue.ppd, a printer without hard margins) hands a
// PDF job to its file unchanged. The program reaches the scheduler only
// through the environment the test gives it (CUPS_SERVER).
#include <dlfcn.h>
#include <grp.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <string>

#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

class PrivatePrintScheduler {
 public:
  explicit PrivatePrintScheduler(const TempDir& tmp) : root_(QString::fromStdString(tmp.file("cups"))) {}
  ~PrivatePrintScheduler() { stop(); }
  PrivatePrintScheduler(const PrivatePrintScheduler&) = delete;
  PrivatePrintScheduler& operator=(const PrivatePrintScheduler&) = delete;

  // Why no scheduler can run here (empty when one can): cupsd or lpadmin
  // missing (./test installs the packages cups and cups-client).
  static std::string missing() {
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")) &&
        QStandardPaths::findExecutable(QStringLiteral("cupsd")).isEmpty())
      return "cupsd is not installed (package cups)";
    for (const char* tool : {"lpadmin", "lpstat", "lp", "cancel"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool), {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
              .isEmpty())
        return std::string(tool) + " is not installed (package cups-client)";
    return "";
  }

  // The scheduler's socket, for CUPS_SERVER.
  QString socket() const { return root_ + "/s"; }
  QString folder() const { return root_; }

  // Writes the configuration and starts cupsd; true once it answers.
  bool start(std::string& why) {
    for (const char* d : {"conf", "spool", "tmp", "cache", "state", "log"}) QDir().mkpath(root_ + "/" + d);
    // Filters run as the scheduler's unprivileged user: the folders on the
    // way to the configuration and the output must let it pass.
    QFile::setPermissions(QFileInfo(root_).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther);
    write(root_ + "/conf/cupsd.conf",
          "Listen " + socket() +
              "\n"
              "LogLevel info\nBrowsing No\nDefaultAuthType None\nWebInterface No\nDirtyCleanInterval 0\n"
              "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
              "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
              "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    write(root_ + "/conf/cups-files.conf", "ServerRoot " + root_ + "/conf\nRequestRoot " + root_ +
                                               "/spool\nTempDir " + root_ + "/tmp\nCacheDir " + root_ +
                                               "/cache\nStateDir " + root_ + "/state\nErrorLog " + root_ +
                                               "/log/error_log\nAccessLog " + root_ + "/log/access_log\nPageLog " +
                                               root_ + "/log/page_log\nFileDevice Yes\nSystemGroup " + system_group() +
                                               "\n");
    cupsd_.setProgram(QFileInfo::exists("/usr/sbin/cupsd") ? QStringLiteral("/usr/sbin/cupsd")
                                                            : QStringLiteral("cupsd"));
    cupsd_.setArguments({"-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"});
    cupsd_.setProcessChannelMode(QProcess::ForwardedChannels);
    cupsd_.start();
    if (!cupsd_.waitForStarted(10000)) {
      why = "cupsd did not start: " + cupsd_.errorString().toStdString();
      return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      if (cupsd_.state() == QProcess::NotRunning) {
        why = "cupsd ended at once: " + log();
        return false;
      }
      if (QFileInfo::exists(socket()) && tool("lpstat", {"-r"}).find("scheduler is running") == 0) return true;
      QThread::msleep(50);
    }
    why = "cupsd did not answer within 20 s: " + log();
    return false;
  }

  // Ends the scheduler (its queues and jobs with it).
  void stop() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }

  // Adds an enabled queue NAME on the test printer model whose jobs land in
  // the file OUTPUT; lpadmin's complaint when it fails, else empty.
  std::string add_queue(const std::string& name, const std::string& output) {
    QProcess p;
    run(p, "lpadmin",
        {"-p", QString::fromStdString(name), "-v", "file://" + QString::fromStdString(output), "-P",
         QString::fromStdString(std::string(VT_TESTDATA) + "/print/file_queue.ppd"), "-E"});
    if (p.exitCode() != 0 || p.exitStatus() != QProcess::NormalExit)
      return "lpadmin failed: " + QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    return "";
  }

  // Runs a CUPS client tool against this scheduler: its standard output
  // (with its error output after it).
  std::string tool(const char* program, const QStringList& args) {
    QProcess p;
    run(p, program, args);
    return (QString::fromLocal8Bit(p.readAllStandardOutput()) + QString::fromLocal8Bit(p.readAllStandardError()))
        .toStdString();
  }

  // The number of copies of job number job as the scheduler keeps it (its
  // control file's IPP attribute "copies"); 0 when there is no such job.
  int job_copies(int job) const {
    QFile f(root_ + QString::asprintf("/spool/c%05d", job));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray data = f.readAll();
    // integer tag, name length, "copies", value length 4, the value
    const QByteArray key("\x21\x00\x06" "copies\x00\x04", 11);
    const qsizetype at = data.indexOf(key);
    if (at < 0 || at + key.size() + 4 > data.size()) return 0;
    const auto* v = reinterpret_cast<const unsigned char*>(data.constData() + at + key.size());
    return int((uint32_t(v[0]) << 24) | (uint32_t(v[1]) << 16) | (uint32_t(v[2]) << 8) | uint32_t(v[3]));
  }

  // The environment with this scheduler's socket.
  void point_at(QProcessEnvironment& env) const { env.insert("CUPS_SERVER", socket()); }

  // The scheduler's error log so far.
  std::string log() const {
    QFile f(root_ + "/log/error_log");
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(no error log)");
  }

 private:
  static void write(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
  }
  // Administration is allowed to the members of the system group: root's,
  // or the group of the user who runs the tests.
  static QString system_group() {
    if (::getuid() == 0) return QStringLiteral("root");
    const group* g = ::getgrgid(::getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
  }
  void run(QProcess& p, const char* program, const QStringList& args) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    point_at(env);
    p.setProcessEnvironment(env);
    p.start(QString::fromLatin1(program), args);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished(5000);
    }
  }

  QString root_;
  QProcess cupsd_;
};

// While it lives, this process's own CUPS calls (the Print dialog's printer
// list, and the programs the print starts, which inherit the environment)
// reach the scheduler of the socket given, and only it; the address that
// reaches none comes back afterwards.
class ProcessPointedAtScheduler {
 public:
  explicit ProcessPointedAtScheduler(const QString& socket) : kept_(qgetenv("CUPS_SERVER")) {
    point(socket.toLocal8Bit());
  }
  ~ProcessPointedAtScheduler() { point(kept_); }
  ProcessPointedAtScheduler(const ProcessPointedAtScheduler&) = delete;
  ProcessPointedAtScheduler& operator=(const ProcessPointedAtScheduler&) = delete;

 private:
  static void point(const QByteArray& server) {
    qputenv("CUPS_SERVER", server);
    // The CUPS library keeps the server it asked first: once loaded (by
    // Qt's printing), it is told to ask again.
    if (void* cups = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {
      if (auto set = reinterpret_cast<void (*)(const char*)>(::dlsym(cups, "cupsSetServer"))) set(nullptr);
      ::dlclose(cups);
    }
  }
  QByteArray kept_;
};
