/*
 * Tests the path helpers twice: first as plain functions on strings, then through the string
 * slots. The splitting and editing tests need text only. folder_of, make_full_path, find_beside
 * and the file tests look at the disk, so those parts work on real files in a TempDir.
 */
#include "runtime/path_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/testing/temp_dir.h"

namespace {
// A path and the parts expected from it; name and ext joined are also what get_name_ext must
// return.
struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* ext;
};

TEST(PathNames, SplitsPosixAndDrawingPaths) {
  // Edge cases: a dot in a folder name is not an extension, only the last of several dots splits,
  // and a trailing separator leaves name and extension empty.
  const SplitCase cases[] = {
      {"/home/u/plan.dwg", "/home/u/", "plan", ".dwg"},
      {"plan.dwg", "", "plan", ".dwg"},
      {"/plan", "/", "plan", ""},
      {"/a.b/c", "/a.b/", "c", ""},
      {"/a/b.tar.gz", "/a/", "b.tar", ".gz"},
      {"dir\\sub\\x.DXF", "dir\\sub\\", "x", ".DXF"},
      {"/a/b/", "/a/b/", "", ""},
      {"", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(get_drive_dir(c.path), c.dir);
    EXPECT_EQ(get_file_title(c.path), c.name);
    EXPECT_EQ(get_file_ext(c.path), c.ext);
    EXPECT_EQ(get_name_ext(c.path), std::string(c.name) + c.ext);
  }
}

TEST(PathNames, EditsNamesInPlace) {
  std::string f = "/w";
  add_backslash(f);
  EXPECT_EQ(f, "/w/");
  add_backslash(f);
  EXPECT_EQ(f, "/w/");
  // A closing '\' already counts as a separator, so no '/' is added.
  f = "c:\\w\\";
  add_backslash(f);
  EXPECT_EQ(f, "c:\\w\\");
  f.clear();
  add_backslash(f);
  EXPECT_EQ(f, "");

  std::string n = "plan";
  add_default_ext(n, ".dwg");
  EXPECT_EQ(n, "plan.dwg");
  add_default_ext(n, ".dxf");
  EXPECT_EQ(n, "plan.dwg");

  // "plan.jpeg" has its dot exactly five characters from the end, the farthest place that is
  // searched.
  const struct {
    const char* name;
    const char* ext;
    const char* want;
  } exts[] = {
      {"plan.dwg", "dxf", "plan.dxf"},
      {"plan.jpeg", "pdf", "plan.pdf"},
      {"a.b/plan", "pdf", "a.b/planpdf"},  // no dot among the last five characters
      {".dwg", "pdf", ".dwgpdf"},          // the first character is never the dot
      {"x.", "tif", "x.tif"},
  };
  for (const auto& e : exts) {
    std::string s = e.name;
    replace_ext(s, e.ext);
    EXPECT_EQ(s, e.want) << e.name;
  }

  std::string p = "/a/b/old.dwg";
  replace_file_name(p, "new.dxf");
  EXPECT_EQ(p, "/a/b/new.dxf");
  p = "old.dwg";
  replace_file_name(p, "new.dxf");
  EXPECT_EQ(p, "new.dxf");

  EXPECT_EQ(combine_dir_name("/a/b/x.dwg", "/c/y.pdf"), "/a/b/y.pdf");
  EXPECT_EQ(pass_through(42, 7), 42);
}

TEST(PathNames, AbsolutePathsAndFullPaths) {
  EXPECT_EQ(has_drive("/x"), 1);
  EXPECT_EQ(has_drive("x/y"), 0);
  EXPECT_EQ(is_abs_path(""), 0);
  EXPECT_EQ(is_abs_path("/x"), 1);
  EXPECT_EQ(is_abs_path("x"), 0);
  std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(abs_path("/x/y"), "/x/y");
  EXPECT_EQ(abs_path("y.dwg"), cwd + "/y.dwg");

  TempDir tmp;
  // Creates both the file and its folder "sub", so folder_of can be tried with a file and with a
  // folder.
  std::string file = tmp.write("sub/plan.dwg");
  std::string out = "unchanged";
  // An absolute name is copied as it stands.
  ASSERT_EQ(make_full_path(file, "/srv/share/x.dwg", out), 1);
  EXPECT_EQ(out, "/srv/share/x.dwg");
  // A relative name joins the base's folder and is normalised.
  ASSERT_EQ(make_full_path(file, "../other/./y.dwg", out), 1);
  // "sub" is cancelled by the "..", and "other" need not exist because the path is resolved as
  // text.
  EXPECT_EQ(out, tmp.path() + "/other/y.dwg");
  // A base that is a folder is the folder itself.
  ASSERT_EQ(make_full_path(tmp.file("sub"), "z.dwg", out), 1);
  EXPECT_EQ(out, tmp.path() + "/sub/z.dwg");
  // Backslashes of names read from drawings become separators.
  ASSERT_EQ(make_full_path(file, "xref\\a.dwg", out), 1);
  EXPECT_EQ(out, tmp.path() + "/sub/xref/a.dwg");

  // An over-long result is refused, the output left alone.
  out = "unchanged";
  // The name alone is 4095 bytes, just within the limit; the folder put in front of it makes the
  // result too long.
  EXPECT_EQ(make_full_path(file, std::string(kMaxPathLength, 'n'), out), 0);
  EXPECT_EQ(out, "unchanged");

  EXPECT_EQ(folder_of(tmp.file("sub")), tmp.path() + "/sub/");
  EXPECT_EQ(folder_of(file), tmp.path() + "/sub/");
  // Only "plan.dwg" is taken from the second path; its folder plays no part in the search.
  ASSERT_EQ(find_beside(tmp.file("sub"), "/elsewhere/plan.dwg", out), 1);
  EXPECT_EQ(out, file);
  EXPECT_EQ(find_beside(file, "missing.dwg", out), 0);

  EXPECT_EQ(shell_display_name(file, out), 1);
  EXPECT_EQ(out, file);
  // The result is 0 for the absent file, yet `out` is filled with the path.
  EXPECT_EQ(shell_display_name(tmp.file("none.dwg"), out), 0);
  EXPECT_EQ(out, tmp.file("none.dwg"));
}
}  // namespace

