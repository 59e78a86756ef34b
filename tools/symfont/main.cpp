// symfont: writes the program's stroke fonts from the Hershey fonts, and the
// small test fonts of the font loader's tests.
//
//   symfont HERSHEY_DIR FONT_DIR TEST_FONT_DIR
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tools/symfont/font_set.h"
#include "tools/symfont/test_font.h"

// The character set decides the table size of the sequential kind: without code 150 the highest
// code is 127, giving n = 127 - 31 = 96 and tables of 384 bytes; with it n is 119 and they take
// 512.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: symfont HERSHEY_DIR FONT_DIR TEST_FONT_DIR\n");
    return 2;
  }
  const std::string hershey = argv[1], fonts = argv[2], tests = argv[3];
  try {
    for (const symfont::NamedFont& f : symfont::build_font_set(hershey)) {
      try {
        symfont::write_font(f.font, symfont::FileKind::kIndexedPairs, fonts + "/" + f.file);
      } catch (const std::exception& e) {
        // Adds the font's file name and passes the error on to the outer handler, which prints it
        // and ends with status 1. Fonts written before the failing one stay on disk.
        throw std::runtime_error(f.file + ": " + e.what());
      }
    }
    using symfont::FileKind;
    symfont::write_font(symfont::test_font(false), FileKind::kSequential, tests + "/TESTXJSQ.SYM");
    symfont::write_font(symfont::test_font(true), FileKind::kSequential, tests + "/TESTXJSQ128.SYM");
    symfont::write_font(symfont::test_font(true), FileKind::kIndexedSwapped, tests + "/TESTVTUF.SYM");
    symfont::write_font(symfont::test_font(true), FileKind::kIndexedPairs, tests + "/TESTVTUC.SYM");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "symfont: %s\n", e.what());
    return 1;
  }
  return 0;
}
