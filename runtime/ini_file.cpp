#include "runtime/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "runtime/file_stamp.h"
#include "runtime/folders.h"
#include "runtime/replace_file.h"
#include "runtime/trace.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The file's lines without their line ends (CR LF or LF).
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// Every value read used to open, read and parse its whole file; a start-up
// and a drawing's save read a few hundred values. So each file's lines are
// kept once read, with the file's stamp (runtime/file_stamp.h): one stat
// before each use shows whether the file is still the one read; any other
// state (another process's rewrite or rename, a deletion, a new file) is read
// afresh, and a copy read while the file's last change was too recent to be
// told from a later one serves that read only. This process's own writes
// drop the file's copy.
using Lines = std::vector<std::string>;
using SharedLines = std::shared_ptr<const Lines>;

struct CachedFile {
  FileStamp stamp;
  SharedLines lines;
};

std::mutex g_cache_mutex;
std::unordered_map<std::string, CachedFile> g_cache;

// The open write batches and the files written in them, in the order of
// their first writes, with their lines as written (under g_cache_mutex).
int g_batches_open = 0;
std::vector<std::pair<std::string, SharedLines>> g_batched;

// The lines a batch holds for path, if it holds any.
SharedLines batched_lines(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  for (const auto& [file, lines] : g_batched)
    if (file == path) return lines;
  return nullptr;
}

void forget_cached(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_cache.erase(path);
}

// The whole content of the open file fd; false after a read error (text then
// holds what was read before it).
bool read_all(int fd, std::string& text) {
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buf, static_cast<size_t>(n));
  }
}

// The lines of the file at path as it is now; none when it cannot be read.
SharedLines file_lines(const std::string& path) {
  static const SharedLines none = std::make_shared<const Lines>();
  if (g_batches_open > 0)
    if (SharedLines lines = batched_lines(path)) return lines;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    forget_cached(path);
    return none;
  }
  {
    std::lock_guard<std::mutex> lock(g_cache_mutex);
    auto it = g_cache.find(path);
    if (it != g_cache.end() && same_stamp(it->second.stamp, stamp_of(st))) return it->second.lines;
  }
  const timespec started = read_start_time();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    forget_cached(path);
    return none;
  }
  struct stat opened;
  std::string text;
  const bool stamped = ::fstat(fd, &opened) == 0;
  const bool whole = read_all(fd, text);
  ::close(fd);
  auto lines = std::make_shared<const Lines>(split_lines(text));
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  if (stamped && whole && S_ISREG(opened.st_mode) && settled(opened, started)) {
    g_cache[path] = CachedFile{stamp_of(opened), lines};
  } else {
    g_cache.erase(path);
  }
  return lines;
}

// The name of a section line ("[name]"), or nothing for other lines.
std::optional<std::string_view> section_of(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  size_t close = line.find(']');
  if (close != std::string_view::npos) line = line.substr(0, close);
  return trim(line);
}

// Splits a "key=value" line; false for lines without "=" and comment lines.
bool split_entry(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return true;
}

struct SectionRange {
  size_t header = 0;  // index of the "[section]" line
  size_t end = 0;     // one past the section's last line
  bool found = false;
};

SectionRange find_section(const std::vector<std::string>& lines, std::string_view section) {
  SectionRange r;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = section_of(lines[i]);
    if (!name) continue;
    if (r.found) {
      r.end = i;
      return r;
    }
    if (profile_names_equal(*name, trim(section))) {
      r.found = true;
      r.header = i;
    }
  }
  r.end = lines.size();
  return r;
}

// Index of the first entry of key within the section, or npos.
size_t find_key(const std::vector<std::string>& lines, const SectionRange& r,
                std::string_view key) {
  for (size_t i = r.header + 1; i < r.end; ++i) {
    std::string_view k, v;
    if (split_entry(lines[i], k, v) && profile_names_equal(k, trim(key))) return i;
  }
  return std::string::npos;
}

// The value without one pair of enclosing quotes.
std::string_view unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

bool has_line_break(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

}  // namespace

bool profile_names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

