#include "runtime/ini.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/testing/settled_file.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

class IniTest : public ::testing::Test {
 protected:
  void use(const std::string& text, const char* section = "Prefs") {
    dir.write("a.ini", text);
    ini_set_file(dir.file("a.ini").c_str());
    ini_set_section(section);
  }
  std::string get(const char* key, const char* def = "dflt", int size = 256) {
    char buf[300];
    int n = ini_get_string(key, def, buf, size);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
    return buf;
  }
  TempDir dir;
};

TEST_F(IniTest, ReadsStringsLikeThePrivateProfileFunctions) {
  use("; comment\r\n[other]\r\nkey=wrong\r\n[PREFS]\r\n  Key  =  \"quoted value\"  \r\n"
      "single='x'\r\nhalf=\"open\r\nempty=\r\nplain = a b \r\n");
  EXPECT_EQ(get("key"), "quoted value");  // section and key case ignored, CR LF read
  EXPECT_EQ(get("single"), "x");
  EXPECT_EQ(get("half"), "\"open");
  EXPECT_EQ(get("empty"), "");
  EXPECT_EQ(get("plain"), "a b");
  EXPECT_EQ(get("missing"), "dflt");
  EXPECT_EQ(get("plain", "dflt", 2), "a");  // at most size - 1 characters
  ini_set_section("nosuch");
  EXPECT_EQ(get("key"), "dflt");
  ini_set_file(dir.file("nofile.ini").c_str());
  EXPECT_EQ(get("key"), "dflt");
}

TEST_F(IniTest, ReadsIntegersLikeThePlatform) {
  use("[Prefs]\nneg=-12\ntrail=12abc\nletters=abc\nempty=\nbig=99999999999\nplus=+7\n");
  EXPECT_EQ(ini_get_int("neg", 5), -12);
  EXPECT_EQ(ini_get_int("trail", 5), 12);
  EXPECT_EQ(ini_get_int("letters", 5), 0);
  EXPECT_EQ(ini_get_int("empty", 5), 5);
  EXPECT_EQ(ini_get_int("missing", 5), 5);
  EXPECT_EQ(ini_get_int("big", 5), 2147483647);
  EXPECT_EQ(ini_get_int("plus", 5), 7);
}

TEST_F(IniTest, DoublesFallBackToTheDefaultAndAreWrittenWithSixDecimals) {
  use("[Prefs]\nletters=abc\nhalf=2.5\nexp= -1e3x\n");
  EXPECT_EQ(ini_get_double("letters", 7.0), 7.0);
  EXPECT_EQ(ini_get_double("half", 7.0), 2.5);
  EXPECT_EQ(ini_get_double("exp", 7.0), -1000.0);
  EXPECT_EQ(ini_get_double("missing", 7.0), 7.0);
  ini_write_double("w", 2.5);
  EXPECT_EQ(get("w"), "2.500000");
  ini_write_double("huge", 1e300);  // far beyond 31 characters
  EXPECT_EQ(profile_read(dir.file("a.ini"), "prefs", "huge")->size(), 308u);
}

TEST_F(IniTest, WritesCreateReplaceAndDelete) {
  ini_set_file(dir.file("new.ini").c_str());
  ini_set_section("One");
  ini_write_string("a", "1");
  ini_write_int("b", -3);
  ini_set_section("Two");
  ini_write_string_n(0, "zero");
  ini_set_section("ONE");
  ini_write_string("A", "replaced");
  EXPECT_EQ(dir.read("new.ini"), "[One]\nA=replaced\nb=-3\n\n[Two]\n0=zero\n");

  ini_write_string("b", nullptr);  // null value deletes the key
  EXPECT_EQ(dir.read("new.ini"), "[One]\nA=replaced\n\n[Two]\n0=zero\n");
  ini_write_string("", "");  // empty key and value delete the section
  EXPECT_EQ(dir.read("new.ini"), "[Two]\n0=zero\n");
  ini_set_section("Two");
  ini_write_string(nullptr, nullptr);
  EXPECT_EQ(dir.read("new.ini"), "");
}

TEST_F(IniTest, NewKeysGoBehindTheLastEntryOfTheirSectionAndCrLfFilesBecomeLf) {
  use("[Prefs]\r\nx=1\r\n\r\n[Next]\r\ny=2\r\n");
  ini_write_string("z", "3");
  EXPECT_EQ(dir.read("a.ini"), "[Prefs]\nx=1\nz=3\n\n[Next]\ny=2\n");
}

