// The program itself, started as separate processes in a private home: a
// later start hands its arguments to the running copy and ends; "/2" copies
// run beside ordinary ones with their own names and settings.
#include <gtest/gtest.h>

#include <filesystem>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "app/testing/program_process.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

class ProgramProcesses : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    // The settings live in a work folder named by the registry file, with the
    // trace switched on for ordinary copies.
    env_ = private_program_environment(tmp_, "[miscellaneous]\nctrace=3\n");
    work_ = tmp_.file("work");
    tmp_.write("work/vistrane2.ini", "");
  }
  void TearDown() override {
    for (QProcess* p : running_) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
  }

  QProcess* start(const QStringList& args, const std::string& cwd = "") {
    auto* p = new QProcess;
    start_program(*p, env_, cwd.empty() ? tmp_.path() : cwd, args);
    p->waitForStarted(5000);
    running_.push_back(p);
    return p;
  }

  // Runs a start to its end; its exit code, or -1 when it did not end.
  int run(const QStringList& args, const std::string& cwd = "") {
    QProcess* p = start(args, cwd);
    if (!p->waitForFinished(60000)) return -1;
    return p->exitCode();
  }

  // Waits until the trace file of ordinary copies holds text.
  bool trace_shows(const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      for (const std::string& f : {tmp_.file("work/ctrace"), tmp_.file("home/.local/share/Orbelco/VT9.0/ctrace")}) {
        if (tmp_.read(f.substr(tmp_.path().size() + 1)).find(text) != std::string::npos) return true;
      }
      QThread::msleep(50);
    }
    return false;
  }

  // Waits until n copies listen for hand-overs (their sockets in the runtime
  // folder); a start before that would find no copy to hand over to.
  bool copies_listening(int n) {
    const QDir rt(QString::fromStdString(tmp_.file("rt")));
    for (int i = 0; i < 600; ++i) {
      if (rt.entryList({"vistrane-*.sock"}, QDir::System | QDir::Files | QDir::Hidden).size() >= n) return true;
      QThread::msleep(50);
    }
    return false;
  }

  TempDir tmp_;
  QProcessEnvironment env_;
  std::string work_;
  std::vector<QProcess*> running_;
};

TEST_F(ProgramProcesses, ALaterStartHandsItsFilesToTheRunningCopy) {
  QProcess* first = start({});
  ASSERT_TRUE(trace_shows("X:Start ctrace"));
  // A real drawing: the running copy opens it.
  std::filesystem::create_directories(tmp_.file("drawings"));
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dwg/ezdxf__dim_linear_tutorial.dwg",
                             tmp_.file("drawings/plan one.dwg"));
  // A relative name, with a blank, typed in another folder.
  EXPECT_EQ(run({"plan one.dwg"}, tmp_.file("drawings")), 0);
  EXPECT_TRUE(trace_shows("handover: 333\n"));
  EXPECT_TRUE(trace_shows("open_document_file: " + tmp_.file("drawings/plan one.dwg") + "\n"));
  EXPECT_EQ(first->state(), QProcess::Running);
  // Without arguments a later start changes nothing.
  EXPECT_EQ(run({}), 0);
  EXPECT_EQ(first->state(), QProcess::Running);

  // A "/2" copy runs beside it, and takes the hand-overs of later "/2" starts.
  QProcess* second = start({"/2"});
  ASSERT_TRUE(copies_listening(2));
  EXPECT_EQ(second->state(), QProcess::Running);
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dwg/ezdxf__dim_linear_tutorial.dwg",
                             tmp_.file("b.dwg"));
  EXPECT_EQ(run({"/2", QString::fromStdString(tmp_.file("b.dwg"))}), 0);
  EXPECT_EQ(second->state(), QProcess::Running);
  bool found = false;
  for (int i = 0; i < 100 && !found; ++i) {
    for (const char* user : {"work/vtuser2.ini", "home/.local/share/Orbelco/VT9.0/vtuser2.ini"}) {
      if (profile_read(tmp_.file(user), "Queue", "count").value_or("") == "1") found = true;
    }
    QThread::msleep(50);
  }
  EXPECT_TRUE(found);
  // "/quit" handed over ends the running copy.
  EXPECT_EQ(run({"/quit"}), 0);
  EXPECT_TRUE(first->waitForFinished(20000));
  EXPECT_EQ(first->exitCode(), 0);
}

}  // namespace
