/*
 * Judges from stat results alone whether a kept copy still matches its file. A reader takes
 * read_start_time before reading and asks settled about the stat; later same_stamp compares a
 * fresh stamp with the kept one.
 */
#include "runtime/file_stamp.h"

#include <cstdint>

namespace {

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

int64_t nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

}  // namespace

FileStamp stamp_of(const struct stat& st) {
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
  // The change time also shows an edit whose modification time was set back afterwards.
  return a.device == b.device && a.inode == b.inode && a.size == b.size && same_time(a.modified, b.modified) &&
         same_time(a.changed, b.changed);
}

timespec read_start_time() {
  // Stays zero if the clock call fails; settled then refuses files changed after 1970.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool settled(const struct stat& st, const timespec& started) {
  static const int64_t tick = [] {
    timespec res{};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &res) != 0 || nanoseconds(res) <= 0) return int64_t{10000000};
    return nanoseconds(res);
  }();
  const bool whole_seconds = st.st_ctim.tv_nsec == 0 && st.st_mtim.tv_nsec == 0;
  // With a 4 ms tick the margin is 8 ms: a change 5 ms before the start is not settled, one 20 ms
  // before is.
  const int64_t margin = whole_seconds ? int64_t{2000000000} : 2 * tick;
  return nanoseconds(st.st_ctim) < nanoseconds(started) - margin;
}
