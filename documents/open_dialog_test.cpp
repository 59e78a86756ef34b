// File > Open and Recover: the dialog driven headless (found by a timer,
// answered there), the filters it offers, the folders and filter indexes it
// remembers in "ImportDirs", the name it proposes, and what reaches the open
// queue.
#include "documents/testing/session_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "documents/editions.h"
#include "documents/menu_commands.h"
#include "documents/open_dialog.h"
#include "dwgread/fakes/reader_fakes.h"
#include "graphics/fakes/input_fakes.h"
#include "runtime/ini_file.h"
#include "runtime/testing/scoped_home.h"

namespace {

// What the dialog showed when it came up.
struct Shown {
  // Stays false when no dialog came up, which is what the refusal tests check.
  bool up = false;
  QString title, directory, name, filter;
  QStringList filters;
  // Starts as true, the value the tests reject, so a dialog that was never recorded cannot pass
  // the check for Qt's own dialog.
  bool native = true;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
};

// Answers the Open dialog once it is shown: records it, then runs act (which
// ends it). The timer stops with the driver, so a dialog that never came up
// leaves nothing waiting for the next test.
class DialogDriver {
 public:
  // The command blocks inside the dialog's exec, so the answer has to come from a timer that ticks
  // in the dialog's own event loop. The driver must therefore exist before the command is called.
  explicit DialogDriver(std::function<void(QFileDialog*)> act) {
    QObject::connect(&timer_, &QTimer::timeout, [this, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Hidden file dialogs and those with another object name are passed over; the name is the
        // one open_dialog gives its dialog.
        if (!d || !d->isVisible() || d->objectName() != QStringLiteral("vt_open_dialog")) continue;
        // Stopped before act runs, so that a further tick cannot answer the same dialog twice.
        timer_.stop();
        shown.up = true;
        shown.title = d->windowTitle();
        shown.directory = d->directory().absolutePath();
        // This line edit is a child of Qt's own file dialog. A native dialog has no such widget,
        // and the lookup would then give null.
        shown.name = d->findChild<QLineEdit*>("fileNameEdit")->text();
        shown.filter = d->selectedNameFilter();
        shown.filters = d->nameFilters();
        shown.native = !d->testOption(QFileDialog::DontUseNativeDialog);
        shown.mode = d->fileMode();
        act(d);
        return;
      }
    });
    timer_.start(5);
  }
  Shown shown;

 private:
  // Being a member, the timer is destroyed with the driver, so its callback cannot run with a
  // dangling this.
  QTimer timer_;
};

void cancel(QFileDialog* d) { d->reject(); }

// Types the text into the name field under filter position (from 0) and
// presses Open.
std::function<void(QFileDialog*)> type(const std::string& folder, const QString& text, int filter = -1) {
  // The arguments are captured by value because the function runs later, from the driver's timer,
  // when the caller's temporaries may be gone.
  return [folder, text, filter](QFileDialog* d) {
    // The folder is changed first, so that the bare name set below is resolved in it.
    d->setDirectory(QString::fromStdString(folder));
    if (filter >= 0) d->selectNameFilter(d->nameFilters().at(filter));
    d->findChild<QLineEdit*>("fileNameEdit")->setText(text);
    // QFileDialog declares accept protected, so it is invoked by name. The slot is virtual, so the
    // override in open_dialog.cpp runs and can complete an extension. The direct connection makes
    // it finish before the call returns.
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  };
}

