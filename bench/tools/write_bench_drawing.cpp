// Writes the generated 100,000-entity drawing of the view and open
// benchmarks to a file, so that the program itself can be timed on it as a
// process (bench/process_times.sh); a second argument asks for another
// number of entities (a multiple of ten, the same mix in a taller grid).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/mixed_drawing.h"

int main(int argc, char** argv) {
  const long entities = argc == 3 ? std::strtol(argv[2], nullptr, 10) : bench_mixed::kEntities;
  if (argc < 2 || argc > 3 || entities < 10 || entities > 100000000) {
    std::fprintf(stderr, "usage: %s FILE.dxf [ENTITIES]\n", argv[0]);
    return 2;
  }
  bench_mixed::write_drawing(argv[1], int32_t(entities));
  std::ifstream check(argv[1]);
  if (!check) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
