#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/testing/temp_dir.h"

// A program that is not there, or a file that is not a program, is refused
// with a reason that names it; a program found on the PATH or by its path
// starts.
TEST(StartProgram, StartsOnlyAProgramThatIsThere) {
  TempDir tmp;
  const std::string script = tmp.file("hello.sh"), plain = tmp.file("notes.txt");
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::ofstream(plain) << "text\n";
  struct Case {
    std::string program;
    bool starts;
  } cases[] = {{"true", true}, {script, true}, {"vistrane-no-such-program", false}, {plain, false}, {tmp.path(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::string error;
    EXPECT_EQ(start_program(c.program, {}, "", error), c.starts);
    if (!c.starts) {
      EXPECT_NE(error.find(c.program), std::string::npos) << error;
    }
  }
}