namespace {

// The value of key in section of this one file.
std::optional<std::string> read_one(const std::string& path, std::string_view section, std::string_view key) {
  const SharedLines held = file_lines(path);
  const Lines& lines = *held;
  SectionRange r = find_section(lines, section);
  if (!r.found) return std::nullopt;
  size_t i = find_key(lines, r, key);
  if (i == std::string::npos) return std::nullopt;
  std::string_view k, v;
  split_entry(lines[i], k, v);
  return std::string(unquoted(v));
}

// Appends the entries of section of this one file whose keys entries does
// not hold yet.
void add_section_entries(const std::string& path, std::string_view section,
                         std::vector<std::pair<std::string, std::string>>& entries) {
  const SharedLines held = file_lines(path);
  const Lines& lines = *held;
  SectionRange r = find_section(lines, section);
  if (!r.found) return;
  for (size_t i = r.header + 1; i < r.end; ++i) {
    std::string_view k, v;
    if (!split_entry(lines[i], k, v)) continue;
    bool seen = false;
    for (const auto& e : entries) seen = seen || profile_names_equal(e.first, k);
    if (!seen) entries.emplace_back(std::string(k), std::string(unquoted(v)));
  }
}

// The folder of path with its trailing "/" when it is exactly folder, and
// the file's name after it; empty otherwise.
std::string name_in_folder(const std::string& path, const char* folder) {
  const size_t n = std::strlen(folder);
  if (n == 0 || path.size() <= n || path.compare(0, n, folder) != 0) return "";
  if (path.find('/', n) != std::string::npos) return "";
  return path.substr(n);
}

bool separate_folders() {
  return *get_program_dir() != '\0' && *get_workfile_dir() != '\0' &&
         std::strcmp(get_program_dir(), get_workfile_dir()) != 0;
}

// The files a read of path looks at, in turn: a settings file of the
// program folder is a default shipped with the program, behind the user's
// copy of the same name in the work folder; a file of the work folder has
// the program folder's file of its name behind it.
std::vector<std::string> read_order(const std::string& path) {
  if (separate_folders()) {
    if (std::string name = name_in_folder(path, get_program_dir()); !name.empty())
      return {get_workfile_dir() + name, path};
    if (std::string name = name_in_folder(path, get_workfile_dir()); !name.empty())
      return {path, get_program_dir() + name};
  }
  return {path};
}

}  // namespace

std::string profile_write_target(const std::string& path) {
  if (separate_folders()) {
    if (std::string name = name_in_folder(path, get_program_dir()); !name.empty()) return get_workfile_dir() + name;
  }
  return path;
}

std::optional<std::string> profile_read(const std::string& path, std::string_view section,
                                        std::string_view key) {
  for (const std::string& file : read_order(path))
    if (std::optional<std::string> value = read_one(file, section, key)) return value;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> profile_read_section(const std::string& path,
                                                                      std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& file : read_order(path)) add_section_entries(file, section, entries);
  return entries;
}

int profile_read_int(const std::string& path, std::string_view section, std::string_view key,
                     int def) {
  std::optional<std::string> value = profile_read(path, section, key);
  if (!value || value->empty()) return def;
  const char* p = value->c_str();
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

namespace {
// Replaces the file at path by these lines.
bool write_lines(const std::string& path, const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  const bool written = replace_file(path, text);
  forget_cached(path);
  return written;
}
}  // namespace

bool profile_write(const std::string& named, std::string_view section, const char* key,
                   const char* value) {
  const std::string path = profile_write_target(named);
  // A name or value with a line break, or a key that would read back as a
  // section or a comment, would change other lines of the file: refused.
  if (has_line_break(section) || section.find(']') != std::string_view::npos) return false;
  if (key && (has_line_break(key) || std::strchr(key, '=') || trim(key).empty() ||
              trim(key).front() == '[' || trim(key).front() == ';')) {
    return false;
  }
  if (value && has_line_break(value)) return false;

  Lines lines = *file_lines(path);
  SectionRange r = find_section(lines, section);

  if (!key) {  // delete the section
    if (!r.found) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(r.header),
                lines.begin() + static_cast<std::ptrdiff_t>(r.end));
  } else if (!value) {  // delete the key
    if (!r.found) return true;
    size_t i = find_key(lines, r, key);
    if (i == std::string::npos) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    std::string entry = std::string(trim(key)) + "=" + value;
    if (!r.found) {
      if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
      std::string header = "[";
      header.append(trim(section)).push_back(']');
      lines.push_back(std::move(header));
      lines.push_back(entry);
    } else {
      size_t i = find_key(lines, r, key);
      if (i != std::string::npos) {
        lines[i] = entry;
      } else {
        size_t at = r.end;  // behind the section's last non-blank line
        while (at > r.header + 1 && trim(lines[at - 1]).empty()) --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
      }
    }
  }

  if (g_batches_open > 0) {
    auto kept = std::make_shared<const Lines>(std::move(lines));
    std::lock_guard<std::mutex> lock(g_cache_mutex);
    for (auto& [file, held] : g_batched)
      if (file == path) {
        held = std::move(kept);
        return true;
      }
    g_batched.emplace_back(path, std::move(kept));
    return true;
  }
  return write_lines(path, lines);
}

ProfileWriteBatch::ProfileWriteBatch() { ++g_batches_open; }

ProfileWriteBatch::~ProfileWriteBatch() {
  if (--g_batches_open > 0) return;
  std::vector<std::pair<std::string, SharedLines>> batched;
  {
    std::lock_guard<std::mutex> lock(g_cache_mutex);
    batched.swap(g_batched);
  }
  for (const auto& [path, lines] : batched)
    if (!write_lines(path, *lines)) ctrace_printf("profile_write: cannot write %s\n", path.c_str());
}

void profile_forget_cached_files() {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_cache.clear();
}
