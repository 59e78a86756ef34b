// The main menu kept in step: the items removed at start, the greyed and
// checked items, the recently used files and the customer edition's menu.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>

#include "app/dialog_test_fixture.h"
#include "app/document_open_environment.h"
#include "app/frame_bars.h"
#include "app/frame_menu.h"
#include "app/menu_states.h"
#include "app/side_toolbar.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "documents/layouts_pages.h"
#include "documents/menu_commands.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "import/upcalls.h"
#include "testing/test_paths.h"
#include "documents/frame_services.h"
#include "runtime/ini.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/trace_capture.h"

namespace {

std::string read_ini(const std::string& path, const char* section, const char* key) {
  ini_set_file(path.c_str());
  ini_set_section(section);
  char value[300] = {};
  ini_get_string(key, "", value, sizeof value);
  return value;
}

class MenuStatesTest : public ToolkitTest {
 protected:
  void SetUp() override {
    side_toolbar_mode = 0;
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    set_app_dir(tmp_.path() + "/");
    before_start();
    ToolkitTest::SetUp();
    build_menus();
  }
  void TearDown() override {
    ToolkitTest::TearDown();
    side_toolbar_mode = 0;
  }
  virtual void before_start() {}

  // The File menu's texts from Close All to Exit ("-" a separator).
  static std::vector<std::string> recent_part() {
    std::vector<std::string> out;
    bool in = false;
    for (QAction* a : file_menu()->actions()) {
      if (a->data().toInt() == 112 && !a->isSeparator()) {
        in = true;
        continue;
      }
      if (!in) continue;
      if (a->data().toInt() == 123 && !a->isSeparator()) break;
      out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    }
    return out;
  }
  static bool enabled(int32_t id) {
    QAction* a = menu_item(id);
    return a && a->isEnabled();
  }
};

class RecentFilesTest : public MenuStatesTest {
 protected:
  void before_start() override {
    write_ini(user_ini_path(), "RecentlyUsed", "0", "/d/a.dwg");
    write_ini(user_ini_path(), "RecentlyUsed", "1", "/d/b.dwg");
    write_ini(user_ini_path(), "RecentlyUsed", "2", "/d/c.dwg");
  }
};

TEST_F(RecentFilesTest, TheListShowsBetweenCloseAllAndExitAndMovesAFileUp) {
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-", "&0 /d/a.dwg", "&1 /d/b.dwg", "&2 /d/c.dwg", "-"}));
  EXPECT_EQ(recent_items_in_menu(), 3);
  EXPECT_EQ(menu_item(113)->data().toInt(), 113);
  EXPECT_EQ(menu_item(116), nullptr);
  // The file already first, in another case: nothing changes.
  add_recent_file("/D/A.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "0"), "/d/a.dwg");
  // The third moves to the top; the entries below it keep their places.
  add_recent_file("/d/c.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "0"), "/d/c.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "1"), "/d/a.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "2"), "/d/b.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "3"), "");
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-", "&0 /d/c.dwg", "&1 /d/a.dwg", "&2 /d/b.dwg", "-"}));
  // A new file is added on top and its item inserted.
  add_recent_file("/d/R&D.dxf");
  EXPECT_EQ(recent_part(),
            (std::vector<std::string>{"-", "&0 /d/R&&D.dxf", "&1 /d/c.dwg", "&2 /d/a.dwg", "&3 /d/b.dwg", "-"}));
  EXPECT_EQ(menu_item(116)->data().toInt(), 116);
}

TEST_F(RecentFilesTest, ElevenFilesKeepTheTenNewest) {
  for (int32_t i = 0; i < 11; ++i) add_recent_file("/f/" + std::to_string(i) + ".dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "0"), "/f/10.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "9"), "/f/1.dwg");
  EXPECT_EQ(recent_items_in_menu(), 5);  // MRU defaults to 5
}

