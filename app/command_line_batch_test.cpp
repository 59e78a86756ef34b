// Command-line runs that write an image are batch jobs, run as the program
// itself: several at a time, in their own user folders or in one shared with
// an open window, each ends, says by its exit code whether its image was
// written, and writes the same picture as the drawing saved alone. Runs that
// cannot do their work end at once with a failure and say why on one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/testing/image_probes.h"
#include "app/testing/program_process.h"
#include "platform/testing/zip_fixture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDrawingLimitMs = 120000;  // a drawing's run under the sanitizers
constexpr int kRefusalLimitMs = 30000;   // a run that has nothing to do but refuse
const QString kSize = "/sz=240x180";

// A user folder of its own: home, settings, runtime and work folders.
struct Home {
  explicit Home(const std::string& main_ini = "") : env(private_program_environment(tmp, main_ini)) {}
  TempDir tmp;
  QProcessEnvironment env;
};

// One run of the program, judged when it has ended.
struct ProgramRun {
  std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
  QElapsedTimer clock;
  std::string drawing;
  int limit_ms = kDrawingLimitMs;
  std::shared_ptr<Home> own_home;  // kept until the run ends
};

void start(ProgramRun& run, const QProcessEnvironment& env, const std::string& cwd, const QStringList& args) {
  run.process->setProcessEnvironment(env);
  run.process->setWorkingDirectory(QString::fromStdString(cwd));
  run.process->setProcessChannelMode(QProcess::SeparateChannels);
  run.process->start(VT_PROGRAM, args);
  run.clock.start();
}

// Waits for the run to end within its limit; a run still going then is
// killed and reported as a hang.
bool finished(ProgramRun& run) {
  if (run.process->state() == QProcess::NotRunning) return true;
  const int left = std::max(run.limit_ms - int(run.clock.elapsed()), 1);
  if (run.process->waitForFinished(left)) return true;
  run.process->kill();
  run.process->waitForFinished(5000);
  return false;
}