// Gives each test its own program, drawings and home folders, and wraps the two ways of looking at
// the outcome: the keys of "ImportDirs" and the calls the fakes recorded.
class OpenDialogTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    set_app_dir(tmp_.file("program"));
    std::filesystem::create_directories(tmp_.file("program"));
    std::filesystem::create_directories(tmp_.file("drawings"));
    // The dialog's state is a global that outlives a test. Without this reset, the filter, folder
    // and last chosen file of one test would decide what the next one sees.
    open_dialog_state() = OpenDialogState{};
    fake_input_world().calls.clear();
    reader_fakes.status_texts.clear();
    // With no last view known, last_viewed_drawing gives an empty string, so neither a folder nor
    // a name is proposed from it unless a test loads one.
    clear_last_view_known();
  }
  void TearDown() override {
    clear_last_view_known();
    SessionTest::TearDown();
  }
  std::string import_dirs(const char* key) {
    // The marker tells a key that is missing from one stored with an empty value.
    return profile_read(user_ini_path(), "ImportDirs", key).value_or("(none)");
  }
  void import_dirs(const char* key, const std::string& value) {
    // A failed ASSERT leaves just this helper; the test that called it goes on, though it is
    // marked as failed.
    ASSERT_TRUE(profile_write(user_ini_path(), "ImportDirs", key, value.c_str()));
  }
  std::string user_ini_text() {
    std::ifstream in(user_ini_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Looks in the input fake's log for the open queue's timer, with the id 3335 and interval 200
  // that open_dialog passes once at least one file was queued.
  bool queue_timer_started() {
    const auto& calls = fake_input_world().calls;
    return std::find(calls.begin(), calls.end(), "timer 3335 200") != calls.end();
  }
  // Runs File > Open (or Recover) with the dialog answered by act.
  Shown open(std::function<void(QFileDialog*)> act, int32_t mode = 0, int32_t* result = nullptr) {
    // Set up before the command, which returns after the dialog has been answered or refused.
    DialogDriver driver(act);
    const int32_t r = file_open_command(mode);
    if (result) *result = r;
    return driver.shown;
  }
  std::string drawing(const char* name) { return tmp_.write(std::string("drawings/") + name, "0\nEOF\n"); }
  // Initialised after the base class, whose temporary folder it uses, and so already in force when
  // SetUp runs.
  ScopedHome home_{tmp_.file("home")};
};

// Without "FiltersVer" the section is rewritten with filter 2 as the starting choice. The two
// TRANS.INI entries must come last in the list, "ExtraFilters" before "Description", and the line
// starting with a semicolon must not appear.
TEST_F(OpenDialogTest, AFreshIniIsConvertedAndTheDialogOffersEveryFilterFromTheSecond) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the dialog reads it.
  std::ofstream(tmp_.file("program/TRANS.INI"))
      << "[ExtraFilters]\nnum=1\n1=My Files|*.myf|\n[Description]\nabc=ABC Plans\n;old=Not offered\n";
  int32_t result = 0;
  const Shown s = open(cancel, 0, &result);
  ASSERT_TRUE(s.up);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(s.title, "Open");
  EXPECT_FALSE(s.native);
  EXPECT_EQ(s.mode, QFileDialog::ExistingFiles);
  EXPECT_EQ(s.directory.toStdString(), tmp_.file("home")) << "no folder yet: home, not the program's own";
  ASSERT_GE(s.filters.size(), 4);
  EXPECT_EQ(s.filters.at(0), "All Files (*)");
  EXPECT_TRUE(s.filters.at(1).startsWith("All Supported Files (*.dwg *.DWG *.dxb")) << s.filters.at(1).toStdString();
  EXPECT_EQ(s.filters.at(2), "DWG Files (*.dwg *.DWG)");
  EXPECT_EQ(s.filter, s.filters.at(1)) << "filter 2";
  EXPECT_EQ(s.filters.mid(s.filters.size() - 2), (QStringList{"My Files (*.myf *.MYF)", "ABC Plans (*.abc *.ABC)"}));
  // "Startup" is written as 0 although it was absent before. No folder is stored under "2", since
  // that happens after a choice and this dialog was cancelled.
  for (const auto& [key, value] : {std::pair{"FiltersVer", "1"}, {"StartIndex", "2"}, {"ImportIndex", "2"},
                                   {"ImportIndexRaster", "2"}, {"Startup", "0"}, {"2", "(none)"}})
    EXPECT_EQ(import_dirs(key), value) << key;
  EXPECT_TRUE(documents_app_fakes.queued.empty());
  EXPECT_FALSE(queue_timer_started());

  // Cancel once converted: the settings file is not touched at all.
  const std::string before = user_ini_text();
  // "FiltersVer" is now 1, so the conversion is skipped, and a cancelled dialog returns before the
  // filter and folder are written.
  EXPECT_TRUE(open(cancel).up);
  EXPECT_EQ(user_ini_text(), before);
}

