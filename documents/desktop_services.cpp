// Key state, path helpers and the support page: the document layer's small
// services that reach the desktop.
#include <glob.h>
#include <sys/stat.h>

#include <QGuiApplication>

#include "documents/document_services.h"
#include "documents/menu_commands.h"
#include "graphics/upcalls.h"
#include "platform/desktop.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

int32_t shift_key_down() {
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0 ? 1 : 0;
}

std::string strip_trailing_slash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path.substr(0, path.size() - 1);
  return path;
}

int64_t get_file_size(const std::string& path) {
  glob_t found{};
  int64_t size = -1;
  if (glob(path.c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc && size < 0; ++i) {
      struct stat st{};
      if (stat(found.gl_pathv[i], &st) == 0 && S_ISREG(st.st_mode)) size = st.st_size;
    }
  }
  globfree(&found);
  return size;
}

std::string forum_page_address() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Run");
  char buffer[1024] = {};
  ini_get_string("ForumPage", "", buffer, sizeof buffer);
  return buffer;
}

void open_forum_page() {
  ctrace_printf("open_forum_page\n");
  const std::string address = forum_page_address();
  // Only web addresses are handed to the desktop: the setting never opens a
  // local file or program.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return;
  open_with_desktop(address);
}
