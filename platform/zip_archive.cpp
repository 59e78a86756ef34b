/*
 * Lists a zip archive's members and unpacks one to a file, calling libzip through a table of
 * routines. Each operation opens the archive anew, so an index from a listing holds only while the
 * archive is unchanged. Unpacking fills a temporary file and renames it last, so an old target
 * stays until the new one is complete, and only then is the caller's budget lowered.
 */
#include "platform/zip_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/zip_library.h"

namespace {

struct ArchiveCloser {
  // May be null only beside a null archive, for which unique_ptr never calls the deleter.
  const ZipLibrary* lib;
  void operator()(zip_t* z) const { lib->zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The archive, or null and the reason in error (libzip's, or that libzip
// cannot be loaded).
Archive open_archive(const ZipLibrary* lib, const std::string& path, std::string& error) {
  if (lib == nullptr) {
    error = "the zip library cannot be loaded";
    return Archive(nullptr, ArchiveCloser{lib});
  }
  int code = 0;
  zip_t* z = lib->zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (z == nullptr) {
    zip_error_t e;
    lib->zip_error_init_with_code(&e, code);
    // The text belongs to e, so it is copied before zip_error_fini frees it.
    error = lib->zip_error_strerror(&e);
    lib->zip_error_fini(&e);
  }
  return Archive(z, ArchiveCloser{lib});
}

}  // namespace

bool zip_list_members(const std::string& archive, std::vector<ZipMember>& members, std::string& error) {
  members.clear();
  const ZipLibrary* lib = zip_library();
  Archive z = open_archive(lib, archive, error);
  if (!z) return false;
  const zip_int64_t count = lib->zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    lib->zip_stat_init(&st);
    if (lib->zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
      error = lib->zip_strerror(z.get());
      return false;
    }
    ZipMember m;
    m.name = st.name;
    m.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    m.folder = !m.name.empty() && m.name.back() == '/';
    members.push_back(std::move(m));
  }
  return true;
}

bool zip_extract_member(const std::string& archive, int64_t index, const std::string& target, uint64_t& budget,
                        std::string& error, bool& too_large) {
  too_large = false;
  const ZipLibrary* lib = zip_library();
  Archive z = open_archive(lib, archive, error);
  if (!z) return false;
  zip_file_t* member = lib->zip_fopen_index(z.get(), zip_uint64_t(index), 0);
  if (member == nullptr) {
    error = lib->zip_strerror(z.get());
    return false;
  }
  // A fresh file beside the target, renamed over it once complete.
  std::string temp = target + ".~part";
  ::unlink(temp.c_str());
  // O_EXCL fails if anything, even a link, has taken the name since the unlink.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (!ok) error = "cannot create " + temp;
  char buffer[1 << 16];
  // Never exceeds budget, so budget - written cannot wrap. With a budget of 100 and 90 written, a
  // chunk of 10 passes and one of 11 is refused before it reaches the file.
  uint64_t written = 0;
  while (ok) {
    const zip_int64_t n = lib->zip_fread(member, buffer, sizeof buffer);
    if (n < 0) {
      error = lib->zip_file_strerror(member);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (uint64_t(n) > budget - written) {
      error = "unpacks to more than the bytes left for the archive";
      too_large = true;
      ok = false;
    } else if (::write(fd, buffer, size_t(n)) != n) {
      error = "cannot write " + temp;
      ok = false;
    } else {
      written += uint64_t(n);
    }
  }
  lib->zip_fclose(member);
  // Closed before the rename because close can still report a failed write; an earlier error keeps
  // its message.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    error = "cannot write " + temp;
    ok = false;
  }
  // rename replaces a link at the target itself, not the file it points to.
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  budget -= written;
  return true;
}