// A smaller number of recent files takes the surplus entries out of the File
// menu, and 0 also the separator in front of the list; a larger number puts
// them back.
TEST_F(RecentFilesTest, FewerRecentFilesRemoveTheirEntriesAndNoneTheSeparator) {
  write_ini(user_ini_path(), "RecentlyUsed", "3", "/d/d.dwg");
  write_ini(user_ini_path(), "RecentlyUsed", "4", "/d/e.dwg");
  build_recent_files_menu(5);
  ASSERT_EQ(recent_part().size(), 7u);
  remove_recent_files_from_menu(2);
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-", "&0 /d/a.dwg", "&1 /d/b.dwg", "-"}));
  EXPECT_EQ(recent_items_in_menu(), 2);
  remove_recent_files_from_menu(0);
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-"}));
  EXPECT_EQ(recent_items_in_menu(), 0);
  EXPECT_EQ(build_recent_files_menu(3), 3);
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-", "&0 /d/a.dwg", "&1 /d/b.dwg", "&2 /d/c.dwg", "-"}));
}

class NoRecentMenuTest : public MenuStatesTest {
 protected:
  void before_start() override {
    write_ini(user_ini_path(), "RecentlyUsed", "MRU", "0");
    write_ini(user_ini_path(), "RecentlyUsed", "0", "/d/a.dwg");
    write_ini(main_ini_path(), "Run", "SavePDF", "0");
    write_ini(user_ini_path(), "Run", "Prefs", "0");
  }
};

