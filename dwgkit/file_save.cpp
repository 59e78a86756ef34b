/*
 * Replaces a file through a temporary one. save_file hands the caller a FileSink, whose bytes
 * reach the descriptor through write_out, then sets the mode, syncs, closes and renames. Each step
 * is skipped once an earlier one has failed, except the close, and the first error is the one
 * reported. Two process-wide counters let a test make a chosen write fail.
 */
#include "dwgkit/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dwgkit {
namespace {

std::atomic<int32_t> g_fail_at{0};
std::atomic<int32_t> g_writes{0};

// True when the hook says this write fails.
bool hook_fails() {
  const int32_t at = g_fail_at.load();
  if (at <= 0) return false;
  // Equality makes one write fail, not all later ones: with 3 set, the third counted call fails
  // and the fourth passes.
  return ++g_writes == at;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The mode a new file gets: the old target's, or 0666 less the umask.
mode_t mode_for(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // The umask can be read only by setting it, so it is put back at once; 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

WriteStatus failure(WriteError e, const std::string& path, int error) {
  WriteStatus s;
  s.error = e;
  s.message = std::string(write_error_text(int32_t(e))) + ": " + path;
  if (error != 0) s.message += " (" + std::string(std::strerror(error)) + ")";
  return s;
}

}  // namespace

void fail_file_write_at(int32_t n) {
  g_writes = 0;
  g_fail_at = n;
}

void FileSink::write_out(const char* p, size_t n) {
  // After a failure further bytes are dropped, so error_ keeps the first cause.
  if (failed_ || n == 0) return;
  if (hook_fails()) {
    failed_ = true;
    error_ = EIO;
    return;
  }
  // A write may take fewer bytes than asked, so the loop goes on with the rest.
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      error_ = errno;
      return;
    }
    p += w;
    n -= size_t(w);
    written_ += uint64_t(w);
  }
}

WriteStatus save_file(const std::string& path, const std::function<void(FileSink&)>& write) {
  if (path.empty() || path.back() == '/') return failure(WriteError::CannotCreate, path, EISDIR);
  std::string name = path;
  const size_t slash = name.rfind('/');
  // The temporary file: ".<name>.XXXXXX" in the same folder, so the rename
  // stays inside one file system.
  std::string temp = folder_of(path) + "/." + name.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  // mkstemp overwrites the X's in place and so needs a writable, null-terminated buffer.
  std::vector<char> templ(temp.begin(), temp.end());
  templ.push_back('\0');
  const mode_t mode = mode_for(path);
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return failure(WriteError::CannotCreate, path, errno);
  temp.assign(templ.data());
  FileSink sink;
  sink.fd_ = fd;
  int error = 0;
  bool ok = true;
  try {
    write(sink);
    sink.flush();
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (sink.failed()) {
    ok = false;
    error = sink.error_;
  }
  // mkstemp creates the file readable and writable by its owner alone, hence the explicit mode.
  if (ok && ::fchmod(fd, mode) != 0) {
    ok = false;
    error = errno;
  }
  // Syncing before the rename keeps a crash from leaving the name on unwritten data.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failure(WriteError::WriteFailed, path, error);
  }
  return {};
}

}  // namespace dwgkit