TEST_F(IniTest, FilesAreReadAfreshOnEveryCall) {
  use("[Prefs]\nv=1\n");
  EXPECT_EQ(ini_get_int("v", 0), 1);
  dir.write("a.ini", "[Prefs]\nv=2\n");  // another writer
  EXPECT_EQ(ini_get_int("v", 0), 2);
}

TEST_F(IniTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  use("[Prefs]\nv=1\n");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  bool writable = ::access(dir.path().c_str(), W_OK) == 0;  // root can write anyway
  ScopedTraceCapture trace;
  ini_write_string("v", "2");
  ::chmod(dir.path().c_str(), 0700);
  if (!writable) {
    EXPECT_EQ(dir.read("a.ini"), "[Prefs]\nv=1\n");
    EXPECT_NE(trace.take().find("cannot write"), std::string::npos);
  }
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.exists();
  EXPECT_EQ(files, 1);
}

TEST_F(IniTest, WritesThatWouldInjectLinesAreRefused) {
  use("[Prefs]\nv=1\n");
  ini_write_string("v", "2\n[Evil]\nx=1");
  ini_write_string("k\n[Evil]", "1");
  ini_write_string("[Evil]", "1");
  ini_write_string(";hidden", "1");
  ini_set_section("Bad]\n[Evil");
  ini_write_string("k", "1");
  EXPECT_EQ(dir.read("a.ini"), "[Prefs]\nv=1\n");
}

TEST_F(IniTest, OverLongPathsAndSectionsAreNotCutToOtherNames) {
  use("[Prefs]\nv=1\n");
  std::string long_section(64, 's');
  ScopedTraceCapture trace;
  EXPECT_EQ(ini_set_section(long_section.c_str()), 65);
  EXPECT_EQ(ini_get_int("v", 9), 9);
  ini_write_string("v", "2");
  std::string long_path = dir.path() + "/" + std::string(300, 'p');
  EXPECT_EQ(ini_set_file(long_path.c_str()), static_cast<int>(long_path.size()) + 1);
  ini_set_section("Prefs");
  EXPECT_EQ(get("v"), "dflt");
  EXPECT_EQ(dir.read("a.ini"), "[Prefs]\nv=1\n");
  EXPECT_NE(trace.take().find("too long"), std::string::npos);
}

TEST_F(IniTest, FindValueSearchesAListSection) {
  dir.write("l.ini", "[List]\nnum=2\n0=First\n1=Second\n");
  EXPECT_EQ(ini_find_value(dir.file("l.ini").c_str(), "list", "second"), 1);
  EXPECT_EQ(ini_find_value(dir.file("l.ini").c_str(), "list", "third"), -1);
  EXPECT_EQ(ini_current_section(), "list");
  EXPECT_EQ(ini_current_file(), dir.file("l.ini"));
  dir.write("m.ini", "[List]\nnum=2000000000\n0=a\n1=\n01=b\n7=B\n3=b\n1999999999=z\n");
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", "b"), 3);  // "01" is not entry 1
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", ""), 1);   // empty entry
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", "zz"), -1);
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", "Z"), 1999999999);
  dir.write("m.ini", "[List]\nnum=3\n0=a\n2=c\n");
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", ""), 1);   // missing entry
  EXPECT_EQ(ini_find_value(dir.file("m.ini").c_str(), "list", "C"), 2);
  EXPECT_EQ(ini_get_string_n(0, "", nullptr, 0), 0);
  EXPECT_EQ(ini_get_int_n(5, -1), -1);
}

TEST_F(IniTest, EngineIntegerSettingsTakeSectionAndKeyFromTheSlots) {
  dir.write("main.ini", "[Miscellaneous]\nFTRACE=5\n");
  dir.write("user.ini", "[Prefs]\nAxesPrefs=3\n");
  set_main_ini_path(dir.file("main.ini"));
  set_user_ini_path(dir.file("user.ini"));
  use("[Prefs]\n", "Prefs");
  put_cstring(5, "prefs");
  put_cstring(6, "axesprefs");
  int32_t value = 0, def = 1, user = 1, main = 0;
  ini_get_int_f(value, def, user);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ini_current_file(), dir.file("a.ini"));  // unchanged
  EXPECT_EQ(ini_current_section(), "Prefs");
  ini_get_int_f(value, def, main);
  EXPECT_EQ(value, 1);  // not in the main ini: the default

  put_cstring(5, "Miscellaneous");
  put_cstring(6, "Count");
  int32_t seven = 7;
  ini_write_int_f(seven, main);
  EXPECT_EQ(ini_current_file(), dir.file("main.ini"));
  EXPECT_EQ(ini_current_section(), "Miscellaneous");
  EXPECT_EQ(dir.read("main.ini"), "[Miscellaneous]\nFTRACE=5\nCount=7\n");

  put_cstring(6, std::string(150, 'k').c_str());  // longer than the 119-character field
  ini_get_int_f(value, def, main);
  EXPECT_EQ(value, 1);
}

