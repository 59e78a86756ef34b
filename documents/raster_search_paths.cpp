// Raster search paths (section "SearchPaths" of dxfbitmap.ini in the work
// folder) and the list of raster images reported missing in this run.
#include "documents/raster_search_paths.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "dwgread/block_table.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/upcalls.h"

namespace {

// Finds a raster image by its bare file name, first through the reader's own search and then in a
// numbered folder list kept in an ini file, and grows that list when the user agrees. The ini
// calls work on a current file and section, so the list functions select both anew before they
// read or write. Missing images are held in memory only, by name and extension, and compared
// without regard to case.
constexpr int32_t kMaxBitmapsBeforeClear = 500;
constexpr int kFolderChars = 260;  // 259 characters and the terminator

std::string g_ini_path;
std::vector<std::string> g_missing_images;

// Makes dxfbitmap.ini's section "SearchPaths" current; the entry count.
int32_t select_search_paths() {
  // init_dxfbitmap_ini may itself switch the section to "Bitmaps", so it has to run before
  // "SearchPaths" is chosen.
  ini_set_file(init_dxfbitmap_ini().c_str());
  ini_set_section("SearchPaths");
  return ini_get_int("num", 0);
}

std::string search_path_entry(int32_t n) {
  char folder[kFolderChars] = {};
  ini_get_string_n(n, "", folder, sizeof folder);
  return folder;
}

}  // namespace

const std::string& init_dxfbitmap_ini() {
  if (!g_ini_path.empty()) return g_ini_path;
  g_ini_path = std::string(get_workfile_dir()) + "dxfbitmap.ini";
  ini_set_file(g_ini_path.c_str());
  ini_set_section("Bitmaps");
  // The path is already stored at this point, so the call of init_dxfbitmap_ini inside
  // clear_raster_search_paths returns at once instead of recursing.
  if (ini_get_int("num", 0) > kMaxBitmapsBeforeClear) clear_raster_search_paths();
  return g_ini_path;
}

void reset_dxfbitmap_ini() { g_ini_path.clear(); }

void clear_raster_search_paths() {
  ini_set_file(init_dxfbitmap_ini().c_str());
  ini_set_section("SearchPaths");
  ini_write_string(nullptr, nullptr);
}

int32_t search_raster_paths(const std::string& name, std::string& found) {
  const std::string file = get_name_ext(name);
  if (file.empty()) return 0;
  const int32_t count = select_search_paths();
  for (int32_t n = 1; n <= count; ++n) {
    std::string folder = search_path_entry(n);
    // A missing key also reads as empty, through the default, so a gap in the numbering does not
    // end the search.
    if (folder.empty()) continue;
    add_backslash(folder);
    const std::string real = find_real_case(folder + file);
    if (!real.empty() && file_exists(real) != 0) {
      found = real;
      return 1;
    }
  }
  return 0;
}

int32_t find_raster_file(const std::string& name, std::string& found) {
  if (find_in_search_paths(name, found) != 0) return 1;
  return search_raster_paths(name, found);
}

void add_raster_search_path(const std::string& folder) {
  const int32_t count = select_search_paths();
  // With "num" at 2 the folder becomes entry 3, the last one the loops from 1 to "num" reach.
  ini_write_int("num", count + 1);
  ini_write_string_n(count + 1, folder.c_str());
}

void offer_raster_search_path(const std::string& path) {
  const std::string folder = get_drive_dir(path);
  if (folder.empty()) return;
  const int32_t count = select_search_paths();
  for (int32_t n = 1; n <= count; ++n)
    if (strcasecmp(search_path_entry(n).c_str(), folder.c_str()) == 0) return;
  // snprintf cuts a folder too long for the question; the list still gets the whole folder.
  char text[kFolderChars + 64];
  std::snprintf(text, sizeof text, "Add '%s' to future Raster Search Paths ?", folder.c_str());
  if (msg_box(view_window(), text, "Add to Search Paths:", kMbYesNo | kMbIconQuestion) == kIdYes)
    add_raster_search_path(folder);
}

int32_t missing_image_known(const std::string& name) {
  const std::string wanted = get_name_ext(name);
  for (const std::string& m : g_missing_images)
    if (strcasecmp(m.c_str(), wanted.c_str()) == 0) return 1;
  return 0;
}

void add_missing_image(const std::string& name) { g_missing_images.push_back(get_name_ext(name).substr(0, 255)); }

void free_missing_images() {
  g_missing_images.clear();
  g_missing_images.shrink_to_fit();
}
