/*
 * Appends timed event lines to a file that is chosen at the first call and then stays open.
 * Elapsed times come from the monotonic clock, so setting the system clock does not disturb them.
 */
#include "runtime/time_stamps.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct StampFile {
  bool looked = false;
  std::FILE* file = nullptr;
  double first = 0.0;
};
StampFile stamps;

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

void time_stamp(const char* event) {
  if (!stamps.looked) {
    // Set before the checks, so a missing variable or a failed open is not tried again.
    stamps.looked = true;
    const char* path = std::getenv("VISTRANE_TIMES");
    if (path == nullptr || *path == '\0') return;
    stamps.file = std::fopen(path, "a");
    stamps.first = seconds(CLOCK_MONOTONIC);
  }
  if (stamps.file == nullptr) return;
  std::fprintf(stamps.file, "%.6f %.6f %s\n", seconds(CLOCK_REALTIME), seconds(CLOCK_MONOTONIC) - stamps.first,
               event);
  std::fflush(stamps.file);
}
