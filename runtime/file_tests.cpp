#include "runtime/file_tests.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/file_stamp.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

namespace {
bool stat_of(std::string_view path, struct stat& st) {
  return !path.empty() && ::stat(std::string(path).c_str(), &st) == 0;
}

// The path without trailing separators ("/" stays "/").
std::string without_trailing_sep(std::string_view path) {
  std::string s(path);
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

int make_writable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0 ? 0 : -1;
}
}  // namespace

int file_exists(std::string_view name, int32_t) {
  struct stat st;
  return stat_of(name, st) && !S_ISDIR(st.st_mode) ? 1 : 0;
}

int64_t file_size(std::string_view name) {
  int fd = ::open(std::string(name).c_str(), O_RDONLY);
  if (fd < 0) return 0;
  struct stat st;
  int64_t size = (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ? st.st_size : 0;
  ::close(fd);
  return size;
}

int get_file_time(std::string_view name, uint32_t& low, uint32_t& high) {
  int fd = ::open(std::string(name).c_str(), O_RDONLY);
  if (fd < 0) return -1;
  struct stat st;
  int ok = ::fstat(fd, &st);
  ::close(fd);
  if (ok != 0) return -1;
  // Seconds between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kEpochDelta = 11644473600ULL;
  uint64_t ticks = (static_cast<uint64_t>(st.st_mtim.tv_sec) + kEpochDelta) * 10000000ULL +
                   static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
  low = static_cast<uint32_t>(ticks & 0xffffffffu);
  high = static_cast<uint32_t>(ticks >> 32);
  return 0;
}

int is_dir(std::string_view path) {
  struct stat st;
  return stat_of(path, st) && S_ISDIR(st.st_mode) ? 1 : 0;
}

std::vector<int32_t> numbered_folders(std::string_view stem, int32_t last) {
  std::vector<int32_t> found;
  const size_t slash = stem.rfind('/');
  const std::string folder = slash == std::string_view::npos ? std::string(".") : std::string(stem.substr(0, slash + 1));
  const std::string_view prefix = slash == std::string_view::npos ? stem : stem.substr(slash + 1);
  DIR* d = stem.empty() ? nullptr : ::opendir(folder.c_str());
  if (d == nullptr) {
    // A folder that cannot be listed may still be searched by name.
    for (int32_t i = 0; i <= last; ++i)
      if (is_dir(std::string(stem) + std::to_string(i))) found.push_back(i);
    return found;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view digits = name.substr(prefix.size());
    // Only the number as std::to_string writes it: no sign, no leading zero.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) continue;
    int64_t number = 0;
    bool plain = true;
    for (char c : digits) {
      plain = plain && c >= '0' && c <= '9';
      number = number * 10 + (c - '0');
    }
    if (!plain || number > last) continue;
    // A link (or an entry of unknown kind) is a folder when what it leads to is.
    if (e->d_type == DT_DIR || ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) && is_dir(std::string(stem) + std::string(digits))))
      found.push_back(static_cast<int32_t>(number));
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

int is_folder_attr(std::string_view path) { return is_dir(path); }

int make_dir(std::string_view path) {
  if (is_dir(path)) return 0;
  if (mkdir_writable(path) == 0) return 0;
  // Another process (a second run started at the same moment) may have made
  // the folder between the look and the making: the folder is there.
  return is_dir(path) ? 0 : -1;
}

int mkdir_writable(std::string_view path) {
  std::string p = without_trailing_sep(path);
  if (p.empty() || ::mkdir(p.c_str(), 0777) != 0) return -1;
  return make_writable(p);
}

namespace {
// The components of target below root, or nothing when target does not lie
// at or below root.
std::optional<std::vector<std::filesystem::path>> below(const std::filesystem::path& root,
                                                        const std::filesystem::path& target) {
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return std::nullopt;
  return std::vector<std::filesystem::path>(t, target.end());
}

std::filesystem::path normal_folder(std::string_view path) {
  std::filesystem::path p = std::filesystem::path(abs_path(without_trailing_sep(path))).lexically_normal();
  return p.has_filename() ? p : p.parent_path();
}
}  // namespace

int inside_work_tree(std::string_view folder, std::string_view work_dir, bool allow_self) {
  namespace fs = std::filesystem;
  if (folder.empty() || work_dir.empty()) return 0;
  // The work folder itself may be reached through a link (the user chose
  // it); nothing below it may be.
  fs::path root = normal_folder(work_dir);
  fs::path target = normal_folder(folder);
  auto rest = below(root, target);
  if (!rest) {
    std::error_code ec;
    root = fs::canonical(root, ec);
    if (ec) return 0;
    rest = below(root, target);
  }
  if (!rest || (rest->empty() && !allow_self)) return 0;
  fs::path walk = root;
  for (const fs::path& part : *rest) {
    walk /= part;
    struct stat st;
    if (::lstat(walk.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return 0;
  }
  return 1;
}

namespace {
int delete_matching(const std::string& folder, std::string_view pattern) {
  std::string pat(pattern == "*.*" ? std::string_view("*") : pattern);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> doomed;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (::fnmatch(pat.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    doomed.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  int n = 0;
  for (const std::string& path : doomed) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++n;
  }
  return n;
}
}  // namespace

int delete_files(std::string_view folder, std::string_view pattern) {
  if (!inside_work_tree(folder, get_workfile_dir(), true)) {
    ctrace_printf("delete_files(): refused outside the work folder: %s\n",
                  std::string(folder).c_str());
    return -1;
  }
  return delete_matching(without_trailing_sep(folder), pattern);
}

int dir_remove(std::string_view folder) {
  if (folder.size() < 3) return 0;
  if (!inside_work_tree(folder, get_workfile_dir(), false)) {
    ctrace_printf("dir_remove(): refused outside the work folder: %s\n",
                  std::string(folder).c_str());
    return EACCES;
  }
  std::string path = without_trailing_sep(folder);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  delete_matching(path, "*.*");
  return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

namespace {

bool exists_as_written(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string lower_case_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The folders listed: each one's entries by their names in lower case (the
// first entry of a name in the folder's order). A drawing's block files are
// written in one letter case and opened in another, one lookup per open, and
// files searched along the engine's folders (stroke fonts, block files) are
// looked for where they are not, once per open: with the listings kept, a
// folder is listed again only when its stamp (runtime/file_stamp.h) shows it
// changed. An entry taken from a listing is checked to exist still; a name a
// listing does not hold is missing from the folder while the folder keeps
// the stamp of a settled listing, and has it listed again otherwise.
struct Listing {
  FileStamp stamp;
  bool settled = false;
  std::unordered_map<std::string, std::string> by_lower_name;
};
struct FolderListings {
  std::mutex lock;
  std::unordered_map<std::string, Listing> by_folder;
};
FolderListings& folder_listings() {
  static FolderListings listings;
  return listings;
}

// Lists folder into listing; false (and listing emptied) when it cannot be
// read.
bool list_folder(const std::string& folder, Listing& listing) {
  listing = Listing{};
  const timespec started = read_start_time();
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return false;
  struct stat st;
  if (::fstat(::dirfd(d), &st) == 0) {
    listing.stamp = stamp_of(st);
    listing.settled = settled(st, started);
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    listing.by_lower_name.emplace(lower_case_name(entry), std::string(entry));
  }
  ::closedir(d);
  return true;
}

// The entry of folder whose name equals name without regard to letter case
// (the first in the folder's order); "" when none.
std::string entry_of_any_case(const std::string& folder, std::string_view name) {
  FolderListings& listings = folder_listings();
  const std::lock_guard<std::mutex> hold(listings.lock);
  const std::string key = lower_case_name(name);
  auto kept = listings.by_folder.find(folder);
  if (kept != listings.by_folder.end()) {
    const Listing& listing = kept->second;
    const auto it = listing.by_lower_name.find(key);
    if (it != listing.by_lower_name.end()) {
      if (exists_as_written((folder == "/" ? "/" : folder + "/") + it->second)) return it->second;
    } else if (listing.settled) {
      struct stat st;
      if (::stat(folder.c_str(), &st) == 0 && same_stamp(stamp_of(st), listing.stamp)) return {};
    }
  }
  if (listings.by_folder.size() >= 16 && kept == listings.by_folder.end()) listings.by_folder.clear();
  Listing& listing = listings.by_folder[folder];
  if (!list_folder(folder, listing)) {
    listings.by_folder.erase(folder);
    return {};
  }
  const auto it = listing.by_lower_name.find(key);
  return it == listing.by_lower_name.end() ? std::string() : it->second;
}

}  // namespace

std::string find_real_case(std::string_view path) {
  if (path.empty()) return {};
  const std::string given(path);
  if (exists_as_written(given)) return given;
  const bool absolute = given[0] == '/';
  std::vector<std::string_view> parts;
  for (size_t at = 0; at < given.size();) {
    const size_t end = std::min(given.find('/', at), given.size());
    if (end > at) parts.push_back(std::string_view(given).substr(at, end - at));
    at = end + 1;
  }
  // The first n components, as a path ("" for none of a relative path).
  const auto leading = [&](size_t n) {
    std::string p = absolute ? "/" : "";
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) p += '/';
      p += parts[i];
    }
    return p;
  };
  // The longest leading part that exists as written. The folders of a path
  // that exists all exist, so it is sought from the end: a name with only
  // its last folder or file in another case takes two or three tests, not
  // one for every folder from the root (a block file is looked up each time
  // it is opened).
  size_t kept = parts.size() > 0 ? parts.size() - 1 : 0;
  std::string found = leading(kept);
  while (kept > 0 && !exists_as_written(found)) found = leading(--kept);
  // Each component after it: as written where that exists, else the entry
  // of its folder that differs from it only in letter case.
  for (size_t i = kept; i < parts.size(); ++i) {
    const std::string folder = found.empty() ? "." : found;
    std::string exact = found.empty() ? std::string(parts[i]) : (found == "/" ? "/" : found + "/") + std::string(parts[i]);
    if (i == kept || !exists_as_written(exact)) {
      const std::string name = entry_of_any_case(folder, parts[i]);
      if (name.empty()) return {};
      exact = found.empty() ? name : (found == "/" ? "/" : found + "/") + name;
    }
    found = std::move(exact);
  }
  // A separator at the end asks for a folder.
  if (given.back() == '/' && !found.empty() && found != "/") {
    found += '/';
    if (!exists_as_written(found)) return {};
  }
  return found;
}