std::vector<std::string> corpus_drawings() {
  std::vector<std::string> found;
  for (const char* kind : {"dwg", "dxf"}) {
    for (const fs::directory_entry& e : fs::directory_iterator(std::string(VT_TESTDATA) + "/corpus/" + kind)) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".dwg" || ext == ".dxf") found.push_back(e.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The image a save into a folder writes: the drawing's name with ".png".
std::string png_name(const std::string& drawing) { return fs::path(drawing).stem().string() + ".png"; }

QStringList image_save(const std::string& folder) {
  return {"/s=png", kSize, QString::fromStdString("/out=" + folder)};
}

// The lines a run wrote to standard error.
QStringList error_lines(QProcess& p) {
  return QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
}

TEST(CommandLineBatch, RunsSideBySideEndAndWriteTheImageOfTheDrawingSavedAlone) {
  ensure_qt_app();
  const std::vector<std::string> drawings = corpus_drawings();
  ASSERT_GE(drawings.size(), 40u);
  std::set<std::string> names;
  for (const std::string& d : drawings) ASSERT_TRUE(names.insert(png_name(d)).second) << d;
  TempDir out;
  fs::create_directories(out.file("alone"));
  fs::create_directories(out.file("together"));

  // Every drawing saved alone: one hidden run of its own for each, with no
  // other run beside it (a run that reads several drawings in turn may carry
  // state from one to the next, which is not what a single save shows).
  for (const std::string& d : drawings) {
    Home home;
    ProgramRun run;
    run.limit_ms = 120000;
    QStringList args = image_save(out.file("alone"));
    args.prepend("/h");
    args << QString::fromStdString(d);
    start(run, home.env, home.tmp.path(), args);
    ASSERT_TRUE(finished(run)) << d << " saved alone did not end";
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << d;
    EXPECT_EQ(run.process->exitCode(), 0) << d << ": " << run.process->readAllStandardError().toStdString();
  }

  // Then four at a time without "/h" (no display: they end all the same):
  // two in fresh user folders of their own, two in one user folder where a
  // window of the program is open, which must take none of their work.
  Home shared("[miscellaneous]\nctrace=3\n");
  ProgramRun window;
  window.limit_ms = 0;
  start(window, shared.env, shared.tmp.path(), {});
  ASSERT_TRUE(window.process->waitForStarted(10000));
  const QDir runtime(QString::fromStdString(shared.tmp.file("rt")));
  for (int i = 0; i < 600 && runtime.entryList({"vistrane-*.sock"}, QDir::System | QDir::Files).isEmpty(); ++i)
    QThread::msleep(50);
  ASSERT_FALSE(runtime.entryList({"vistrane-*.sock"}, QDir::System | QDir::Files).isEmpty());

  std::deque<std::string> waiting(drawings.begin(), drawings.end());
  std::vector<std::unique_ptr<ProgramRun>> lanes(4);
  const auto judge = [&](ProgramRun& run) {
    ASSERT_TRUE(finished(run)) << run.drawing << " did not end";
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << run.drawing;
    EXPECT_EQ(run.process->exitCode(), 0) << run.drawing << ": " << run.process->readAllStandardError().toStdString();
  };
  while (!waiting.empty() || std::any_of(lanes.begin(), lanes.end(), [](auto& s) { return s != nullptr; })) {
    for (size_t k = 0; k < lanes.size(); ++k) {
      // A short wait lets the process notice that its run has ended.
      ProgramRun* busy = lanes[k].get();
      if (busy && busy->process->state() != QProcess::NotRunning) busy->process->waitForFinished(5);
      if (busy && busy->process->state() != QProcess::NotRunning && busy->clock.elapsed() < busy->limit_ms) continue;
      if (lanes[k]) judge(*lanes[k]);
      lanes[k].reset();
      if (waiting.empty()) continue;
      auto run = std::make_unique<ProgramRun>();
      run->drawing = waiting.front();
      waiting.pop_front();
      const QStringList args = image_save(out.file("together")) << QString::fromStdString(run->drawing);
      if (k < 2) {
        run->own_home = std::make_shared<Home>();
        start(*run, run->own_home->env, run->own_home->tmp.path(), args);
      } else {
        start(*run, shared.env, shared.tmp.path(), args);
      }
      lanes[k] = std::move(run);
    }
  }

  for (const std::string& d : drawings) {
    const QImage alone(QString::fromStdString(out.file("alone/" + png_name(d))));
    const QImage together(QString::fromStdString(out.file("together/" + png_name(d))));
    ASSERT_FALSE(alone.isNull()) << d;
    ASSERT_FALSE(together.isNull()) << d;
    EXPECT_EQ(alone.size(), QSize(240, 180)) << d;
    EXPECT_TRUE(alone.convertToFormat(QImage::Format_RGB32) == together.convertToFormat(QImage::Format_RGB32))
        << d << ": the image saved beside other runs differs from the one saved alone";
  }

  // The window took no hand-over and is still open; the batch runs left no
  // folder of theirs behind in the shared work folder.
  EXPECT_EQ(window.process->state(), QProcess::Running);
  for (const std::string& trace : {shared.tmp.file("work/ctrace"), shared.tmp.file("home/.local/share/Orbelco/VT9.0/ctrace")}) {
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("handover:"), std::string::npos) << trace;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(shared.tmp.file("work")))
    EXPECT_FALSE(e.is_directory() && e.path().filename().string().rfind("run-", 0) == 0) << e.path();
  window.process->kill();
  window.process->waitForFinished(5000);
}

// Drawings that leave the most behind when the next one is read: a 3-D view
// (POLI-ALL210_12), the last INSERT's colours (ezdxf__colors.dxf),
// paper-space layouts and viewports, raster images, TrueType texts, a plot. Each is read before
// each of the drawings below in one run, and each of those is drawn as it is
// saved alone: the drawings without a viewport of their own in plan, the
// ATTDEFs of ezdxf__text.dxf in their own colour. (scripts/check_isolation.sh
// runs every ordered pair of the corpus.)
TEST(CommandLineBatch, ADrawingReadAfterOthersInOneRunIsDrawnAsItIsSavedAlone) {
  ensure_qt_app();
  const std::string corpus = std::string(VT_TESTDATA) + "/corpus/";
  const std::vector<std::string> before = {
      "dxf/ezdxf__POLI-ALL210_12.DXF", "dxf/ezdxf__colors.dxf",     "dwg/acadsharp__sample_AC1015.dwg",
      "dxf/ezdxf__text_in_viewports.dxf", "dxf/ezdxf__image_images.dxf", "dxf/ezdxf__text_fonts.dxf",
      "hpgl/ezdxf__BF_ISO.plt"};
  const std::vector<std::string> drawings = {
      "dxf/ezdxf__R12_with_trash_beyond_EOF.dxf", "dxf/ezdxf__Minimal_DXF_AC1006.dxf", "dxf/ezdxf__text.dxf",
      "dxf/ezdxf__AC1003_LINE_Example.dxf",       "dxf/ezdxf__colors.dxf",             "dxf/ezdxf__hatches_1.dxf",
      "dxf/acadsharp__sample_AC1009_ascii.dxf",   "dxf/ezdxf__VP4.dxf"};
  TempDir out;
  Home home;
  const auto run_to_end = [&](const std::string& folder, const QStringList& files) {
    fs::create_directories(out.file(folder));
    ProgramRun run;
    run.limit_ms = 300000;
    QStringList args = image_save(out.file(folder));
    args.prepend("/h");
    args << files;
    start(run, home.env, home.tmp.path(), args);
    ASSERT_TRUE(finished(run)) << folder << " did not end";
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << folder;
    EXPECT_EQ(run.process->exitCode(), 0) << folder << ": " << run.process->readAllStandardError().toStdString();
  };
  for (const std::string& d : drawings)
    ASSERT_NO_FATAL_FAILURE(run_to_end("alone", {QString::fromStdString(corpus + d)}));
  for (size_t k = 0; k < before.size(); ++k) {
    QStringList files;
    for (const std::string& d : drawings) files << QString::fromStdString(corpus + before[k]) << QString::fromStdString(corpus + d);
    const std::string folder = "after" + std::to_string(k);
    ASSERT_NO_FATAL_FAILURE(run_to_end(folder, files));
    for (const std::string& d : drawings) {
      const QImage alone(QString::fromStdString(out.file("alone/" + png_name(d))));
      const QImage after(QString::fromStdString(out.file(folder + "/" + png_name(d))));
      ASSERT_FALSE(alone.isNull()) << d;
      ASSERT_FALSE(after.isNull()) << d << " after " << before[k];
      EXPECT_TRUE(alone.convertToFormat(QImage::Format_RGB32) == after.convertToFormat(QImage::Format_RGB32))
          << d << " read after " << before[k] << " differs from the drawing saved alone";
    }
  }
}

TEST(CommandLineBatch, ARunThatCannotDoItsWorkEndsAtOnceWithAFailureAndOneLine) {
  ensure_qt_app();
  Home home;
  TempDir files;
  const std::string good = files.file("plan.dxf");
  fs::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf", good);
  std::string noise(4096, '\0');
  uint32_t seed = 12345;
  for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 16);
  files.write("noise.dxf", noise);
  files.write("noise.dwg", noise);
  files.write("empty.dxf", "");
  files.write("plot.plt", "IN;SP1;PG;\n");  // nothing drawn
  // Archives refused: one that unpacks past the user's limit of 2 MB, one
  // without a drawing.
  home.tmp.write("work/vtuser.ini", "[Prefs]\nUnzipLimitMB=2\n");
  ASSERT_TRUE(write_zip_fixture(files.file("bomb.zip"), {{"a.dxf", "0\nEOF\n"}, {"zeros.dxf", std::string(3 << 20, '0')}}));
  ASSERT_TRUE(write_zip_fixture(files.file("notes.zip"), {{"a.txt", "x"}}));
  fs::create_directories(files.file("out"));
  files.write("out/locked.png", "old");
  ASSERT_EQ(::chmod(files.file("out/locked.png").c_str(), 0444), 0);

  struct Case {
    const char* what;
    QStringList args;
    std::string named;  // a name the line must hold
  };
  const QString out = QString::fromStdString("/out=" + files.file("out/x.png"));
  const Case cases[] = {
      {"a missing file", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("missing.dwg"))}, "missing.dwg"},
      {"a missing file without /h", {"/s=png", kSize, out, QString::fromStdString(files.file("missing.dxf"))}, "missing.dxf"},
      {"an empty file", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("empty.dxf"))}, "empty.dxf"},
      {"random bytes as DXF", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("noise.dxf"))}, "noise.dxf"},
      {"random bytes as DWG", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("noise.dwg"))}, "noise.dwg"},
      {"a plot file without strokes", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("plot.plt"))}, "plot.plt"},
      {"an archive too large to unpack", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("bomb.zip"))},
       "bomb.zip unpacks to more than 2 MB"},
      {"an archive without drawings", {"/h", "/s=png", kSize, out, QString::fromStdString(files.file("notes.zip"))},
       "No CAD drawings in"},
      {"an output folder that does not exist",
       {"/h", "/s=png", kSize, QString::fromStdString("/out=" + files.file("nowhere/x.png")), QString::fromStdString(good)},
       "nowhere/x.png"},
      {"a read-only output file",
       {"/h", "/s=png", kSize, QString::fromStdString("/out=" + files.file("out/locked.png")), QString::fromStdString(good)},
       "locked.png"},
      {"no drawing at all", {"/h", "/s=png", kSize, out}, "No drawing"},
      {"a malformed size", {"/h", "/s=png", "/sz=5x5", out, QString::fromStdString(good)}, "width or height"},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    run.limit_ms = kRefusalLimitMs;
    start(run, home.env, files.path(), c.args);
    ASSERT_TRUE(finished(run)) << c.what << ": the run did not end";
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit) << c.what;
    EXPECT_NE(run.process->exitCode(), 0) << c.what;
    const QStringList lines = error_lines(*run.process);
    ASSERT_EQ(lines.size(), 1) << c.what << ":\n" << lines.join('\n').toStdString();
    EXPECT_NE(lines[0].toStdString().find(c.named), std::string::npos) << c.what << ": " << lines[0].toStdString();
  }
  EXPECT_EQ(files.read("out/locked.png"), "old");
  EXPECT_FALSE(files.exists("nowhere"));
}

