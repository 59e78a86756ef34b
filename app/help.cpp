// Help: the program's help file (copied into the work folder on a network
// installation), the user-defined help file of the Help menu, and the help
// service that shows them. The program's help is the user guide shipped in
// the program folder as the HTML folder of the help file's name
// ("vwhelp4/index.html"), which the desktop's viewer opens.
#include <QAction>
#include <filesystem>
#include <unistd.h>

#include "app/help_dde.h"
#include "app/menu_states.h"
#include "app/window_table.h"
#include "dwgread/reader_messages.h"
#include "platform/help_viewer.h"
#include "platform/qt_text.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"

namespace fs = std::filesystem;

namespace {
// The files of F1 (with Help's first item) and of Help's second item; the
// program's help file stands by its bare name.
struct HelpAssignment {
  std::string f1_file = kHelpFileName;
  std::string second_file;
};
HelpAssignment g_help;

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Copies the file under a temporary name first, so that a failed copy never
// leaves a partial help file behind.
void copy_file_safely(const std::string& from, const std::string& to) {
  std::error_code ec;
  const std::string temp = to + ".part" + std::to_string(::getpid());
  if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
    ctrace_printf("help file not copied: %s\n", ec.message().c_str());
    fs::remove(temp, ec);
    return;
  }
  fs::rename(temp, to, ec);
  if (ec) fs::remove(temp, ec);
}

// The path to open for an assigned file.
std::string assigned_path(const std::string& file) {
  return file == kHelpFileName ? help_file_path(file) : file;
}

// A help request that nothing could show says so: a Help command that does
// nothing visible leaves the user guessing.
void help_not_shown(const std::string& path) {
  ctrace_printf("help not shown: %s\n", path.c_str());
  msg_box(window_widget(1),
          "The help cannot be shown: " + path +
              " is missing, or no program on this desktop opens it.",
          "Vistrane Help", kMbOk | kMbIconExclamation);
}

void open_assigned(const std::string& file) {
  const std::string path = assigned_path(file);
  if (html_help(window_widget(1), path, kHelpDisplayTopic, 0) == 0) help_not_shown(path);
}
}  // namespace

int32_t is_network_install() { return network_server() != 0 ? 1 : 0; }

std::string help_file_path(const std::string& name) {
  if (!is_network_install()) return std::string(get_program_dir()) + name;
  const std::string path = std::string(get_workfile_dir()) + name;
  if (!exists(path)) {
    const std::string source = std::string(get_program_dir()) + kHelpFileName;
    if (exists(source)) copy_file_safely(source, path);
  }
  return path;
}

void refresh_help_file() { help_file_path(kHelpFileName); }

int32_t html_help(QWidget*, const std::string& file, int32_t command, int32_t data) {
  return show_help_file(file, command, data);
}

void get_html_help_location(std::string& path) { path = chm_viewer_program(); }

void show_help() { open_assigned(g_help.f1_file); }

void show_help_context(int32_t context) {
  if (context == 0) return show_help();
  const std::string path = help_file_path(kHelpFileName);
  if (html_help(window_widget(1), path, kHelpContext, context) == 0) help_not_shown(path);
}

void show_user_help() {
  if (g_help.second_file.empty()) {
    bell_status_text_id(3164);
    return;
  }
  open_assigned(g_help.second_file);
}

void reset_help_assignment() { g_help = HelpAssignment{}; }

void setup_user_help_menu() {
  g_help = HelpAssignment{};
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Run");
  char buffer[kMaxPath] = {};
  ini_get_string("AppHelp", "", buffer, sizeof buffer);
  std::string user_file = buffer;
  const bool found = !user_file.empty() && locate_data_file(user_file) == 1 && exists(user_file);
  QAction* second = menu_item(216);
  if (!found) {
    delete second;
    return;
  }
  const int f1 = ini_get_int("F1", 0);
  ini_get_string("AppHelpMenu", "&User Defined Help", buffer, sizeof buffer);
  const QString text = from_cp1252(buffer);
  if (f1 == 1) {
    g_help.f1_file = user_file;
    g_help.second_file = kHelpFileName;
    if (QAction* first = menu_item(215)) first->setText(text + "\tF1");
    if (second) second->setText(QStringLiteral("&Vistrane Help\tAlt+F1"));
  } else {
    g_help.second_file = user_file;
    if (second) second->setText(text + "\tAlt+F1");
  }
}
