// Help: the help file's path and work-folder copy, the Help menu's
// user-defined file, the help service; the About box and its links.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/dialog_test_fixture.h"
#include "app/help_dde.h"
#include "app/menu_states.h"
#include "app/side_toolbar.h"
#include "app/status_bar.h"
#include "documents/frame_services.h"
#include "documents/preferences.h"
#include "platform/desktop.h"
#include "platform/help_viewer.h"
#include "platform/user_folders.h"
#include "resources/dialogs.h"
#include "resources/program_icon.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/recovery_dialog.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/upcalls.h"
#include "testing/test_paths.h"

namespace {

std::vector<std::string> g_shown;  // "file command context" of each help request
int32_t g_viewer_result = 1;
int32_t record_help(const std::string& file, int32_t command, int32_t context) {
  g_shown.push_back(file + " " + std::to_string(command) + " " + std::to_string(context));
  return g_viewer_result;
}
std::vector<std::string> g_opened;
OpenResult record_open(const std::string& target) {
  g_opened.push_back(target);
  return OpenResult::opened;
}

void write_ini(const std::string& path, const char* section, const char* key, const std::string& value) {
  ini_set_file(path.c_str());
  ini_set_section(section);
  ini_write_string(key, value.c_str());
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HelpTest : public ToolkitTest {
 protected:
  void SetUp() override {
    reset_folder_state();
    prog_ = tmp_.file("prog") + "/";
    work_ = tmp_.file("work") + "/";
    tmp_.write("prog/vwhelp4.chm", "program help");
    tmp_.write("work/keep", "");
    set_app_dir(prog_);
    set_work_dir(work_);
    ToolkitTest::SetUp();
    g_shown.clear();
    g_opened.clear();
    g_viewer_result = 1;
    old_viewer_ = set_help_viewer_hook(&record_help);
    old_open_ = set_desktop_open_hook(&record_open);
  }
  void TearDown() override {
    set_help_viewer_hook(old_viewer_);
    set_desktop_open_hook(old_open_);
    reset_help_assignment();
    ToolkitTest::TearDown();
    reset_folder_state();
  }
  void build_menu() {
    build_menus();  // the first menu-state update sets up the Help menu
  }
  static std::string item_text(int32_t id) {
    QAction* a = menu_item(id);
    return a ? a->text().toStdString() : "(removed)";
  }
  // A network installation: the program folder's main ini lists this user
  // with the work folder.
  void network_install() {
    const std::string ini = prog_ + "vistrane.ini";
    write_ini(ini, "Vistrane 9.0", "Server", "1");
    write_ini(ini, "Users", "NumUsers", "1");
    write_ini(ini, "Users", "1", current_user_name());
    write_ini(ini, "UserDirectories", current_user_name().c_str(), work_);
    set_main_ini_path(ini);
    ASSERT_EQ(check_user_path(1), 1);
    ASSERT_EQ(is_network_install(), 1);
  }

  std::string prog_, work_;
  HelpViewerHook old_viewer_ = nullptr;
  DesktopOpenHook old_open_ = nullptr;
};

TEST_F(HelpTest, TheHelpFileIsTheProgramFoldersOrOnANetworkACopyInTheWorkFolderMadeOnce) {
  EXPECT_EQ(is_network_install(), 0);
  EXPECT_EQ(help_file_path(kHelpFileName), prog_ + "vwhelp4.chm");
  refresh_help_file();
  EXPECT_FALSE(std::filesystem::exists(work_ + "vwhelp4.chm"));

  network_install();
  const std::string copy = work_ + "vwhelp4.chm";
  EXPECT_FALSE(std::filesystem::exists(copy));
  build_menu();
  show_help();  // the first help request makes the copy
  EXPECT_EQ(g_shown, std::vector<std::string>{copy + " 0 0"});
  EXPECT_EQ(slurp(copy), "program help");
  // Present: not copied again, at a request or at exit.
  tmp_.write("work/vwhelp4.chm", "older copy");
  show_help_context(42);
  refresh_help_file();
  EXPECT_EQ(slurp(copy), "older copy");
  EXPECT_EQ(g_shown.back(), copy + " 15 42");
  // Missing again: the exit makes it.
  std::filesystem::remove(copy);
  refresh_help_file();
  EXPECT_EQ(slurp(copy), "program help");
  // No partial copies are left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(work_)) files += e.path().filename().string().find(".part") != std::string::npos;
  EXPECT_EQ(files, 0);
}

TEST_F(HelpTest, WithoutAUserFileTheSecondItemGoesAndAsksNothing) {
  build_menu();
  EXPECT_EQ(item_text(216), "(removed)");
  show_help();
  show_help_context(0);  // context 0 is the start page
  EXPECT_EQ(g_shown, (std::vector<std::string>{prog_ + "vwhelp4.chm 0 0", prog_ + "vwhelp4.chm 0 0"}));
  g_shown.clear();
  show_user_help();
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(status_message_text(), "No Application Specific Help");

  // A configured file that cannot be found is treated the same.
  write_ini(user_ini_path(), "Run", "AppHelp", "missing.chm");
  reset_help_assignment();
  destroy_frame_windows();
  ASSERT_EQ(create_frame_window(), 1);
  ASSERT_EQ(create_toolbars(), 1);
  build_menu();
  EXPECT_EQ(item_text(216), "(removed)");
}

TEST_F(HelpTest, AUserFileInTheWorkFolderIsOfferedOnTheSecondItemOrOnF1) {
  tmp_.write("work/site.chm", "site help");
  write_ini(user_ini_path(), "Run", "AppHelp", "site.chm");
  build_menu();
  EXPECT_EQ(item_text(215), "Vistrane &Help");
  EXPECT_EQ(item_text(216), "&User Defined Help\tAlt+F1");
  show_user_help();
  show_help();
  EXPECT_EQ(g_shown, (std::vector<std::string>{work_ + "site.chm 0 0", prog_ + "vwhelp4.chm 0 0"}));

  // "F1" = 1: the user's file on F1 and the first item, the program's help second.
  write_ini(user_ini_path(), "Run", "F1", "1");
  write_ini(user_ini_path(), "Run", "AppHelpMenu", "&Site Manual");
  destroy_frame_windows();
  ASSERT_EQ(create_frame_window(), 1);
  ASSERT_EQ(create_toolbars(), 1);
  build_menu();
  EXPECT_EQ(item_text(215), "&Site Manual\tF1");
  EXPECT_EQ(item_text(216), "&Vistrane Help\tAlt+F1");
  g_shown.clear();
  show_help();
  show_user_help();
  EXPECT_EQ(g_shown, (std::vector<std::string>{work_ + "site.chm 0 0", prog_ + "vwhelp4.chm 0 0"}));
}

// Help > Vistrane Help opens the user guide shipped in the program folder
// with the desktop's viewer; without the guide it says so instead of doing
// nothing.
TEST_F(HelpTest, VistraneHelpOpensTheShippedUserGuideOrSaysWhyNot) {
  set_help_viewer_hook(old_viewer_);  // the real help service, the desktop faked
  build_menu();
  ScopedBoxRecorder boxes;
  show_help();
  EXPECT_TRUE(g_opened.empty());
  ASSERT_EQ(boxes.requests().size(), 1u);
  EXPECT_NE(boxes.requests()[0].text.find(prog_ + "vwhelp4.chm is missing"), std::string::npos)
      << boxes.requests()[0].text;

  tmp_.write("prog/vwhelp4/index.html", "<html/>");
  boxes.requests().clear();
  show_help();
  show_help_context(42);  // no page of its own: the guide's start
  EXPECT_EQ(g_opened, (std::vector<std::string>{prog_ + "vwhelp4/index.html", prog_ + "vwhelp4/index.html"}));
  EXPECT_TRUE(boxes.requests().empty());
}

// The build writes the guide from the README beside the program, where the
// program finds it when run from the build folder (installed, it is in
// share/vistrane).
TEST(HelpGuide, TheBuiltUserGuideIsTheReadmeAsAPage) {
  std::ifstream in(std::string(VT_FONT_DIR) + "/vwhelp4/index.html");
  ASSERT_TRUE(in.good()) << "no user guide in " << VT_FONT_DIR;
  std::stringstream s;
  s << in.rdbuf();
  const std::string page = s.str();
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char* part : {"<h1>Vistrane</h1>", "<h2>Command line</h2>", "<table>", "docs/screenshot.png"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  EXPECT_EQ(page.find(".md\""), std::string::npos) << "a link to a file that is not installed";
}

TEST(HelpService, NothingToShowTheFileWithGivesZeroAndAnHtmlFolderGoesToTheDesktop) {
  TempDir tmp;
  EXPECT_EQ(html_help(nullptr, tmp.file("none.chm"), kHelpDisplayTopic, 0), 0);
  g_opened.clear();
  DesktopOpenHook old = set_desktop_open_hook(&record_open);
  tmp.write("manual/index.html", "<html/>");
  tmp.write("manual/77.html", "<html/>");
  EXPECT_EQ(html_help(nullptr, tmp.file("manual.chm"), kHelpDisplayTopic, 0), 1);
  EXPECT_EQ(html_help(nullptr, tmp.file("manual.chm"), kHelpContext, 77), 1);
  EXPECT_EQ(html_help(nullptr, tmp.file("manual.chm"), kHelpContext, 78), 1);  // unknown topic: start page
  set_desktop_open_hook(old);
  EXPECT_EQ(g_opened, (std::vector<std::string>{tmp.file("manual/index.html"), tmp.file("manual/77.html"),
                                                 tmp.file("manual/index.html")}));
}

// ---- About box ----------------------------------------------------------------------

class AboutTest : public HelpTest {
 protected:
  // The reseller number is held from the start-up load: back to the maker's.
  void TearDown() override {
    viewer_prefs.distrib = 0;
    HelpTest::TearDown();
  }
  // Runs the About box; inspect runs while it is open, then it is closed by OK.
  void run(std::function<void(QDialog*)> inspect) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
      inspect(d);
      ran = true;
      QTest::mouseClick(qobject_cast<QPushButton*>(dialog_item(d, 1)), Qt::LeftButton);
    });
    show_about_box();
    EXPECT_TRUE(ran);
  }
  static std::string text(QDialog* d, int32_t id) {
    auto* l = qobject_cast<QLabel*>(dialog_item(d, id));
    return l ? l->text().toStdString() : "";
  }
  static QRect text_rect(QDialog* d, int32_t id) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    EXPECT_EQ(measure_dialog_item_text(d, id, 0, l, t, r, b), 1);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
  }
  static void click_at(QDialog* d, QPoint at) {
    QWidget* w = d->childAt(at);
    ASSERT_NE(w, nullptr);
    const QPoint local = w->mapFrom(d, at);
    QTest::mouseMove(w, local);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, local);
  }
};

