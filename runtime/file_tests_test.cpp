#include "runtime/file_tests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/folders.h"
#include "runtime/testing/settled_file.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace fs = std::filesystem;

namespace {
TEST(FileTests, ExistenceSizeAndTime) {
  TempDir tmp;
  std::string f = tmp.write("a.txt", "12345");
  EXPECT_EQ(file_exists(f), 1);
  EXPECT_EQ(file_exists(tmp.path()), 0);  // a folder is no file
  EXPECT_EQ(file_exists(tmp.file("none")), 0);
  EXPECT_EQ(file_exists(""), 0);
  EXPECT_EQ(file_size(f), 5);
  EXPECT_EQ(file_size(tmp.file("none")), 0);
  EXPECT_EQ(is_dir(tmp.path()), 1);
  EXPECT_EQ(is_dir(f), 0);
  EXPECT_EQ(is_folder_attr(tmp.file("none")), 0);

  // 2001-09-09 01:46:40 UTC is 1e9 s after 1970: a known Windows file time.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  uint32_t low = 0, high = 0;
  ASSERT_EQ(get_file_time(f, low, high), 0);
  uint64_t ticks = (uint64_t(high) << 32) | low;
  EXPECT_EQ(ticks, (1000000000ULL + 11644473600ULL) * 10000000ULL);
  EXPECT_EQ(get_file_time(tmp.file("none"), low, high), -1);
}

TEST(FileTests, FindsNamesWhateverTheirLetterCase) {
  TempDir tmp;
  std::string f = tmp.write("Plans/Site.DWG", "x");
  std::string deeper = tmp.write("Plans/Deeper/Note.txt", "x");
  struct Case {
    std::string asked;
    std::string found;
  } cases[] = {
      {f, f},                                         // exact
      {tmp.file("PLANS/SITE.DWG"), f},                // every component in another case
      {tmp.file("plans/site.dwg"), f},
      {tmp.file("plans"), tmp.file("Plans")},          // a folder
      {tmp.file("Plans/site.dwg"), f},                // the file's name only
      {tmp.file("PLANS/Site.DWG"), f},                // the folder's only
      {tmp.file("plans/"), tmp.file("Plans/")},        // a folder with its separator
      {tmp.file("plans//site.dwg"), f},               // a doubled separator
      {tmp.file("plans/site.dwg/"), ""},              // a file is no folder
      {tmp.file("plans/none.dwg"), ""},               // missing
      {tmp.file("other/site.dwg"), ""},
      {tmp.file("other/deeper/site.dwg"), ""},
      {tmp.file("PLANS/DEEPER/NOTE.TXT"), deeper},    // two folders deep
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(find_real_case(c.asked), c.found) << c.asked;
}

// A folder's entries change between lookups in another letter case: each
// answer is the folder as it is now, however often it was looked in before.
TEST(FileTests, NamesInAnotherCaseFollowTheFolderAsItChanges) {
  TempDir tmp;
  tmp.write("blocks/_v_w_m1.DF3", "x");
  const std::string asked = tmp.file("blocks/_V_W_M1.DF3");
  EXPECT_EQ(find_real_case(asked), tmp.file("blocks/_v_w_m1.DF3"));
  // Renamed to another case, removed, made again, and a new file beside it.
  fs::rename(tmp.file("blocks/_v_w_m1.DF3"), tmp.file("blocks/_V_w_M1.df3"));
  EXPECT_EQ(find_real_case(asked), tmp.file("blocks/_V_w_M1.df3"));
  fs::remove(tmp.file("blocks/_V_w_M1.df3"));
  EXPECT_EQ(find_real_case(asked), "");
  tmp.write("blocks/_v_w_m1.df3", "x");
  EXPECT_EQ(find_real_case(asked), tmp.file("blocks/_v_w_m1.df3"));
  tmp.write("blocks/_v_w_m2.df3", "x");
  EXPECT_EQ(find_real_case(tmp.file("blocks/_V_W_M2.DF3")), tmp.file("blocks/_v_w_m2.df3"));
  // Another folder looked in between, then the first again.
  tmp.write("other/Note.txt", "x");
  EXPECT_EQ(find_real_case(tmp.file("other/NOTE.TXT")), tmp.file("other/Note.txt"));
  EXPECT_EQ(find_real_case(asked), tmp.file("blocks/_v_w_m1.df3"));
}

// The names of a folder are kept once listed: a name looked for in another
// case and not found there is missing while the folder is unchanged, and the
// folder is listed again as soon as it changes, however long the listing
// has been kept.
TEST(FileTests, AKeptListingIsListedAgainWhenItsFolderChanges) {
  TempDir tmp;
  tmp.write("blocks/Keep.DF3", "x");
  const std::string folder = tmp.file("blocks");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* asked;
    const char* found;  // "" when missing
  };
  const std::vector<Step> steps = {
      {"unchanged", [] {}, "NEW.DF3", ""},
      {"created in another case", [&] { tmp.write("blocks/new.df3", "x"); }, "NEW.DF3", "new.df3"},
      {"renamed within the folder", [&] { fs::rename(tmp.file("blocks/new.df3"), tmp.file("blocks/nEw2.df3")); },
       "NEW2.DF3", "nEw2.df3"},
      {"removed", [&] { fs::remove(tmp.file("blocks/nEw2.df3")); }, "NEW2.DF3", ""},
      {"the folder replaced by another of its name",
       [&] {
         fs::rename(folder, tmp.file("old-blocks"));
         tmp.write("blocks/other.DF3", "x");
       },
       "OTHER.df3", "other.DF3"},
      {"the kept name gone with the old folder", [] {}, "KEEP.DF3", ""},
  };
  for (const Step& s : steps) {
    // A settled listing of the folder, looked in for a name it lacks.
    wait_until_settled(folder);
    EXPECT_EQ(find_real_case(tmp.file("blocks/ABSENT.DF3")), "") << s.what;
    s.change();
    const std::string found = *s.found ? tmp.file(std::string("blocks/") + s.found) : "";
    EXPECT_EQ(find_real_case(tmp.file(std::string("blocks/") + s.asked)), found) << s.what;
  }
}

// The numbered folders found by one listing are those a look at each
// number's name finds: plain decimal names only (no sign, no leading zero,
// none beyond the last number or wrapping past 32 bits), folders and links
// to folders but not files, dangling links or links to files; with the stem
// ending in the folder's separator or in a name prefix; a missing folder
// gives none.
TEST(FileTests, NumberedFoldersAreThoseEachNumbersNameFinds) {
  TempDir tmp;
  for (const char* d : {"0", "1", "7", "300", "301", "07", "00", "-1", "+3", "1e2", "3x", "4294967297", "w5", "w07",
                        "w12", "w300"})
    fs::create_directories(tmp.file(d));
  tmp.write("5");
  tmp.write("w6");
  fs::create_directory_symlink(tmp.file("7"), tmp.file("9"));
  fs::create_symlink(tmp.file("nowhere"), tmp.file("12"));
  fs::create_symlink(tmp.file("5"), tmp.file("13"));
  fs::create_directory_symlink(tmp.file("300"), tmp.file("w8"));
  const auto by_each_name = [](const std::string& stem, int32_t last) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i <= last; ++i)
      if (is_dir(stem + std::to_string(i))) found.push_back(i);
    return found;
  };
  const struct {
    std::string stem;
    int32_t last;
    std::vector<int32_t> expected;
  } cases[] = {
      {tmp.path() + "/", 300, {0, 1, 7, 9, 300}},
      {tmp.path() + "/", 299, {0, 1, 7, 9}},
      {tmp.path() + "/w", 300, {5, 8, 12, 300}},
      {tmp.path() + "/missing/", 300, {}},
      {tmp.path() + "/7", 300, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numbered_folders(c.stem, c.last), c.expected) << c.stem << " up to " << c.last;
    EXPECT_EQ(numbered_folders(c.stem, c.last), by_each_name(c.stem, c.last)) << c.stem << " up to " << c.last;
  }
}

