/*
 * Asks fontconfig once for its font folders and keeps the list in a function static for the rest
 * of the run.
 */
#include "platform/font_folders.h"

#include <fontconfig/fontconfig.h>

namespace {

std::vector<std::string> read_font_folders() {
  std::vector<std::string> folders;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return folders;
  if (FcStrList* list = FcConfigGetFontDirs(config)) {
    while (FcChar8* dir = FcStrListNext(list)) {
      // The text belongs to the fontconfig list, so it is copied before FcStrListDone frees it.
      std::string folder(reinterpret_cast<const char*>(dir));
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      folders.push_back(std::move(folder));
    }
    FcStrListDone(list);
  }
  FcConfigDestroy(config);
  return folders;
}

}  // namespace

const std::vector<std::string>& system_font_folders() {
  static const std::vector<std::string> folders = read_font_folders();
  return folders;
}