TEST_F(AboutTest, CaptionVersionLinksInBlueAndTheirTargets) {
  run([](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "About Vistrane");
    EXPECT_EQ(text(d, 5392), "Vistrane Version 9.0  A.05");
    EXPECT_EQ(text(d, 2104), "support@orbelco.com");
    EXPECT_FALSE(dialog_item(d, 2107)->isVisible());  // the maker's edition has no distributor line
    // The link's text is painted in blue.
    const QImage picture = d->grab().toImage();
    const QRect link = text_rect(d, 2103);
    int32_t blue = 0;
    for (int y = link.top(); y <= link.bottom(); ++y)
      for (int x = link.left(); x <= link.right(); ++x) {
        const QColor c = picture.pixelColor(x * picture.width() / d->width(), y * picture.height() / d->height());
        blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
      }
    EXPECT_GT(blue, 10);
    // Beside the texts stands the program's own icon.
    bool icon_shown = false;
    for (QLabel* l : d->findChildren<QLabel*>()) {
      const QPixmap shown = l->pixmap();
      if (shown.isNull()) continue;
      icon_shown = shown.toImage() == program_icon().pixmap(shown.size()).toImage();
    }
    EXPECT_TRUE(icon_shown);
    // A click on a link's text opens it; beside the text nothing opens.
    click_at(d, link.center());
    click_at(d, text_rect(d, 2104).center());
    const QRect label = dialog_item(d, 2104)->geometry();
    if (label.right() > text_rect(d, 2104).right() + 4)
      click_at(d, QPoint(label.right() - 1, label.center().y()));
  });
  EXPECT_EQ(g_opened, (std::vector<std::string>{"https://www.orbelco.com/vistrane",
                                                "mailto:support@orbelco.com?Subject=Vistrane 9.0 A.05 - software enquiry"}));
}