TEST_F(NoRecentMenuTest, MruZeroShowsNoItemsButKeepsTheList) {
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-"}));
  add_recent_file("/d/b.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "0"), "/d/b.dwg");
  EXPECT_EQ(read_ini(user_ini_path(), "RecentlyUsed", "1"), "/d/a.dwg");
  EXPECT_EQ(recent_part(), (std::vector<std::string>{"-"}));
  // "SavePDF" 0 removes Save as PDF; Prefs 0 greys Preferences.
  EXPECT_EQ(menu_item(102), nullptr);
  EXPECT_FALSE(enabled(132));
}

TEST_F(MenuStatesTest, StartRemovesItemsAndNothingOpenGreysTheDrawingCommands) {
  for (int32_t gone : {153, 154, 220, 221, 113}) EXPECT_EQ(menu_item(gone), nullptr) << gone;
  EXPECT_NE(menu_item(102), nullptr);
  for (int32_t grey : {111, 112, 167, 170, 178, 183, 186, 195, 201, 101, 102, 110, 130, 109, 106, 107, 152})
    EXPECT_FALSE(enabled(grey)) << grey;
  for (int32_t on : {100, 123, 124, 132, 138, 151, 184, 185, 202}) EXPECT_TRUE(enabled(on)) << on;
  // No two separators in a row anywhere.
  for (QMenu* m : main_menu()->findChildren<QMenu*>()) {
    bool after = false;
    for (QAction* a : m->actions()) {
      EXPECT_FALSE(after && a->isSeparator()) << m->title().toStdString();
      after = a->isSeparator();
    }
  }
}

TEST_F(MenuStatesTest, ChecksAndTheExclusiveQualityItems) {
  for (int32_t i = 0; i < 8; ++i) {
    check_menu_item(i, 1);
    EXPECT_TRUE(menu_item(menu_check_id(i))->isChecked()) << i;
    int32_t index = i, off = 0;
    check_menu_item_f(index, off);
    EXPECT_FALSE(menu_item(menu_check_id(i))->isChecked()) << i;
  }
  check_rotation_menu_item(0);
  check_rotation_menu_item(2);
  EXPECT_FALSE(menu_item(156)->isChecked());
  EXPECT_TRUE(menu_item(158)->isChecked());
  ASSERT_NE(menu_item(158)->actionGroup(), nullptr);
  EXPECT_TRUE(menu_item(158)->actionGroup()->isExclusive());
  EXPECT_EQ(menu_item(158)->actionGroup(), menu_item(159)->actionGroup());
  // The rotation items carry their pictures.
  for (int32_t id : {147, 148, 149}) EXPECT_FALSE(menu_item(id)->icon().isNull()) << id;
  enable_page_menu_items();
  EXPECT_TRUE(enabled(135));
  disable_page_menu_items();
  EXPECT_FALSE(enabled(135));
}

TEST_F(MenuStatesTest, AnOpenedFileIsListedAndEnablesTheDrawingCommands) {
  DocumentOpenEnvironment env(tmp_);
  env.set_up();
  const std::string path = env.drawing("plan.dxf");
  open_document_file(path);
  // The menu shows the path shortened in its middle.
  const std::vector<std::string> recent = recent_part();
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_EQ(recent[1].rfind("&0 /", 0), 0u);
  EXPECT_EQ(recent[1].substr(recent[1].size() - 9), "/plan.dxf");
  for (int32_t on : {111, 112, 167, 170, 195, 101, 109}) EXPECT_TRUE(enabled(on)) << on;
  for (int32_t grey : {178, 196, 106, 107}) EXPECT_FALSE(enabled(grey)) << grey;  // no markup, QA symbol or history
  close_drawing(-1, 0);
  EXPECT_FALSE(enabled(111));
  env.tear_down();
}

// A drawing saved in model space with three layouts has four pages: model
// space first, then the layouts in the order of the layout list. The page
// commands of View > Go to step through them and are enabled with the page
// field, and greyed again when the drawing has no pages to step.
TEST_F(MenuStatesTest, TheGoToItemsStepTheModelAndLayoutsAsPagesAndFollowThePageField) {
  DocumentOpenEnvironment env(tmp_);
  env.set_up();
  // The drawing names a raster image that is not shipped: its question to
  // locate the image is answered No.
  ScopedBoxRecorder boxes;
  ScopedBoxRecorder::answer() = kIdNo;
  const int32_t go_to[] = {133, 134, 135, 136, 137};
  disable_page_menu_items();
  ASSERT_EQ(open_document_file(std::string(VT_TESTDATA) + "/corpus/dxf/acadsharp__sample_AC1018_ascii.dxf"), 0);
  for (int32_t id : go_to) EXPECT_TRUE(enabled(id)) << id;
  const int32_t slot = IDX_CUR_HIST();
  // The page shown after each command: the page field's number, and what
  // the session shows (-1 model space, else the layout number).
  const auto shown = [slot](int32_t& page) {
    int32_t layouts = 0;
    page = 0;
    const int32_t pages = INQ_CUR_DRWG_PAGES(page, layouts);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(pages, 4);
    return IS_PAPER_SPACE_ON() != 0 ? session_list.current_layout[slot] : -1;
  };
  int32_t page = 0;
  EXPECT_EQ(shown(page), -1);
  EXPECT_EQ(page, 1) << "model space is the first page";
  const struct {
    int32_t command, page, layout;
  } steps[] = {{3, 2, 1}, {3, 3, 2}, {4, 4, 3}, {3, 1, -1}, {2, 4, 3}, {2, 3, 2}, {1, 1, -1}, {2, 4, 3}};
  for (const auto& s : steps) {
    navigate_pages(s.command, 0);
    EXPECT_EQ(shown(page), s.layout) << "command " << s.command;
    EXPECT_EQ(page, s.page) << "command " << s.command;
  }
  const std::string plain = env.drawing("plan.dxf");
  ASSERT_EQ(open_document_file(plain), 0);
  for (int32_t id : go_to) EXPECT_FALSE(enabled(id)) << "a drawing without pages greys " << id;
  env.tear_down();
}

// Closing the last document, a PDF, leaves no document kind behind: View >
// Go To Page is greyed and asks no page of a document that is not there.
// Before, the PDF's mark stayed set after Close All and the Go To Page
// dialog opened with nothing open.
TEST_F(MenuStatesTest, ClosingTheLastPdfLeavesNoDocumentKindBehind) {
  DocumentOpenEnvironment env(tmp_);
  env.set_up();
  const std::string pdf = tmp_.file("drawings/Sheet.pdf");
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawLine(0, 0, 2000, 2000);
  }
  for (int32_t position : {-1, 0}) {
    SCOPED_TRACE(position == -1 ? "Close All" : "Close");
    ASSERT_EQ(open_document_file(pdf), 0);
    ASSERT_EQ(IS_PDF_DOCUMENT(), 1);
    close_drawing(position, 0);
    EXPECT_EQ(session_list.hist_count, 0);
    EXPECT_EQ(IS_PDF_DOCUMENT(), 0);
    EXPECT_EQ(IS_RASTER_DOCUMENT(), 0);
    for (int32_t id : {133, 134, 135, 136, 137}) EXPECT_FALSE(enabled(id)) << id;
  }
  env.tear_down();
}

