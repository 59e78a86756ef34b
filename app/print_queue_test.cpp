// Printing through a real print queue: each test starts a CUPS scheduler of
// its own whose queue prints into the test's folder, and runs the program
// with "/p /pr=QUEUE" as a process with a time limit. The job's PDF shows
// the drawing as its image save does; a print that cannot be made ends the
// program with a failure and one line that says why.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/testing/ink_compare.h"
#include "app/testing/private_print_scheduler.h"
#include "app/testing/program_process.h"
#include "platform/pdf.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

std::string rect_text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

struct ProgramRun {
  int code = -1;  // exit code; -1 did not end in time, -2 crashed
  std::string errors;
};

class PrintQueue : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    const std::string missing = PrivatePrintScheduler::missing();
    if (!missing.empty()) GTEST_SKIP() << "No private print scheduler can run here: " << missing;
    env_ = private_program_environment(tmp_);
    std::string why;
    ASSERT_TRUE(cups_.start(why)) << why;
    cups_.point_at(env_);
    std::filesystem::create_directories(tmp_.file("jobs"));
  }
  std::string drawing(const std::string& corpus_name) {
    const std::string path = tmp_.file(std::filesystem::path(corpus_name).filename().string());
    std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/" + corpus_name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  ProgramRun run(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.setWorkingDirectory(QString::fromStdString(tmp_.path()));
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(VT_PROGRAM, args);
    ProgramRun r;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished(5000);
      return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    return r;
  }
  // Waits until the scheduler holds no unfinished job and the queue's file
  // is there: true when it came within 30 s.
  bool job_done(const std::string& output) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
      if (cups_.tool("lpstat", {"-o"}).empty() && std::filesystem::exists(output) &&
          std::filesystem::file_size(output) > 0)
        return true;
      QThread::msleep(100);
    }
    return false;
  }
  QImage image_save(const std::string& dxf, const char* size) {
    const std::string png = tmp_.file("jobs/screen.png");
    std::filesystem::remove(png);
    const ProgramRun r = run({"/h", "/ne", "/s=png", QString("/sz=") + size, QString::fromStdString("/out=" + png),
                       QString::fromStdString(dxf)});
    EXPECT_EQ(r.code, 0) << r.errors;
    return QImage(QString::fromStdString(png));
  }
  TempDir tmp_;
  QProcessEnvironment env_;
  PrivatePrintScheduler cups_{tmp_};
};

// Drawings printed through the queue: the job's file is a PDF of one page
// that shows what the drawing's image save shows.
TEST_F(PrintQueue, TheQueuePrintsTheDrawingAsTheScreenShowsIt) {
  const char* drawings[] = {"dxf/ezdxf__bin_dxf_r2000.dxf", "dxf/ezdxf__colors.dxf", "dxf/ezdxf__hatches_1.dxf"};
  int number = 0;
  for (const char* name : drawings) {
    if (!std::filesystem::exists(std::string(VT_TESTDATA) + "/corpus/" + name)) {
      ADD_FAILURE() << name << " is not in the corpus";
      continue;
    }
    const std::string queue = "TestQueue" + std::to_string(++number);
    const std::string output = tmp_.file("jobs/" + queue + ".pdf");
    ASSERT_EQ(cups_.add_queue(queue, output), "");
    const std::string dxf = drawing(name);
    const ProgramRun r = run({"/h", "/ne", "/p", QString::fromStdString("/pr=" + queue), QString::fromStdString(dxf)});
    ASSERT_EQ(r.code, 0) << name << ": " << r.errors;
    ASSERT_TRUE(job_done(output)) << name << ": no job output; scheduler log:\n" << cups_.log();
    PdfFile job;
    ASSERT_TRUE(job.open(output)) << name;
    EXPECT_EQ(job.page_count(), 1) << name;
    const QImage screen = image_save(dxf, "1000x700");
    ASSERT_FALSE(screen.isNull()) << name;
    const InkAgreement a = compare_page_with_picture(output, 0, screen);
    EXPECT_EQ(a.trouble, "") << name;
    EXPECT_GE(a.picture_in_page, 0.97) << name << " (ink " << a.picture_ink << " / " << a.page_ink << ", extents "
                                       << rect_text(a.picture_extents) << " / " << rect_text(a.page_extents) << ")";
    EXPECT_GE(a.page_in_picture, 0.97) << name << " (ink " << a.picture_ink << " / " << a.page_ink << ")";
  }
}

// A print the queue cannot take ends the program with a failure and one
// line on its error output that names the printer and the reason, and no
// job reaches the queue's file: a printer the scheduler does not know, a
// queue that refuses jobs, a scheduler that has stopped.
TEST_F(PrintQueue, APrintThatCannotBeMadeEndsWithAFailureAndSaysWhy) {
  const std::string output = tmp_.file("jobs/office.pdf");
  ASSERT_EQ(cups_.add_queue("Office", output), "");
  const std::string dxf = drawing("dxf/ezdxf__bin_dxf_r2000.dxf");
  struct Case {
    const char* what;
    const char* printer;
    const char* before;  // what is done to the scheduler first
    const char* said;    // what the line says
  } cases[] = {
      {"an unknown printer", "NoSuchQueue", "", "No printer of that name"},
      {"a queue that refuses jobs", "Office", "reject", "refused"},
      {"a stopped scheduler", "Office", "stop", "not running"},
  };
  for (const Case& c : cases) {
    if (std::string(c.before) == "reject") cups_.tool("cupsreject", {"Office"});
    if (std::string(c.before) == "stop") cups_.stop();
    const ProgramRun r = run({"/h", "/ne", "/p", QString("/pr=") + c.printer, QString::fromStdString(dxf)});
    EXPECT_GT(r.code, 0) << c.what << ": " << r.errors;
    EXPECT_NE(r.errors.find(c.printer), std::string::npos) << c.what << ": " << r.errors;
    EXPECT_NE(r.errors.find(c.said), std::string::npos) << c.what << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << c.what << ": " << r.errors;
    EXPECT_FALSE(std::filesystem::exists(output)) << c.what;
  }
}

}  // namespace