TEST(FileTests, MakesWritableFolders) {
  TempDir tmp;
  std::string d = tmp.file("new");
  EXPECT_EQ(mkdir_writable(d), 0);
  EXPECT_EQ(is_dir(d), 1);
  EXPECT_EQ(::access(d.c_str(), W_OK), 0);
  EXPECT_EQ(mkdir_writable(d), -1);  // exists already
  EXPECT_EQ(make_dir(d), 0);         // existing folder is fine
  EXPECT_EQ(make_dir(tmp.file("new2/")), 0);
  EXPECT_EQ(is_dir(tmp.file("new2")), 1);
  EXPECT_EQ(make_dir(tmp.file("missing/deeper")), -1);
}

// Runs started side by side make their shared folders at the same moment: the
// one whose making comes second finds the folder there and must not fail.
TEST(FileTests, AFolderMadeBySeveralAtOnceIsMadeForEach) {
  TempDir tmp;
  constexpr int kMakers = 4;
  for (int round = 0; round < 300; ++round) {
    const std::string d = tmp.file("at-once-" + std::to_string(round));
    std::atomic<int> started{0};
    std::array<int, kMakers> results{};
    std::vector<std::thread> makers;
    for (int i = 0; i < kMakers; ++i) {
      makers.emplace_back([&, i] {
        started.fetch_add(1);
        while (started.load() < kMakers) std::this_thread::yield();
        results[size_t(i)] = make_dir(d);
      });
    }
    for (std::thread& t : makers) t.join();
    for (int r : results) ASSERT_EQ(r, 0) << d;
    ASSERT_EQ(is_dir(d), 1);
  }
}