// The conversion empties the whole section and puts back "Startup" and "StartupDir". The old
// filter 7 and its folder are therefore lost, while the start folder is also copied to "StartDir",
// where the dialog looks when "Startup" is set.
TEST_F(OpenDialogTest, AnOldFormIsConvertedKeepingItsStartFolder) {
  import_dirs("Startup", "1");
  import_dirs("StartupDir", tmp_.file("drawings"));
  import_dirs("ImportIndex", "7");
  import_dirs("7", "/somewhere");
  const Shown s = open(cancel);
  EXPECT_EQ(s.directory.toStdString(), tmp_.file("drawings"));
  EXPECT_EQ(s.filter, s.filters.at(1));
  for (const auto& [key, value] : {std::pair{"FiltersVer", "1"}, {"Startup", "1"}, {"StartIndex", "2"},
                                   {"ImportIndex", "2"}, {"7", "(none)"}})
    EXPECT_EQ(import_dirs(key), value) << key;
  EXPECT_EQ(import_dirs("StartDir"), tmp_.file("drawings"));
}

TEST_F(OpenDialogTest, SeveralFilesQueueSortedByNameAndTheFolderIsRememberedForTheFilter) {
  const std::string a = drawing("a.dwg"), b = drawing("b.dwg"), c = drawing("C.dxf");
  documents_app_fakes.queued.clear();
  int32_t result = -1;
  // Quoted names are how Qt's dialog takes several files from one text. They are typed out of
  // order, so the sorted queue below must come from sort_open_queue and not from the selection.
  open(type(tmp_.file("drawings"), "\"C.dxf\" \"a.dwg\" \"b.dwg\""), 0, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(documents_app_fakes.queued, (std::vector<std::string>{a, b, c}));
  // The clearing belongs to a choice of several files; a single file is added without it.
  EXPECT_EQ(documents_app_fakes.queue_cleared, 1) << "the queue is emptied before the files are queued";
  // The last file is noted while queuing in typed order, before the sort, so it is b.dwg although
  // C.dxf ends the sorted queue.
  EXPECT_EQ(open_dialog_state().last_chosen.substr(open_dialog_state().last_chosen.size() - 5), "b.dwg");
  EXPECT_TRUE(queue_timer_started());
  EXPECT_EQ(import_dirs("ImportIndex"), "2");
  EXPECT_EQ(import_dirs("2"), tmp_.file("drawings"));

  // The next dialog opens there.
  EXPECT_EQ(open(cancel).directory.toStdString(), tmp_.file("drawings"));
}

TEST_F(OpenDialogTest, ANameTypedWithoutExtensionGetsTheFiltersOneWhenThatFileExists) {
  const std::string plan = drawing("plan.dwg");
  // Position 2 in the dialog's list is filter 3 in the settings, which count from 1. "plan" has no
  // extension and names no file, so the filter's dwg is added and plan.dwg is found.
  open(type(tmp_.file("drawings"), "plan", 2));  // the DWG filter
  EXPECT_EQ(documents_app_fakes.queued, std::vector<std::string>{plan});
  EXPECT_EQ(import_dirs("ImportIndex"), "3");
  EXPECT_EQ(import_dirs("3"), tmp_.file("drawings"));
  // The filter and its folder are where the next dialog starts.
  const Shown next = open(cancel);
  // The stored index 3 selects position 3 - 1 = 2 again.
  EXPECT_EQ(next.filter, next.filters.at(2));
  EXPECT_EQ(next.directory.toStdString(), tmp_.file("drawings"));

  // File > Recover marks the drawing for repair.
  documents_app_fakes.queued.clear();
  documents_app_fakes.recovered.clear();
  // Mode 2 is Recover, which passes 1 as the repair mark for the queued file. No filter position
  // is given, so the dialog keeps the one it opened with.
  open(type(tmp_.file("drawings"), "plan.dwg"), 2);
  EXPECT_EQ(documents_app_fakes.queued, std::vector<std::string>{plan});
  EXPECT_EQ(documents_app_fakes.recovered, std::vector<int32_t>{1});
}

TEST_F(OpenDialogTest, CompletionAddsTheDefaultExtensionOfTheFilterInUse) {
  drawing("plan.dwg");
  drawing("notes");
  drawing("part.dxf");
  drawing("SITE.DWG");
  const std::string folder = tmp_.file("drawings") + "/";
  const struct {
    const char* typed;
    int32_t filter;
    int32_t result;
    const char* gives;
  } cases[] = {
      {"plan", 3, 0, "plan.dwg"},  {"plan", 1, 0, "plan.dwg"},  // the first filter's extension for 0 and 1
      {"plan", 0, 0, "plan.dwg"},  {"plan", 4, -1, "plan"},     // no plan.dxf
      {"part", 4, 0, "part.dxf"},  {"notes", 4, 0, "notes"},    // an existing file stays as it is
      {"plan.dw", 3, -1, "plan.dw"}, {"gone", 3, -1, "gone"},
      {"site", 3, 0, "SITE.DWG"},  // found under its real name
  };
  // The filters' extensions come from the Open list, as the dialog builds it.
  std::string list;
  ASSERT_GT(open_dialog_filters(list, 0), 0);
  for (const auto& c : cases) {
    // The extension is taken at position noted_filter - 1, with 0 and 1 both giving the first: 3
    // leads to position 2 (dwg) and 4 to position 3 (dxf). "plan.dw" already has an extension, so
    // nothing is tried for it.
    open_dialog_state().noted_filter = c.filter;
    std::string path = folder + c.typed;
    EXPECT_EQ(complete_extension(path), c.result) << c.typed << " " << c.filter;
    EXPECT_EQ(path, folder + c.gives) << c.typed << " " << c.filter;
  }
}

// With "Startup" set, the dialog reads "StartIndex" and "StartDir", while a choice writes
// "ImportIndex" and the folder under the filter's number. The fixed pair is not overwritten, so
// the second dialog must open just like the first.
TEST_F(OpenDialogTest, AFixedStartFolderAndFilterHoldWhileTheChoicesAreStillWritten) {
  std::filesystem::create_directories(tmp_.file("fixed"));
  import_dirs("FiltersVer", "1");
  import_dirs("Startup", "1");
  import_dirs("StartIndex", "4");
  import_dirs("StartDir", tmp_.file("fixed"));
  import_dirs("ImportIndex", "3");
  import_dirs("3", tmp_.file("program"));
  const std::string part = drawing("part.dwg");
  const Shown first = open(type(tmp_.file("drawings"), "part.dwg", 2));
  EXPECT_EQ(first.directory.toStdString(), tmp_.file("fixed"));
  EXPECT_EQ(first.filter, first.filters.at(3));
  EXPECT_EQ(documents_app_fakes.queued, std::vector<std::string>{part});
  EXPECT_EQ(import_dirs("ImportIndex"), "3");
  // This key proves the write: it held the program folder before, whereas "ImportIndex" was 3
  // already.
  EXPECT_EQ(import_dirs("3"), tmp_.file("drawings"));
  const Shown again = open(cancel);
  EXPECT_EQ(again.directory.toStdString(), tmp_.file("fixed"));
  EXPECT_EQ(again.filter, again.filters.at(3));
}

TEST_F(OpenDialogTest, TheLastViewedDrawingIsProposedOnlyInItsOwnFolder) {
  const std::string site = drawing("site.dwg");
  ASSERT_TRUE(profile_write(user_ini_path(), "Prefs", "LastView", site.c_str()));
  // The stored "LastView" is ignored until the last view counts as known, which this call brings
  // about.
  load_last_view();
  // No folder remembered: the dialog opens in the last viewed drawing's
  // folder and proposes it.
  Shown s = open(cancel);
  EXPECT_EQ(s.directory.toStdString(), tmp_.file("drawings"));
  EXPECT_EQ(s.name, "site.dwg");
  // Key "2" holds the folder of filter 2, the current one after the conversion. A remembered
  // folder that exists goes before that of the last viewed drawing, and as site.dwg does not lie
  // there, no name is proposed.
  import_dirs("2", tmp_.file("program"));
  s = open(cancel);
  EXPECT_EQ(s.directory.toStdString(), tmp_.file("program"));
  EXPECT_EQ(s.name, "");

  const struct {
    bool last_view;
    const char* folder;
    const char* chosen;
    const char* gives;
  } cases[] = {
      {true, "drawings/", "", "site.dwg"},  // a trailing separator and letter case do not matter
      {true, "DRAWINGS", "", "site.dwg"},
      {true, "program", "program/x.dwg", ""},  // lies elsewhere: nothing, not the file chosen last
      {false, "program", "program/x.dwg", "x.dwg"},
      {false, "program", "drawings/x.dwg", ""},
      {false, "program", "", ""},
  };
  for (const auto& c : cases) {
    if (c.last_view) load_last_view();
    else clear_last_view_known();
    // Starts with text in it, so that the cases expecting an empty name also show that the old
    // content is cleared.
    std::string buffer = "old";
    // The proposal compares folder names without looking at the disk, so x.dwg need not exist and
    // "DRAWINGS" matches "drawings".
    preselect_last_view(buffer, tmp_.file(c.folder), *c.chosen ? tmp_.file(c.chosen) : "");
    EXPECT_EQ(buffer, c.gives) << c.folder << " " << c.chosen;
  }
}

TEST_F(OpenDialogTest, ALockOrAFullListRefusesBeforeTheDialog) {
  ASSERT_TRUE(profile_write(user_ini_path(), "Run", "FileOpen", "0"));
  {
    DialogDriver driver(cancel);
    EXPECT_EQ(file_open_command(0), -1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver.shown.up);
  }
  EXPECT_EQ(reader_fakes.status_texts, std::vector<std::string>{"File Open not available."});
  // The lock is checked before the folder is worked out, so even the one-time conversion has not
  // touched the settings.
  EXPECT_EQ(import_dirs("FiltersVer"), "(none)");
  // Unlocked again, so that the next refusal can come from nothing but the full list.
  ASSERT_TRUE(profile_write(user_ini_path(), "Run", "FileOpen", "1"));

  session_list.hist_count = 240;  // a full list
  g_fake_dialogs.calls.clear();
  {
    DialogDriver driver(cancel);
    // A full list gives 0, unlike the lock's -1, and holds for Recover too. A result of 0
    // therefore does not prove that a file was chosen.
    EXPECT_EQ(file_open_command(2), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver.shown.up);
  }
  EXPECT_NE(shown_messages().find("Maximum loaded drawings (240) has been reached."), std::string::npos);
  EXPECT_EQ(import_dirs("FiltersVer"), "(none)");
}

TEST_F(OpenDialogTest, ThePointImportOnlyHandsBackOnePointFile) {
  const std::string points = tmp_.write("drawings/survey.xyz", "1 2 3\n");
  // Emptied first, so that a path left by an earlier import cannot satisfy the check below.
  edition_import_path().clear();
  DialogDriver driver(type(tmp_.file("drawings"), "survey.xyz"));
  // Called directly, without the session-list and raster-image checks that file_open_command makes
  // first.
  EXPECT_EQ(open_dialog(4), 0);
  EXPECT_EQ(driver.shown.mode, QFileDialog::ExistingFile);
  EXPECT_EQ(driver.shown.filters, (QStringList{"XYZ Files (*.xyz *.XYZ *.csv *.CSV *.bln *.BLN)", "All Files (*)"}));
  // Mode 4 forces filter 1, whatever index the settings hold, because its list has its own order.
  EXPECT_EQ(driver.shown.filter, driver.shown.filters.at(0));
  EXPECT_EQ(edition_import_path(), points);
  EXPECT_TRUE(documents_app_fakes.queued.empty());
  EXPECT_FALSE(queue_timer_started());
  // The 2 comes from the conversion made while the folder was worked out. Mode 4 returns before
  // the chosen filter and folder are written, so "1" stays absent as well.
  EXPECT_EQ(import_dirs("ImportIndex"), "2") << "the Open dialog's choice is left alone";
  EXPECT_EQ(import_dirs("1"), "(none)");
}

}  // namespace
