#include "runtime/engine_channels.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/trace.h"

namespace {

struct Channel {
  std::FILE* file = nullptr;
  std::string path;  // the name the channel was opened under
  std::string temp;  // replacing write: the temporary file renamed over path
};

Channel channels[kChannelCount + 1];

bool in_range(int32_t unit) { return unit >= 1 && unit <= kChannelCount; }

// Files of the work folder (block files, sub-drawings, scratch files) are the
// program's own and are made again from the drawing at its next read: they
// replace their old copies without waiting for the disk, which takes
// milliseconds a file. Any other file reaches the disk before it replaces the
// old one.
bool needs_sync(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  return inside_work_tree(folder, get_workfile_dir(), true) == 0;
}

int32_t attach(int32_t unit, int fd, const std::string& path, const std::string& temp) {
  std::FILE* f = ::fdopen(fd, "r+b");
  if (!f) {
    int32_t err = errno;
    ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    return err;
  }
  channels[unit] = Channel{f, path, temp};
  return 0;
}

// Locks a scratch file against other sessions. A process this one has just
// started holds a copy of every descriptor until it has started its program
// (or, when that fails, until it has ended), and with it the lock of the file
// this session had open before: such a lock goes within moments, so it is
// waited for up to a second; another session's lock lasts and is refused.
bool lock_scratch_file(int fd) {
  for (int tries = 0;; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK || tries == 50) return false;
    ::usleep(20000);
  }
}

}  // namespace

std::FILE* channel_file(int32_t unit) { return in_range(unit) ? channels[unit].file : nullptr; }

bool channel_is_open(int32_t unit) { return channel_file(unit) != nullptr; }

int32_t channel_holding(const std::string& path, int32_t except) {
  for (int32_t u = 1; u <= kChannelCount; ++u)
    if (u != except && channels[u].file && channels[u].path == path) return u;
  return 0;
}

int32_t open_channel_existing(int32_t unit, const std::string& path) {
  if (!in_range(unit)) return EBADF;
  close_channel(unit, 0);
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  return attach(unit, fd, path, "");
}

int32_t open_channel_replacing(int32_t unit, const std::string& path) {
  if (!in_range(unit)) return EBADF;
  close_channel(unit, 0);
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  struct stat st;
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  return attach(unit, fd, path, temp.data());
}

int32_t open_channel_locked(int32_t unit, const std::string& path) {
  if (!in_range(unit)) return EBADF;
  close_channel(unit, 0);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  if (!lock_scratch_file(fd) || ::ftruncate(fd, 0) != 0) {
    int32_t err = errno;
    ::close(fd);
    return err;
  }
  return attach(unit, fd, path, "");
}

int32_t open_channel_copy(int32_t unit, const std::string& path) {
  if (!in_range(unit)) return EBADF;
  close_channel(unit, 0);
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int32_t status = open_channel_replacing(unit, path);
  if (status != 0) {
    ::close(in);
    return status;
  }
  int out = ::fileno(channels[unit].file);
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || ::write(out, buffer, static_cast<size_t>(n)) != n) {
      status = errno != 0 ? errno : EIO;
      ::close(in);
      close_channel(unit, 1);
      return status;
    }
  }
  ::close(in);
  ::lseek(out, 0, SEEK_SET);
  return 0;
}

bool channel_replaces(int32_t unit) { return in_range(unit) && channels[unit].file && !channels[unit].temp.empty(); }

bool close_channel(int32_t unit, int32_t delete_file) {
  if (!in_range(unit) || !channels[unit].file) return true;
  Channel c = channels[unit];
  channels[unit] = Channel{};
  bool ok = std::fflush(c.file) == 0;
  if (!c.temp.empty() && delete_file == 0 && needs_sync(c.path)) ok = ::fsync(::fileno(c.file)) == 0 && ok;
  ok = std::fclose(c.file) == 0 && ok;
  if (!c.temp.empty()) {
    if (delete_file == 0 && ok) ok = std::rename(c.temp.c_str(), c.path.c_str()) == 0;
    if (delete_file != 0 || !ok) ::unlink(c.temp.c_str());
    return ok;
  }
  if (delete_file != 0) ::unlink(c.path.c_str());
  return ok;
}

void close_all_channels() {
  for (int32_t u = 1; u <= kChannelCount; ++u) close_channel(u, 0);
}

std::FILE* engine_channel_open(int32_t unit, const std::string& path, const char* mode) {
  if (!in_range(unit)) return nullptr;
  close_channel(unit, 0);
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (f) channels[unit] = Channel{f, path, ""};
  return f;
}

std::FILE* engine_channel_file(int32_t unit) { return channel_file(unit); }

std::string engine_channel_path(int32_t unit) { return in_range(unit) ? channels[unit].path : std::string(); }

void engine_channel_close(int32_t unit, bool remove) {
  std::string path = engine_channel_path(unit);
  if (!close_channel(unit, remove ? 1 : 0))
    ctrace_printf("engine channel %d: closing %s failed\n", unit, path.c_str());
}
