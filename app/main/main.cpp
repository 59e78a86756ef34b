// Program entry: one copy per program folder; a later start hands its
// arguments to the running copy. Without a display the program runs
// off-screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/single_instance.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s %s\n", kProductName, kVersionMajor, kVersionRevision);
      return 0;
    }
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return vistrane_entry(argc, argv);
}