class DeleteInWorkFolder : public testing::Test {
 protected:
  void SetUp() override {
    work_ = tmp_.file("work");
    fs::create_directories(work_ + "/~t/sub");
    set_work_dir(work_);
  }
  void TearDown() override { set_work_dir(""); }
  TempDir tmp_;
  std::string work_;
};

TEST_F(DeleteInWorkFolder, DeletesMatchingFilesOnly) {
  tmp_.write("work/~t/a.DTA");
  tmp_.write("work/~t/b.dta");
  tmp_.write("work/~t/c.txt");
  tmp_.write("work/~t/noext");
  EXPECT_EQ(delete_files(work_ + "/~t/", "*.dta"), 2);
  EXPECT_FALSE(fs::exists(work_ + "/~t/a.DTA"));
  EXPECT_TRUE(fs::exists(work_ + "/~t/c.txt"));
  EXPECT_EQ(delete_files(work_ + "/~t", "*.*"), 2);  // "*.*" takes names without a dot too
  EXPECT_TRUE(fs::is_directory(work_ + "/~t/sub"));  // sub-folders stay
}

TEST_F(DeleteInWorkFolder, NeverLeavesTheWorkFolderNorFollowsLinks) {
  std::string outside = tmp_.write("outside/keep.dta");
  ScopedTraceCapture trace;
  EXPECT_EQ(delete_files(tmp_.file("outside"), "*.*"), -1);
  EXPECT_EQ(delete_files(work_ + "/../outside", "*.*"), -1);
  EXPECT_EQ(dir_remove(tmp_.file("outside")), EACCES);
  EXPECT_EQ(dir_remove(work_), EACCES);  // the work folder itself is never removed
  EXPECT_NE(trace.take().find("refused"), std::string::npos);

  // A link inside the work folder that points outside is not followed.
  fs::create_directory_symlink(tmp_.file("outside"), work_ + "/~t/link");
  EXPECT_EQ(delete_files(work_ + "/~t/link", "*.*"), -1);
  EXPECT_EQ(dir_remove(work_ + "/~t/link"), EACCES);
  // A file link in a folder being emptied is removed, its target kept.
  fs::create_symlink(outside, work_ + "/~t/file-link.dta");
  EXPECT_EQ(delete_files(work_ + "/~t", "*.dta"), 1);
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::is_symlink(work_ + "/~t/file-link.dta"));

  set_work_dir("");
  EXPECT_EQ(delete_files(work_ + "/~t", "*.*"), -1);  // no work folder: nothing is deleted

  // A work folder reached through a link of the user's own still works, by
  // either name.
  fs::create_directory_symlink(work_, tmp_.file("work-link"));
  set_work_dir(tmp_.file("work-link"));
  tmp_.write("work/~t/x.tmp");
  EXPECT_EQ(delete_files(tmp_.file("work-link/~t"), "*.tmp"), 1);
  tmp_.write("work/~t/y.tmp");
  EXPECT_EQ(delete_files(work_ + "/~t", "*.tmp"), 1);
  EXPECT_EQ(delete_files(tmp_.file("work-link/~t/link"), "*.*"), -1);
}

TEST_F(DeleteInWorkFolder, RemovesFolders) {
  tmp_.write("work/7/a.dwg");
  EXPECT_EQ(dir_remove(work_ + "/7"), 0);
  EXPECT_FALSE(fs::exists(work_ + "/7"));
  EXPECT_EQ(dir_remove(work_ + "/7"), ENOENT);
  EXPECT_EQ(dir_remove("/a"), 0);  // paths shorter than 3 characters are refused
  // A folder with a sub-folder keeps it and is not removed.
  EXPECT_EQ(dir_remove(work_ + "/~t"), ENOTEMPTY);
  EXPECT_TRUE(fs::exists(work_ + "/~t/sub"));
}
}  // namespace
