#pragma once
// Test helper: waits until a file's or folder's last change lies well behind
// the clock, so that a copy read from it now (a settings file's lines, a
// folder's names) is kept for the reads after it.
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

inline void wait_until_settled(const std::string& path) {
  using namespace std::chrono;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  const auto changed = seconds(st.st_ctim.tv_sec) + nanoseconds(st.st_ctim.tv_nsec);
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (seconds(now.tv_sec) + nanoseconds(now.tv_nsec) - changed > milliseconds(60)) return;
    std::this_thread::sleep_for(milliseconds(5));
  }
}
