// Program entry: one copy per program folder; a later start hands its
// arguments to the running copy, except a batch job (a start with an output
// switch), which runs as a copy of its own. Without a display the program runs
// off-screen, where no message box can be answered: it then runs as with
// "/ne" (messages go to the trace file), so a command-line save of an
// unreadable drawing ends instead of waiting for a box nobody sees.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/single_instance.h"
#include "platform/heap_pages.h"
#include "platform/version.h"
#include "runtime/time_stamps.h"

int main(int argc, char** argv) {
  time_stamp("started");
  // Large drawings fill hundreds of megabytes of heap: it is reserved at
  // once in large pages (only what is touched is taken).
  reserve_heap_in_large_pages(std::size_t(512) << 20);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s %s\n", kProductName, kVersionMajor, kVersionRevision);
      return 0;
    }
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::vector<char*> args(argv, argv + argc);
  static char no_error_boxes[] = "/ne";
  bool silenced = false;
  for (int i = 1; i < argc; ++i) silenced = silenced || strcasecmp(argv[i], "/ne") == 0;
  if (platform != nullptr && std::strcmp(platform, "offscreen") == 0 && argc > 1 && !silenced)
    args.push_back(no_error_boxes);
  args.push_back(nullptr);
  return vistrane_entry(int(args.size()) - 1, args.data());
}
