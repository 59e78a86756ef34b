// Which folders count as the program's own work folders, never offered as a
// place to start a dialog or to put an output.
#include "documents/start_folders.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/folders.h"
#include "runtime/testing/scoped_home.h"
#include "runtime/testing/temp_dir.h"

namespace {

TEST(StartFolders, TheWorkFolderAndWhatLiesBelowItArePrivateUnlessItHoldsTheHomeFolder) {
  TempDir tmp;
  const ScopedHome home(tmp.file("home"));
  const std::string kept_work = get_workfile_dir();
  const struct {
    const char* work;  // below the test's folder; "" for the test's folder itself
    const char* folder;
    bool is_private;
  } cases[] = {
      {"/data/VT9.0", "/data/VT9.0", true},
      {"/data/VT9.0", "/data/VT9.0/", true},
      {"/data/VT9.0", "/data/VT9.0/~Z", true},
      {"/data/VT9.0", "/data/VT9.0/~t/../edits", true},
      {"/data/VT9.0", "/data/VT9.0-old", false},  // a name that only begins alike
      {"/data/VT9.0", "/data", false},
      {"/data/VT9.0", "/home/plans", false},
      {"/data/VT9.0", "/data/VT9.0/../plans", false},
      {"/home", "/home/plans", false},  // a work folder that is the home folder
      {"", "/home/plans", false},       // or holds it
      {"/home/.local/share/VT9.0", "/home/.local/share/VT9.0/~Z", true},
      {"/home/.local/share/VT9.0", "/home/plans", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(set_work_dir(tmp.path() + c.work));
    EXPECT_EQ(inside_private_work_folder(tmp.path() + c.folder), c.is_private) << c.work << " " << c.folder;
  }
  EXPECT_FALSE(inside_private_work_folder("")) << "no folder";
  EXPECT_FALSE(inside_private_work_folder("plans")) << "a relative name";
  set_work_dir(kept_work);
}

}  // namespace