#include "runtime/string_slots.h"

namespace {
TEST(PathSlots, EngineFormsGoThroughTheSlots) {
  put_cstring(1, "/work/drawings/plan.dwg");
  strip_dir_cstr();
  EXPECT_EQ(get_cstring(1), "plan.dwg");
  // The length words count from 0, so len[0] belongs to slot 1.
  EXPECT_EQ(CSTRINGS.len[0], 8);

  // 142 characters, 14 more than the 128 that fit before the text runs on into slot 3.
  std::string folder = "/" + std::string(140, 'd') + "/";
  put_cstring(1, (folder + "plan.v2.dwg").c_str());
  split_path_cstr();
  EXPECT_EQ(get_cstring(1), "");
  EXPECT_EQ(CSTRINGS.len[0], 0);
  // The folder still reads back whole although slot 3 now holds the name, so its text does not
  // depend on the spilled copy.
  EXPECT_EQ(get_cstring(2), folder);
  EXPECT_EQ(CSTRINGS.len[1], 142);
  EXPECT_EQ(get_cstring(3), "plan.v2");  // the folder's spill was overwritten
  EXPECT_EQ(get_cstring(4), ".dwg");

  TempDir tmp;
  std::string f = tmp.write("a.dat", "1234567");
  put_cstring(1, f.c_str());
  EXPECT_EQ(file_exists_cstr(), 1);
  int32_t size = 0;
  EXPECT_EQ(file_size_cstr(size), 7);
  EXPECT_EQ(size, 7);
  // A folder exists on disk but does not count as a file.
  put_cstring(1, tmp.path().c_str());
  EXPECT_EQ(file_exists_cstr(), 0);

}
}  // namespace
