/*
 * Runs a table of paths through SPLIT_PATH and compares all four parts. The paths include an
 * extension over five characters, a bare name, and a dot in a folder name that must not start an
 * extension.
 */
#include "runtime/split_path.h"

#include <gtest/gtest.h>

TEST(SplitPath, GivesFolderNameAndExtensionCutAtFive) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/home/user/plans/site.dwg", "/home/user/plans/", "site", ".dwg"},
      {"/data/archive.backup", "/data/", "archive", ".back"},
      {"drawing", "", "drawing", ""},
      {"/a/b.c/noext", "/a/b.c/", "noext", ""},
  };
  for (const Case& c : cases) {
    FixedText<256> path(c.path), folder, name;
    FixedText<5> drive, ext;
    SPLIT_PATH(path, drive, folder, name, ext);
    EXPECT_EQ(drive.str(), "") << c.path;
    EXPECT_EQ(folder.str(), c.folder) << c.path;
    EXPECT_EQ(name.str(), c.name) << c.path;
    EXPECT_EQ(ext.str(), c.ext) << c.path;
  }
}
