// Where the Open and Save As dialogs start and where the Print dialog puts
// a PDF while the user has chosen no folder: beside the drawings the user
// opened, never in the program's own folder or its work folder; the home
// folder when nothing better is known. Real drawings are opened, the dialogs
// are shown headless and read as they come up; the home folder is the
// test's own.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <filesystem>
#include <functional>
#include <string>

#include "app/document_open_environment.h"
#include "documents/export_dialog.h"
#include "documents/menu_commands.h"
#include "documents/open_dialog.h"
#include "documents/open_document.h"
#include "documents/preferences.h"
#include "documents/session_list.h"
#include "documents/start_folders.h"
#include "documents/upcalls.h"
#include "print/pdf_output.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/scoped_home.h"
#include "runtime/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One situation the dialogs may start in: set_up builds it under the case's
// own folder (removed after the case, so what it left behind is gone for
// the next); expected is the folder below it, or "~" for the home folder.
struct Case {
  const char* what;
  std::function<void(const std::string& root)> set_up;
  const char* expected;
};

class StartFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    reset();
  }
  void TearDown() override {
    reset();
    env_.tear_down();
  }
  void reset() {
    CLEAR_DRAWINGS();
    clear_last_view_known();
    open_dialog_state() = OpenDialogState{};
    viewer_prefs.export_dir.clear();
    set_image_export_type(-1);
    for (const char* section : {"ImportDirs", "Prefs", "Directories"}) {
      ini_set_file(user_ini_path().c_str());
      ini_set_section(section);
      ini_write_string(nullptr, nullptr);
    }
  }
  // A small real drawing copied to path (its folder made), then opened as a
  // command line or a desktop's hand-over opens it.
  std::string open_at(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(env_.drawing("source.dxf"), path, fs::copy_options::overwrite_existing);
    EXPECT_EQ(open_document_file(path), 0) << path;
    return path;
  }
  static void import_dirs(const char* key, const std::string& value) {
    ASSERT_TRUE(profile_write(user_ini_path(), "ImportDirs", key, value.c_str()));
  }
  // The folder a file dialog shows when it comes up (then cancelled).
  template <typename Run>
  static std::string shown_folder(Run run) {
    std::string folder = "(no dialog)";
    when_modal_shown([&folder](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      folder = d->directory().absolutePath().toStdString();
      d->reject();
    });
    run();
    return folder;
  }
  // Runs each case afresh and compares the folder run gives.
  void check(const std::vector<Case>& cases, const std::function<std::string()>& run) {
    int n = 0;
    for (const Case& c : cases) {
      const std::string root = tmp_.file("case" + std::to_string(++n));
      fs::create_directories(root);
      c.set_up(root);
      const std::string expected = std::string(c.expected) == "~" ? home() : root + "/" + c.expected;
      EXPECT_EQ(run(), expected) << c.what;
      reset();
      fs::remove_all(root);
      fs::remove_all(tmp_.file("work/~Z"));
    }
  }
  std::string home() const { return tmp_.file("home"); }
  std::string unpacked(const std::string& name) const { return tmp_.file("work/~Z/" + name); }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedHome home_{tmp_.file("home")};
  ScopedBoxRecorder boxes_;
};