TEST_F(IniTest, ReplacedFilesKeepTheirPermissions) {
  use("[Prefs]\nv=1\n");
  ::chmod(dir.file("a.ini").c_str(), 0640);
  ini_write_string("v", "2");
  struct stat st;
  ASSERT_EQ(::stat(dir.file("a.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The program folder's settings files are shipped defaults: writes go to the
// file of the same name in the work folder, and reads of either file look
// there first, key by key, then at the shipped file.
TEST_F(IniTest, TheProgramFoldersFilesAreDefaultsBehindTheUsersCopies) {
  const std::string program = dir.file("program/"), user = dir.file("user/");
  dir.write("program/s.ini", "[A]\nadmin=1\nboth=shipped\n[List]\nx=1\ny=2\n");
  dir.write("user/keep", "");
  reset_folder_state();
  set_app_dir(program);
  // Before the work folder is known the shipped file is the only one.
  EXPECT_EQ(profile_write_target(program + "s.ini"), program + "s.ini");
  set_work_dir(user);
  EXPECT_EQ(profile_write_target(program + "s.ini"), user + "s.ini");
  EXPECT_EQ(profile_write_target(program + "sub/s.ini"), program + "sub/s.ini");  // only the folder itself
  EXPECT_EQ(profile_write_target(user + "s.ini"), user + "s.ini");

  ini_set_file((program + "s.ini").c_str());
  ini_set_section("A");
  ini_write_string("both", "mine");
  ini_write_int("new", 7);
  EXPECT_EQ(dir.read("program/s.ini"), "[A]\nadmin=1\nboth=shipped\n[List]\nx=1\ny=2\n");
  EXPECT_EQ(dir.read("user/s.ini"), "[A]\nboth=mine\nnew=7\n");
  for (const std::string& file : {program + "s.ini", user + "s.ini"}) {
    EXPECT_EQ(profile_read(file, "A", "both"), "mine") << file;
    EXPECT_EQ(profile_read(file, "A", "admin"), "1") << file;
    EXPECT_EQ(profile_read_int(file, "A", "new", 0), 7) << file;
    EXPECT_EQ(profile_read(file, "A", "none"), std::nullopt) << file;
  }
  profile_write(program + "s.ini", "List", "y", "20");
  const std::vector<std::pair<std::string, std::string>> list = {{"y", "20"}, {"x", "1"}};
  EXPECT_EQ(profile_read_section(program + "s.ini", "List"), list);

  // One folder for both: the file is written where it is.
  set_work_dir(program);
  EXPECT_EQ(profile_write_target(program + "s.ini"), program + "s.ini");
  reset_folder_state();
}

// Writes made in a batch leave the files as the same writes made one by one
// leave them, and the files stay as they were until the batch closes; every
// read meanwhile gives what it gives after the same writes made one by one.
// Each case starts from the same files in two folders (the shipped file of a
// program folder and the user's copy in a work folder among them) and writes
// the same sequence in each: one by one in the first, in a batch (with a
// batch nested in it) in the second.
TEST(ProfileWriteBatch, WritesInABatchLeaveTheFilesAsWritesOneByOne) {
  struct Write {
    const char* file;  // of the program folder ("program/...") or the work folder
    const char* section;
    const char* key;    // null: the section is deleted
    const char* value;  // null: the key is deleted
  };
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // name, text
    std::vector<Write> writes;
  };
  const std::vector<Case> cases = {
      {"placement keys, new and replaced",
       {{"user/u.ini", "[display options]\nleft=1\n[Other]\nx=1\n"}},
       {{"user/u.ini", "display options", "left", "10"},
        {"user/u.ini", "display options", "top", "20"},
        {"user/u.ini", "Display Options", "LEFT", "11"},
        {"user/u.ini", "display options", "normal", "1"}}},
      {"a file made, sections deleted, missing ones too",
       {{"user/v.ini", "[Hist]\n1=a\n2=b\n[Sub]\nCOUNT=2\n[Prefs]\nz=1\n"}},
       {{"user/new.ini", "Prefs", "LastView", "/d/a.dwg"},
        {"user/v.ini", "Prefs", "LastView", "/d/a.dwg"},
        {"user/v.ini", "Hist", nullptr, nullptr},
        {"user/v.ini", "Missing", nullptr, nullptr},
        {"user/v.ini", "Sub", "COUNT", nullptr},
        {"user/v.ini", "Sub", "gone", nullptr},
        {"user/v.ini", "Sub", nullptr, nullptr}}},
      {"the shipped file's writes go to the user's copy; a refused write changes nothing",
       {{"program/s.ini", "[A]\nadmin=1\nboth=shipped\n"}},
       {{"program/s.ini", "A", "both", "mine"},
        {"program/s.ini", "A", "bad", "two\nlines"},
        {"program/s.ini", "A", "new", "7"},
        {"user/s.ini", "A", "admin", "2"}}},
  };
  for (const Case& c : cases) {
    TempDir one, batched;
    for (const TempDir* d : {&one, &batched})
      for (const auto& [name, text] : c.files) d->write(name, text);
    for (const TempDir* d : {&one, &batched}) d->write("user/keep", "");
    const auto in = [](const TempDir& d, const Write& w) { return d.file(w.file); };
    const auto use = [](const TempDir& d) {
      reset_folder_state();
      set_app_dir(d.file("program/"));
      set_work_dir(d.file("user/"));
    };
    const auto files_of = [](const TempDir& d) {
      std::vector<std::pair<std::string, std::string>> files;
      for (const auto& e : std::filesystem::recursive_directory_iterator(d.path()))
        if (e.is_regular_file()) files.emplace_back(e.path().lexically_relative(d.path()).string(), d.read(e.path().lexically_relative(d.path()).string()));
      std::sort(files.begin(), files.end());
      return files;
    };
    // What the reads give after each write, one by one.
    std::vector<std::vector<std::optional<std::string>>> values;
    std::vector<std::vector<std::pair<std::string, std::string>>> sections;
    std::vector<bool> results;
    use(one);
    for (const Write& w : c.writes) {
      results.push_back(profile_write(in(one, w), w.section, w.key, w.value));
      values.emplace_back();
      for (const Write& r : c.writes) values.back().push_back(profile_read(in(one, r), r.section, r.key ? r.key : "x"));
      sections.push_back(profile_read_section(in(one, w), w.section));
    }
    const auto written_one_by_one = files_of(one);

    use(batched);
    const auto before = files_of(batched);
    {
      const ProfileWriteBatch batch;
      for (size_t i = 0; i < c.writes.size(); ++i) {
        const Write& w = c.writes[i];
        {
          const ProfileWriteBatch nested;
          EXPECT_EQ(profile_write(in(batched, w), w.section, w.key, w.value), results[i]) << c.name << " write " << i;
        }
        EXPECT_EQ(files_of(batched), before) << c.name << ": changed by write " << i << " before the batch closed";
        for (size_t k = 0; k < c.writes.size(); ++k) {
          const Write& r = c.writes[k];
          EXPECT_EQ(profile_read(in(batched, r), r.section, r.key ? r.key : "x"), values[i][k])
              << c.name << ": read " << k << " after write " << i;
        }
        EXPECT_EQ(profile_read_section(in(batched, w), w.section), sections[i]) << c.name << " write " << i;
      }
    }
    EXPECT_EQ(files_of(batched), written_one_by_one) << c.name;
    // Past the batch, writes go to the file at once again.
    const Write& last = c.writes.back();
    profile_write(in(batched, last), "After", "k", "v");
    EXPECT_EQ(profile_read(profile_write_target(in(batched, last)), "After", "k"), "v") << c.name;
    EXPECT_NE(files_of(batched), written_one_by_one) << c.name;
    profile_forget_cached_files();
  }
  reset_folder_state();
}

// Reads keep each file's lines and use them again while the file is the one
// they came from. Every case reads a file, changes it (or not) the way a
// user, an editor or a second start of the program does, and reads again:
// the values must be those of the file as it is then, as a read from the disk
// gives them, in whatever case section and key are asked for.
class ProfileCacheTest : public ::testing::Test {
 public:
  void TearDown() override { profile_forget_cached_files(); }

  void settle() { wait_until_settled(path); }

  // The value of the key and the section's entries, asked in three spellings
  // through the kept copy, then read from the disk.
  void expect_reads(const std::optional<std::string>& value, const std::string& step) {
    EXPECT_EQ(profile_read(path, "Prefs", "Key"), value) << step;
    EXPECT_EQ(profile_read(path, "PREFS", "key"), value) << step;
    EXPECT_EQ(profile_read_int(path, "prefs", "KEY", -1), value ? std::stoi(*value) : -1) << step;
    const auto entries = profile_read_section(path, "pReFs");
    profile_forget_cached_files();
    EXPECT_EQ(profile_read(path, "prefs", "KEY"), value) << step << " (from the disk)";
    EXPECT_EQ(profile_read_section(path, "PREFS"), entries) << step << " (from the disk)";
  }

  // Writes text over the file in place, giving it back its access and
  // modification times to the nanosecond.
  void rewrite_keeping_times(const std::string& text) {
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  TempDir dir;
  std::string path = dir.file("c.ini");
};

TEST_F(ProfileCacheTest, ReadsGiveTheFileAsItIsNow) {
  struct Case {
    const char* name;
    const char* before;  // null: no file
    bool settled;        // the first read keeps its copy
    std::function<void(ProfileCacheTest&)> change;
    std::optional<std::string> after;
  };
  const std::vector<Case> cases = {
      {"unchanged", "[Prefs]\nKey=11\n", true, [](ProfileCacheTest&) {}, "11"},
      {"written by this process", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { profile_write(t.path, "pREFS", "KEY", "22"); }, "22"},
      {"key deleted by this process", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { profile_write(t.path, "prefs", "key", nullptr); }, std::nullopt},
      {"rewritten in place, same size and times", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { t.rewrite_keeping_times("[Prefs]\nKey=22\n"); }, "22"},
      {"rewritten in place within the first read's clock tick", "[Prefs]\nKey=11\n", false,
       [](ProfileCacheTest& t) { t.rewrite_keeping_times("[Prefs]\nKey=22\n"); }, "22"},
      {"key moved to another section, same size", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { t.rewrite_keeping_times("[Other]\nKey=11\n"); }, std::nullopt},
      {"grown in place", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { t.dir.write("c.ini", "[prefs]\nkey=333\n"); }, "333"},
      {"replaced through a rename, same size and modification time", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) {
         struct stat st;
         ASSERT_EQ(::stat(t.path.c_str(), &st), 0);
         const std::string temp = t.dir.write("c.ini.new", "[Prefs]\nKey=22\n");
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, temp.c_str(), times, 0), 0);
         ASSERT_EQ(::rename(temp.c_str(), t.path.c_str()), 0);
       },
       "22"},
      {"written by another process", "[Prefs]\nKey=11\nOther=1\n", true,
       [](ProfileCacheTest& t) {
         pid_t child = ::fork();
         if (child == 0) _exit(profile_write(t.path, "Prefs", "Key", "22") ? 0 : 1);
         int status = -1;
         ASSERT_EQ(::waitpid(child, &status, 0), child);
         ASSERT_EQ(status, 0);
       },
       "22"},
      {"deleted", "[Prefs]\nKey=11\n", true,
       [](ProfileCacheTest& t) { ASSERT_EQ(::unlink(t.path.c_str()), 0); }, std::nullopt},
      {"missing, then created", nullptr, true,
       [](ProfileCacheTest& t) { t.dir.write("c.ini", "[PREFS]\nKEY=5\n"); }, "5"},
  };
  for (const Case& c : cases) {
    ::unlink(path.c_str());
    profile_forget_cached_files();
    std::optional<std::string> first;
    if (c.before) {
      dir.write("c.ini", c.before);
      first = "11";
    }
    if (c.settled && c.before) settle();
    EXPECT_EQ(profile_read(path, "Prefs", "key"), first) << c.name << " (first read)";
    EXPECT_EQ(profile_read(path, "prefs", "KEY"), first) << c.name << " (second read)";
    c.change(*this);
    expect_reads(c.after, c.name);
  }
}

}  // namespace
