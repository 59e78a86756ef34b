// Writes the generated 100,000-entity drawing of the view and open
// benchmarks to a file, so that the program itself can be timed on it as a
// process (bench/process_times.sh).
#include <cstdio>
#include <fstream>

#include "bench/mixed_drawing.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.dxf\n", argv[0]);
    return 2;
  }
  bench_mixed::write_drawing(argv[1]);
  std::ifstream check(argv[1]);
  if (!check) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