// A file of which the reader left something out (a DXF cut short, a DWG
// whose objects are damaged, a point file with a line that is no point) is
// drawn as far as it goes and saved, the run says what was left out and
// ends with 1. A file the reader only noticed straying from its format (a
// version newer than it knows, a recoverable file without its EOF and with
// header values outside any section) loses nothing and ends with 0, as the
// whole files do.
TEST(CommandLineBatch, AFileReadInPartIsSavedAndFailsTheRunOneOnlyNoticedPasses) {
  ensure_qt_app();
  Home home;
  TempDir files;
  auto bytes_of = [](const std::string& corpus_file) {
    std::ifstream in(std::string(VT_TESTDATA) + "/corpus/" + corpus_file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string text = bytes_of("dxf/ezdxf__text.dxf");
  ASSERT_GT(text.size(), 1000u);
  files.write("whole.dxf", text);
  files.write("cut.dxf", text.substr(0, text.size() / 2));
  std::string dwg = bytes_of("dwg/acadsharp__sample_AC1015.dwg");
  ASSERT_GT(dwg.size(), 20000u);
  files.write("whole.dwg", dwg);
  // Object data in the middle of the file overwritten: those objects fail
  // their checks, the others are read.
  std::fill(dwg.begin() + long(dwg.size() / 2), dwg.begin() + long(dwg.size() / 2) + 64, '\xff');
  files.write("objects.dwg", dwg);
  std::string newer = bytes_of("dxf/acadsharp__sample_AC1009_ascii.dxf");
  const size_t version = newer.find("AC1009");
  ASSERT_NE(version, std::string::npos);
  newer.replace(version, 6, "AC1040");
  files.write("newer.dxf", newer);
  files.write("recover.dxf", bytes_of("dxf/ezdxf__recover01.dxf"));
  files.write("points.xyz", "0 0 0\n40 10 0\n80 40 0\n120 20 0\n");
  files.write("bad_line.xyz", "0 0 0\n40 10 0\nno point here\n80 40 0\n120 20 0\n");
  fs::create_directories(files.file("out"));
  struct Case {
    const char* file;
    int code;
    const char* told;  // in the line on standard error naming the file
  } cases[] = {
      {"whole.dxf", 0, ""},
      {"cut.dxf", 1, "were damaged"},
      {"whole.dwg", 0, ""},
      {"objects.dwg", 1, "were damaged"},
      {"points.xyz", 0, ""},
      {"bad_line.xyz", 1, "was not a point"},
      {"newer.dxf", 0, nullptr},
      {"recover.dxf", 0, nullptr},
  };
  std::deque<ProgramRun> runs;
  for (const Case& c : cases) {
    ProgramRun& run = runs.emplace_back();
    start(run, home.env, files.path(),
          {"/h", "/s=png", kSize, QString::fromStdString("/out=" + files.file(std::string("out/") + c.file + ".png")),
           QString::fromStdString(files.file(c.file))});
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(finished(runs[i])) << "the run did not end";
    QProcess& p = *runs[i].process;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.code);
    const QStringList lines = error_lines(p);
    const QImage picture(QString::fromStdString(files.file(std::string("out/") + c.file + ".png")));
    ASSERT_FALSE(picture.isNull()) << "saved as far as it goes";
    EXPECT_GT(dark_pixels(picture), 20);
    if (c.told == nullptr) continue;  // notices: told as before, the run passes
    if (*c.told == 0) {
      // (The sample DWG's raster picture is not beside it: that is told.)
      EXPECT_TRUE(lines.filter("were damaged").isEmpty()) << lines.join('\n').toStdString();
      EXPECT_TRUE(lines.filter("not a point").isEmpty()) << lines.join('\n').toStdString();
    } else {
      const QStringList told = lines.filter(c.told);
      ASSERT_FALSE(told.isEmpty()) << lines.join('\n').toStdString();
      EXPECT_NE(told[0].toStdString().find(c.file), std::string::npos) << told[0].toStdString();
    }
  }
}

// The user data folder is made at start-up, before the drawing is read: a run
// that cannot make it says so on a line and goes on with its work instead of
// waiting for an answer to the box that nobody can give. A hidden run does so
// with a display too (the minimal platform stands for one: not off-screen),
// where the box would otherwise be shown before the switches are read.
TEST(CommandLineBatch, AUserFolderThatCannotBeMadeIsReportedAndTheRunGoesOn) {
  ensure_qt_app();
  for (const char* platform : {"offscreen", "minimal"}) {
    SCOPED_TRACE(platform);
    Home home;
    TempDir files;
    files.write("not-a-folder", "");
    QProcessEnvironment env = home.env;
    env.insert("XDG_DATA_HOME", QString::fromStdString(files.file("not-a-folder/share")));
    env.insert("QT_QPA_PLATFORM", platform);
    const std::string drawing = std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf";
    ProgramRun run;
    start(run, env, files.path(),
          {"/h", "/s=png", kSize, QString::fromStdString("/out=" + files.file("plan.png")),
           QString::fromStdString(drawing)});
    ASSERT_TRUE(finished(run)) << "the run did not end";
    EXPECT_EQ(run.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process->exitCode(), 0);
    const QString lines = error_lines(*run.process).join('\n');
    EXPECT_TRUE(lines.contains("No write permissions for user folder")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString(files.file("not-a-folder/share")))) << lines.toStdString();
    EXPECT_FALSE(QImage(QString::fromStdString(files.file("plan.png"))).isNull());
  }
}

