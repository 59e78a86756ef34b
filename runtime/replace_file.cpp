#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool write_all(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The file that path names, through any symbolic links.
std::string resolved(const std::string& path) {
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf)) return buf;
  return path;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view text) {
  if (path.empty()) return false;
  std::string target = resolved(path);
  std::string temp = target + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;

  // The new file keeps the old one's permissions; a new file gets the usual
  // permissions of the user's umask.
  struct stat st;
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // No fsync: settings files are written in bursts (a list is one write per
  // entry) and a sync per write costs milliseconds; a failed write or close is
  // still caught here, and the rename replaces the old file only afterwards.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, text);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

bool copy_file_over(const std::string& from, const std::string& to) {
  std::FILE* f = std::fopen(from.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  bool read_ok = !std::ferror(f);
  std::fclose(f);
  return read_ok && replace_file(to, text);
}