TEST_F(StartFoldersTest, TheOpenDialogStartsInTheRememberedFolderElseWhereTheDrawingsAreElseAtHome) {
  const auto last_view = [](const std::string& path) {
    ASSERT_TRUE(profile_write(user_ini_path(), "Prefs", "LastView", path.c_str()));
    load_last_view();
  };
  const std::vector<Case> cases = {
      {"nothing known", [](const std::string&) {}, "~"},
      {"the drawing viewed last in an earlier run",
       [&](const std::string& root) {
         fs::create_directories(root + "/old");
         last_view(root + "/old/site.dxf");
       },
       "old"},
      {"that drawing's folder is gone", [&](const std::string& root) { last_view(root + "/gone/site.dxf"); }, "~"},
      {"a drawing opened in this run from elsewhere", [&](const std::string& root) { open_at(root + "/plans/site.dxf"); },
       "plans"},
      {"it outranks the earlier run's drawing",
       [&](const std::string& root) {
         fs::create_directories(root + "/old");
         last_view(root + "/old/site.dxf");
         open_at(root + "/plans/site.dxf");
       },
       "plans"},
      {"the drawing in view, not the one opened last",
       [&](const std::string& root) {
         open_at(root + "/a/one.dxf");
         open_at(root + "/b/two.dxf");
         int32_t first = 1;
         GOTO_DRAWING(first);
       },
       "a"},
      {"every drawing closed: the folder of the file opened last",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         CLEAR_DRAWINGS();
       },
       "plans"},
      {"a drawing unpacked into the work folder",
       [&](const std::string&) { open_at(unpacked("member.dxf")); }, "~"},
      {"the folder remembered for the filter",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         fs::create_directories(root + "/chosen");
         import_dirs("FiltersVer", "1");
         import_dirs("ImportIndex", "3");
         import_dirs("3", root + "/chosen");
       },
       "chosen"},
      {"the remembered folder is gone",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         import_dirs("FiltersVer", "1");
         import_dirs("ImportIndex", "2");
         import_dirs("2", root + "/gone");
       },
       "plans"},
      {"a fixed start folder",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         fs::create_directories(root + "/fixed");
         import_dirs("FiltersVer", "1");
         import_dirs("Startup", "1");
         import_dirs("StartIndex", "2");
         import_dirs("StartDir", root + "/fixed");
       },
       "fixed"},
  };
  check(cases, [] { return shown_folder([] { file_open_command(0); }); });
}

TEST_F(StartFoldersTest, SaveAsStartsInTheChosenExportFolderElseBesideTheDrawingElseAtHome) {
  const std::vector<Case> cases = {
      {"nothing open", [](const std::string&) {}, "~"},
      {"a drawing opened from elsewhere", [&](const std::string& root) { open_at(root + "/plans/site.dxf"); },
       "plans"},
      {"the export folder chosen before",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         fs::create_directories(root + "/exports");
         viewer_prefs.export_dir = root + "/exports/";
       },
       "exports"},
      {"a drawing unpacked into the work folder", [&](const std::string&) { open_at(unpacked("member.dxf")); }, "~"},
      {"the drawing's folder removed since",
       [&](const std::string& root) {
         open_at(root + "/plans/site.dxf");
         fs::remove_all(root + "/plans");
       },
       "~"},
  };
  check(cases, [] {
    return shown_folder([] {
      std::string file;
      int32_t offset = 0;
      image_export_dialog(file, offset, 0);
    });
  });

  // Nothing is remembered until a file is chosen: a cancelled dialog leaves
  // the next one free to follow the drawing in view.
  open_at(tmp_.file("first/a.dxf"));
  std::string file;
  int32_t offset = 0;
  shown_folder([&] { image_export_dialog(file, offset, 0); });
  open_at(tmp_.file("second/b.dxf"));
  EXPECT_EQ(shown_folder([&] { image_export_dialog(file, offset, 0); }), tmp_.file("second"));
  EXPECT_FALSE(profile_read(user_ini_path(), "Directories", "ExportDir").has_value());
}

TEST_F(StartFoldersTest, APdfFromThePrintDialogGoesBesideTheDrawingElseHome) {
  const struct {
    const char* what;
    std::string drawing, set_name, expected;
  } cases[] = {
      {"beside the drawing", tmp_.file("plans/site.dxf"), "", tmp_.file("plans/site.pdf")},
      {"a drawing unpacked into the work folder", unpacked("member.dxf"), "", home() + "/member.pdf"},
      {"a name chosen before is kept", tmp_.file("plans/site.dxf"), tmp_.file("gone/mine.pdf"),
       tmp_.file("gone/mine.pdf")},
  };
  for (const auto& c : cases) {
    open_at(c.drawing);
    set_pdf_file_name(c.set_name);
    EXPECT_EQ(pdf_dialog_file_name(), c.expected) << c.what;
    set_pdf_file_name("");
    CLEAR_DRAWINGS();
  }
  // The drawing's folder removed since it was opened.
  open_at(tmp_.file("moved/site.dxf"));
  fs::remove_all(tmp_.file("moved"));
  EXPECT_EQ(pdf_dialog_file_name(), home() + "/site.pdf");
}

}  // namespace
