#pragma once
// What tells one state of a file or folder from another without reading it:
// device, inode, size and the modification and change times to the
// nanosecond, as one stat gives them. A copy of what a file holds (the lines
// of a settings file, the names of a folder) is used again while its stamp
// is unchanged.
//
// The kernel stamps a change from a clock that advances in ticks, so two
// changes within one tick can leave equal stamps: a copy is only kept when
// the file was last changed well before the copy was read (settled), so
// that any later change stamps it with a later change time.
#include <sys/stat.h>

#include <ctime>

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

FileStamp stamp_of(const struct stat& st);
bool same_stamp(const FileStamp& a, const FileStamp& b);

// The clock's time, taken before a file is read for a copy.
timespec read_start_time();
// True when every change to the file after started gives it a later change
// time than st holds: that time lies two clock ticks before started (two
// seconds on a file system that keeps whole seconds only).
bool settled(const struct stat& st, const timespec& started);
