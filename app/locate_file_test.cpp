// The locate-file dialog: its filters, title and suffix, the folder it
// starts in and the folder it remembers per kind of file.
#include <QFileDialog>

#include "app/dialog_test_fixture.h"
#include "app/locate_file.h"
#include "runtime/ini.h"

namespace {

// What the dialog held when answer was called, copied out because the dialog is gone once
// choose_folder returns.
struct Seen {
  QString title, folder, suffix, selected_filter, proposed;
  QStringList filters;
};
Seen g_seen;
QString g_choose;  // the file the "user" picks; empty cancels

// Plays the user. It records the prepared dialog before selecting g_choose, since the selection
// would replace the proposed name; choose_folder then takes the result as the dialog's own and
// reads the selection back from it.
int answer(QFileDialog& dialog) {
  g_seen.title = dialog.windowTitle();
  g_seen.folder = dialog.directory().absolutePath();
  g_seen.suffix = dialog.defaultSuffix();
  g_seen.filters = dialog.nameFilters();
  g_seen.selected_filter = dialog.selectedNameFilter();
  // value(0) yields an empty string, not an out-of-range access, when nothing is selected.
  g_seen.proposed = dialog.selectedFiles().value(0);
  if (g_choose.isEmpty()) return QDialog::Rejected;
  dialog.selectFile(g_choose);
  return QDialog::Accepted;
}

// Puts answer in place for each test and restores the earlier hook afterwards; both globals are
// reset, so no test sees the record or the choice of the one before.
class LocateFile : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    old_ = set_locate_dialog_hook(&answer);
    g_seen = Seen{};
    g_choose.clear();
  }
  void TearDown() override {
    set_locate_dialog_hook(old_);
    ToolkitTest::TearDown();
  }
  // Reads the stored text as it is, a trailing "/" included; "(none)" means the key is absent.
  std::string remembered(const char* kind) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Directories");
    char value[300] = {};
    ini_get_string(kind, "(none)", value, sizeof value);
    return value;
  }
  LocateDialogHook old_ = nullptr;
};

TEST(LocateFileFilters, TheLastCharacterSeparatesDescriptionsAndPatterns) {
  EXPECT_EQ(file_dialog_filters("DWG Files (*.DWG)|*.dwg|"), QStringList{"DWG Files (*.DWG) (*.dwg *.DWG)"});
  // Here "#" ends the text and so separates the parts. "*.BMP" keeps its own spelling first and
  // the lower-case form follows.
  EXPECT_EQ(file_dialog_filters("Images#*.tif;*.BMP#All#*.*#"),
            (QStringList{"Images (*.tif *.TIF *.BMP *.bmp)", "All (*.*)"}));
  EXPECT_TRUE(file_dialog_filters("").isEmpty());
}

TEST_F(LocateFile, FirstUseStartsInTheCurrentFolderAndRemembersTheChosenOne) {
  tmp_.write("xrefs/part.dwg");
  g_choose = QString::fromStdString(tmp_.file("xrefs/part.dwg"));
  std::string path = "part.dwg";
  EXPECT_EQ(choose_folder(path, "DWG Files (*.DWG)|*.dwg|", "dwg", "", 1), 1);
  EXPECT_EQ(g_seen.title.toStdString(), "Open");
  // With no key stored yet, the default "." makes the dialog start in the current folder.
  EXPECT_EQ(g_seen.folder, QDir::currentPath());
  EXPECT_EQ(g_seen.suffix.toStdString(), "dwg");
  EXPECT_EQ(g_seen.selected_filter.toStdString(), "DWG Files (*.DWG) (*.dwg *.DWG)");
  // Mode 1 proposes the incoming path as the file name.
  EXPECT_TRUE(g_seen.proposed.endsWith("part.dwg")) << g_seen.proposed.toStdString();
  EXPECT_EQ(path, tmp_.file("xrefs/part.dwg"));
  EXPECT_EQ(remembered("dwg"), tmp_.file("xrefs"));
  // Each kind has its own key, so locating a dwg leaves "tif" unset.
  EXPECT_EQ(remembered("tif"), "(none)");
}

TEST_F(LocateFile, TheNextSearchStartsInTheRememberedFolderWhichIsWrittenOnlyWhenItChanges) {
  tmp_.write("xrefs/a.dwg");
  tmp_.write("other/b.dwg");
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Directories");
  ini_write_string("dwg", (tmp_.file("xrefs") + "/").c_str());  // one trailing "/" is dropped
  g_choose = QString::fromStdString(tmp_.file("xrefs/a.dwg"));
  std::string path;
  EXPECT_EQ(choose_folder(path, "DWG|*.dwg|", "dwg", "Locate a.dwg", 0), 1);
  EXPECT_EQ(g_seen.title.toStdString(), "Locate a.dwg");
  EXPECT_EQ(g_seen.folder.toStdString(), tmp_.file("xrefs"));
  // A write would have stored the folder without its final "/", so the slash still being there
  // shows that none took place.
  EXPECT_EQ(remembered("dwg"), tmp_.file("xrefs") + "/") << "unchanged: not written";

  g_choose = QString::fromStdString(tmp_.file("other/b.dwg"));
  EXPECT_EQ(choose_folder(path, "DWG|*.dwg|", "dwg", "", 0), 1);
  EXPECT_EQ(remembered("dwg"), tmp_.file("other"));

  // Cancelled: 0, the path and the remembered folder unchanged.
  g_choose.clear();
  EXPECT_EQ(choose_folder(path, "DWG|*.dwg|", "dwg", "", 0), 0);
  EXPECT_EQ(path, tmp_.file("other/b.dwg"));
  EXPECT_EQ(remembered("dwg"), tmp_.file("other"));
}

}  // namespace
