// The cache of translated external references in "dxfxref.ini".
#include "dwgread/xref_cache.h"

#include <cinttypes>
#include <cstdio>
#include <strings.h>

#include "dwgread/reader_settings.h"
#include "files/drawing_files.h"
#include "platform/message_box.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"

namespace {

// Keeps the translated xrefs in an ini file, each entry spread over several sections under one
// number. Lookups and writes go through use, which gets the path from open_xref_cache and then
// makes the file and section current. That current section is shared state: a helper called
// between two ini calls may change it, so get_n and put_n select theirs each time. An entry is
// added with its name, folder and block file, gets a real date once translated, and is judged by
// cached_df3_state on a later read.
std::string cache_path;
bool size_checked = false;   // the once-per-run check of the entry count
bool purge_done = false;     // the once-per-run start of the cache

constexpr int kValueSize = 259;  // the lists' values, NUL included
constexpr int kDf3Size = 255;
constexpr int kDateSize = 47;
constexpr int kInsBaseSize = 128;

// The cache file and section current; false when there is no work folder.
bool use(const char* section) {
  // This comes first because the size check inside may leave another section current.
  if (open_xref_cache().empty()) return false;
  ini_set_file(cache_path.c_str());
  ini_set_section(section);
  return true;
}

std::string get_n(const char* section, int32_t n, int size) {
  if (!use(section)) return {};
  std::string buffer(size_t(size), '\0');
  const int len = ini_get_string_n(n, "", buffer.data(), size);
  // Cut to the length the ini call reports, so the padding NULs do not take part in comparisons.
  buffer.resize(size_t(len > 0 ? len : 0));
  return buffer;
}

void put_n(const char* section, int32_t n, const std::string& value) {
  if (use(section)) ini_write_string_n(n, value.c_str());
}

int32_t entry_count() { return use("Xrefs") ? ini_get_int("num", 0) : 0; }

bool same(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The folder of a found path as the cache keeps it (with its trailing "/").
std::string folder_key(const std::string& path) { return get_drive_dir(path); }

}  // namespace

int32_t xref_cache_on() { return get_xrefs_cache_flag() != 0 ? 1 : 0; }

const std::string& open_xref_cache() {
  if (cache_path.empty() && *get_workfile_dir() != '\0') {
    if (!join_folder_name(get_workfile_dir(), "dxfxref.ini", cache_path)) cache_path.clear();
  }
  if (!cache_path.empty() && !size_checked) {
    // Set before the sections are cleared: clearing calls use, which comes back here, and would
    // otherwise recurse without end. A count of 100 stays, 101 is cleared.
    size_checked = true;
    ini_set_file(cache_path.c_str());
    ini_set_section("Xrefs");
    if (ini_get_int("num", 0) > 100) clear_xref_cache_sections();
  }
  return cache_path;
}

void clear_xref_cache_sections() {
  // SearchPaths and Ignore are not in this list, so the user's folders and ignored xrefs survive a
  // purge.
  for (const char* section : {"Dates", "Xrefs", "StoXrefs", "Paths", "InsBase"})
    if (use(section)) ini_write_string("", "");
}

void purge_xref_cache() {
  // The flag is set only once the path is known, so a call made before the work folder exists does
  // not use up the one purge of the run.
  if (purge_done || open_xref_cache().empty()) return;
  purge_done = true;
  use("Xrefs");
  int32_t regen = ini_get_int("regen", 0);
  if (ini_get_int("new", 0) == 0) regen = 1;
  if (regen < 1 && xref_cache_on() != 0) return;
  const std::string folder = std::string(get_workfile_dir()) + "xref";
  // The count must be read before the sections are cleared, as it is stored in one of them.
  const int32_t num = entry_count();
  for (int32_t i = 1; i <= num; ++i) dir_remove(folder + "/" + std::to_string(i));
  delete_files(folder, "*.df3");
  clear_xref_cache_sections();
  // Clearing has left another section current, and it has removed "new" along with the rest of
  // Xrefs; writing it again keeps the next run from purging once more.
  use("Xrefs");
  ini_write_int("regen", 0);
  ini_write_int("new", 1);
}

void regen_xref_cache() {
  if (use("Xrefs")) ini_write_int("regen", 1);
}

// Compares name and folder separately, both without regard to case; the result is the entry
// number, or -1 when there is none.
int32_t find_xref_entry(const std::string& path) {
  const std::string name = get_name_ext(path), folder = folder_key(path);
  const int32_t num = entry_count();
  for (int32_t i = 0; i < num; ++i)
    if (same(get_n("Xrefs", i, kValueSize), name) && same(get_n("Paths", i, kValueSize), folder)) return i;
  return -1;
}

int32_t add_xref_cache_entry(const std::string& path, const std::string& df3) {
  // Entries count from 0, so the old count is the new entry's number: with three entries the new
  // one is 3 and "num" becomes 4.
  const int32_t entry = entry_count();
  if (!use("Xrefs")) return -1;
  ini_write_int("num", entry + 1);
  put_n("Xrefs", entry, get_name_ext(path));
  put_n("Paths", entry, folder_key(path));
  store_xref_df3_name(entry, df3);
  return entry;
}

void record_xref_in_cache(const std::string& path, const std::string& df3) {
  int32_t entry = find_xref_entry(path);
  if (entry < 0) {
    entry = add_xref_cache_entry(path, df3);
  } else {
    put_n("Xrefs", entry, get_name_ext(path));
    put_n("Paths", entry, folder_key(path));
    store_xref_df3_name(entry, df3);
  }
  // A placeholder that matches no ordinary write time, so the entry counts as changed until
  // store_xref_date records the real one after translation.
  if (entry >= 0) put_n("Dates", entry, "0,0");
}

void store_xref_df3_name(int32_t entry, const std::string& name) {
  if (xref_cache_on() == 0 || entry < 0) return;
  std::string value = name;
  // A name from another folder is moved under "xref/": "3/WALL" becomes "xref/WALL" here and
  // "xref/WALL.DF3" after the next step.
  if (value.size() < 5 || strncasecmp(value.c_str(), "xref/", 5) != 0) value = "xref/" + get_name_ext(value);
  add_default_ext(value, ".DF3");
  put_n("StoXrefs", entry, value);
}

std::string read_xref_df3_name(int32_t entry) { return get_n("StoXrefs", entry, kDf3Size); }

void store_xref_insbase(int32_t entry, const double base[3]) {
  // The format keeps six decimals, so a base read back from the cache may differ slightly from the
  // one stored.
  put_n("InsBase", entry, str_printf("%lf,%lf,%lf", base[0], base[1], base[2]));
}

void read_cached_insbase(int32_t entry, double base[3]) {
  const std::string value = get_n("InsBase", entry, kInsBaseSize);
  // Parsed into a copy first: an absent or incomplete value leaves the caller's base untouched.
  double b[3] = {0, 0, 0};
  if (std::sscanf(value.c_str(), "%lf,%lf,%lf", &b[0], &b[1], &b[2]) == 3)
    for (int k = 0; k < 3; ++k) base[k] = b[k];
}

void write_xref_date(int32_t entry, uint32_t low, uint32_t high) {
  if (xref_cache_on() == 0 || entry < 0) return;
  put_n("Dates", entry, str_printf("%" PRIu32 ",%" PRIu32, low, high));
}

void store_xref_date(int32_t entry, const std::string& path) {
  uint32_t low = 0, high = 0;
  // When the time cannot be read the old date stays in the entry.
  if (get_file_time(path, low, high) == 0) write_xref_date(entry, low, high);
}

void read_xref_date(int32_t entry, uint32_t& low, uint32_t& high) {
  low = high = 0;
  const std::string value = get_n("Dates", entry, kDateSize);
  unsigned long l = 0, h = 0;
  if (std::sscanf(value.c_str(), "%lu,%lu", &l, &h) == 2) {
    low = uint32_t(l);
    high = uint32_t(h);
  }
}

int32_t xref_date_changed(int32_t entry, const std::string& path) {
  uint32_t low = 0, high = 0, cached_low = 0, cached_high = 0;
  // An unreadable source counts as changed, so it is never taken for a current one.
  if (get_file_time(path, low, high) != 0) return 1;
  read_xref_date(entry, cached_low, cached_high);
  return low == cached_low && high == cached_high ? 0 : 1;
}

std::string cached_df3_path(int32_t entry) {
  const std::string name = read_xref_df3_name(entry);
  if (name.empty()) return {};
  const std::string path = get_workfile_dir() + normalised_stored_name(name);
  const std::string real = find_real_case(path);
  return real.empty() ? path : real;
}

int32_t cached_df3_state(int32_t entry, const std::string& path) {
  if (xref_cache_on() == 0) return 0;
  // The block file is tested before the date, because an unchanged source is of no use when its
  // translation is gone.
  const std::string df3 = cached_df3_path(entry);
  if (df3.empty() || file_exists(df3) == 0) return -1;
  return xref_date_changed(entry, path) == 0 ? 1 : 0;
}

int32_t df3_title_in_cache(const std::string& name) {
  if (xref_cache_on() == 0) return 0;
  const std::string title = get_file_title(name);
  const int32_t num = entry_count();
  for (int32_t i = 0; i < num; ++i)
    if (same(get_file_title(normalised_stored_name(read_xref_df3_name(i))), title)) return 1;
  return 0;
}

void add_xref_search_path(const std::string& folder) {
  if (!use("SearchPaths")) return;
  // Keys in this section start at 1, unlike the entries; an absent count gives 0 and so the first
  // key 1.
  const int32_t num = ini_get_int("num", 0) + 1;
  ini_write_int("num", num);
  ini_write_string_n(num, folder.c_str());
}

void offer_xref_search_path(const std::string& path) {
  const std::string folder = folder_key(path);
  if (folder.empty() || !use("SearchPaths")) return;
  const int32_t num = ini_get_int("num", 0);
  for (int32_t i = 1; i <= num; ++i)
    if (same(get_n("SearchPaths", i, kValueSize), folder)) return;
  const std::string text = str_printf("Add '%s' to future Xref Search Paths ?", folder.c_str());
  if (msg_box(nullptr, text, "Add to Search Paths:", kMbYesNo | kMbIconQuestion) == kIdYes)
    add_xref_search_path(folder);
}

int32_t find_in_xref_search_paths(const std::string& name, std::string& found) {
  if (!use("SearchPaths")) return 0;
  const int32_t num = ini_get_int("num", 0);
  // Only the file name is looked for, whatever folder the drawing stored. The first listed folder
  // that has it wins, and found is left alone when none does.
  const std::string file = get_name_ext(normalised_stored_name(name));
  for (int32_t i = 1; i <= num; ++i) {
    std::string folder = normalised_stored_name(get_n("SearchPaths", i, kValueSize));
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

int32_t xref_is_ignored(const std::string& path) {
  if (!use("Ignore")) return 0;
  const int32_t num = ini_get_int("num", 0);
  for (int32_t i = 1; i <= num; ++i)
    if (same(get_n("Ignore", i, kValueSize), path)) return 1;
  return 0;
}

void reset_xref_cache_run() {
  cache_path.clear();
  size_checked = false;
  purge_done = false;
}