TEST_F(AboutTest, DistributorEditionsShowTheirLineAndMailWithoutTheEnquirySuffix) {
  write_ini(main_ini_path(), "miscellaneous", "distrib", "2");
  load_preferences();
  EXPECT_EQ(is_french_edition(), 1);
  run([](QDialog* d) {
    EXPECT_TRUE(dialog_item(d, 2107)->isVisible());
    EXPECT_EQ(text(d, 2107), "Orbelco France");
    EXPECT_EQ(text(d, 542), "Distributor:");
    click_at(d, text_rect(d, 2104).center());
  });
  EXPECT_EQ(g_opened, std::vector<std::string>{"mailto:info@orbelco.fr?Subject=Vistrane 9.0 A.05"});
}

TEST_F(AboutTest, MeasuredTextIsCentredVerticallyAndLimitedToItsItem) {
  run([](QDialog* d) {
    QWidget* item = dialog_item(d, 5392);
    const QRect box(item->mapTo(d, QPoint(0, 0)), item->size());
    int32_t l = 0, t = 0, r = 0, b = 0;
    measure_dialog_item_text(d, 5392, 0, l, t, r, b);
    EXPECT_EQ(l, box.left());
    EXPECT_LE(r, box.right() + 1);
    EXPECT_LE(std::abs((t - box.top()) - (box.bottom() + 1 - b)), 1);
    int32_t cl = 0, ct = 0, cr = 0, cb = 0;
    measure_dialog_item_text(d, 5392, 1, cl, ct, cr, cb);
    EXPECT_EQ(cr - cl, r - l);
    EXPECT_LE(std::abs((cl - box.left()) - (box.right() + 1 - cr)), 1);
    EXPECT_EQ(measure_dialog_item_text(d, 9999, 0, l, t, r, b), 0);
  });
}

TEST_F(AboutTest, TheRecoveryDialogsLinkIsItsMeasuredText) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QWidget* link = dialog_item(d, 5577);
    link->setMinimumWidth(link->width() + 200);  // room beside the text
    d->adjustSize();
    const QRect text = text_rect(d, 5577);
    EXPECT_LT(text.right() + 100, link->mapTo(d, QPoint(link->width(), 0)).x());
    click_at(d, QPoint(text.right() + 50, text.center().y()));  // beside the text: nothing
    click_at(d, text.center());
    ran = true;
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog_item(d, 1)), Qt::LeftButton);
  });
  run_recovery_dialog(window_widget(1), "Audit found and fixed 1 errors.");
  EXPECT_TRUE(ran);
  EXPECT_EQ(g_opened, std::vector<std::string>{kBrannixHomePage});
}

}  // namespace