TEST(MenuStatesBeforeTheMenu, UpdateDoesNothing) {
  ASSERT_EQ(main_menu(), nullptr);
  update_menu_states();
  EXPECT_EQ(menu_item(100), nullptr);
}

class GpsEditionTest : public MenuStatesTest {
 protected:
  void before_start() override {
    write_ini(main_ini_path(), "Run", "custom", "gps");
    const std::string ini = tmp_.file("gps.ini");
    write_ini(ini, "menu", "count", "2");
    write_ini(ini, "menu", "0", "GPS");
    write_ini(ini, "menu", "1", "Connect");
  }
};

TEST_F(GpsEditionTest, TheEditionMenuStandsBeforeTheLastTwoMenus) {
  EXPECT_EQ(side_toolbar_mode, 2);
  EXPECT_EQ(edition_ini_path(), tmp_.file("gps.ini"));
  const QList<QAction*> tops = main_menu()->actions();
  ASSERT_GE(tops.size(), 3);
  QAction* edition = tops[tops.size() - 3];
  EXPECT_EQ(edition->text(), "GPS");
  EXPECT_EQ(edition->data().toInt(), 500);
  ASSERT_NE(edition->menu(), nullptr);
  const QList<QAction*> items = edition->menu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "Connect");
  EXPECT_EQ(items[0]->data().toInt(), 501);
  EXPECT_EQ(items[1]->text(), "menu");
  EXPECT_EQ(custom_menu_count(), 2);
  check_custom_menu_item(0, 0, 1);
  EXPECT_TRUE(items[0]->isChecked());
  check_custom_menu_item(501, 502, 502);
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isChecked());
}

class PeltanEditionTest : public MenuStatesTest {
 protected:
  void before_start() override {
    write_ini(main_ini_path(), "Run", "custom", "Peltan");
    const std::string ini = tmp_.file("Peltan.ini");
    write_ini(ini, "menu", "count", "8");
    write_ini(ini, "menu", "0", "Plotters");
  }
};

TEST_F(PeltanEditionTest, EveryItemOfALongEditionMenuRunsItsCommand) {
  ScopedTraceCapture trace;
  QAction* last = nullptr;
  for (QAction* a : main_menu()->actions())
    if (a->menu() && a->data().toInt() == 500) last = a->menu()->actions().value(7);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->data().toInt(), 508);
  last->trigger();
  // Item 508 reached the sending, which found no port under key "8".
  EXPECT_NE(trace.take().find("NO PRINTER DEFINED\n"), std::string::npos);
}

TEST(RecentFileLabels, LongPathsAreShortened) {
  EXPECT_EQ(format_recent_file_label(2, "/aaaa/bbbbb/plan.dwg"), "&2 /aaaa/bbbbb/plan.dwg");
  const std::string folder = "/" + std::string(58, 'f') + "/";  // 60 characters
  const std::string path = folder + "drawing1.dwg";                // a name of 12
  EXPECT_EQ(format_recent_file_label(0, path), "&0 " + path.substr(0, 21) + ".../drawing1.dwg");
  const std::string long_title(45, 't');
  EXPECT_EQ(format_recent_file_label(1, "/x/" + long_title + ".dwg"),
            "&1 /x/.../" + long_title.substr(0, 40) + "...dwg");
  // A network path keeps its first 8 characters.
  const std::string network = "//server/share/" + std::string(30, 's') + "/" + long_title + ".pdf";
  EXPECT_EQ(format_recent_file_label(3, network), "&3 //server.../" + long_title.substr(0, 40) + "...pdf");
}

}  // namespace
