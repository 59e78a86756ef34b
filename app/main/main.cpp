// Program entry. The frame window does not exist yet: the program reports its
// version and that the viewer is not complete.
#include <cstdio>
#include <cstring>

#include "platform/version.h"

int main(int argc, char** argv) {
  std::printf("%s %s %s\n", kProductName, kVersionMajor, kVersionRevision);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) return 0;
  }
  std::printf("The viewer is not complete yet: drawings cannot be opened or shown.\n");
  return 0;
}