// A hidden run with a display (the minimal platform stands for one) shows no
// message of the engine either: its frame is never shown, so a message of
// the reader in a dialog of the frame would wait for ever for an answer that
// nobody can give. Each run, of files that cannot be read or are read in
// part, ends as the same run off-screen does: its exit code, its lines and
// the picture it writes.
TEST(CommandLineBatch, AHiddenRunWithADisplayEndsAsTheSameRunOffScreen) {
  ensure_qt_app();
  Home home;
  TempDir files;
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4000u);
  files.write("cut.dxf", whole.substr(0, whole.size() / 2));
  files.write("empty.dxf", "");
  files.write("short.dxf", "garbage\n");
  files.write("plot.plt", "IN;SP1;PG;\n");  // nothing drawn
  struct Outcome {
    int exit_code = -1;
    QStringList lines;
    QImage picture;
  };
  for (const char* name : {"cut.dxf", "empty.dxf", "short.dxf", "plot.plt"}) {
    SCOPED_TRACE(name);
    std::map<std::string, Outcome> outcomes;
    for (const char* platform : {"offscreen", "minimal"}) {
      QProcessEnvironment env = home.env;
      env.insert("QT_QPA_PLATFORM", platform);
      const std::string picture = files.file(std::string(platform) + "-" + name + ".png");
      ProgramRun run;
      start(run, env, files.path(),
            {"/h", "/s=png", kSize, QString::fromStdString("/out=" + picture), QString::fromStdString(files.file(name))});
      ASSERT_TRUE(finished(run)) << platform << ": the run did not end";
      ASSERT_EQ(run.process->exitStatus(), QProcess::NormalExit) << platform;
      outcomes[platform] = {run.process->exitCode(), error_lines(*run.process), QImage(QString::fromStdString(picture))};
    }
    const Outcome& alone = outcomes["offscreen"];
    const Outcome& shown = outcomes["minimal"];
    EXPECT_FALSE(alone.lines.isEmpty()) << "the run says what it could not read";
    EXPECT_EQ(shown.exit_code, alone.exit_code);
    EXPECT_EQ(shown.lines, alone.lines) << shown.lines.join('\n').toStdString();
    EXPECT_EQ(shown.picture, alone.picture);
    if (std::string(name) == "cut.dxf") EXPECT_FALSE(alone.picture.isNull()) << "what was read of it is drawn";
  }
}

}  // namespace
