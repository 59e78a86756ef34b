/*
 * Checks the three name reducers against folders set by hand, then the font table that IDX_FONT
 * fills with such names. The engine's folders and font table are global, so the fixture puts them
 * in a known state before each test. A test that needs a data folder or a part-filled table
 * changes the globals itself.
 */
#include "database/drawing_file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "database/counters.h"
#include "database/font_table.h"
#include "runtime/engine_paths.h"

namespace {

// Text and length are set together, since the reducers take the folder from both.
void set_folder(FixedText<256>& text, int32_t& len, const std::string& folder) {
  text.assign(folder);
  len = static_cast<int32_t>(folder.size());
}

class DrawingFileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    set_folder(XJPAWD.work_dir, XJPAWD.work_dir_len, "/home/ann/.local/share/Vistrane/work/");
    set_folder(XJPAWD.program_dir, XJPAWD.program_dir_len, "/opt/vistrane/");
    // No data folder by default; the reducer test sets one.
    set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, "");
    XJCONT.font_count = 0;
    XJFONT = XjFontBlock{};
  }
  void TearDown() override {
    XJPAWD = XjPawdBlock{};
    XJCONT.font_count = 0;
  }
};

using Reducer = void (*)(TextRef, TextRef, TextRef);

struct Case {
  const char* what;
  Reducer reduce;
  std::string name;
  std::string key;
  std::string real;
};

TEST_F(DrawingFileNames, ReducersKeepTheKeyUpperCasedAndTheRealNameBesideIt) {
  set_folder(XJPAWD.data_dir, XJPAWD.data_dir_len, "/srv/Drawings/");
  const Case cases[] = {
      {"in the work folder", DATFNX, "/home/ann/.local/share/Vistrane/work/Sub/Plan_a.dta", "SUB/PLAN_A.DTA",
       "Sub/Plan_a.dta"},
      {"the folder matches whatever its case", DATFNX, "/HOME/ANN/.LOCAL/SHARE/VISTRANE/WORK/x.dta", "X.DTA",
       "x.dta"},
      {"elsewhere", DATFNX, "/tmp/Other.dta", "/TMP/OTHER.DTA", "/tmp/Other.dta"},
      {"DATFNX never tries the data folder", DATFNX, "/srv/Drawings/p1.dta", "/SRV/DRAWINGS/P1.DTA",
       "/srv/Drawings/p1.dta"},
      {"STRIP_FN: the work folder first", STRIP_FN, "/home/ann/.local/share/Vistrane/work/a.df3", "A.DF3",
       "a.df3"},
      {"STRIP_FN: then the data folder", STRIP_FN, "/srv/drawings/Pump.df3", "PUMP.DF3", "Pump.df3"},
      {"STRIP_FN: neither", STRIP_FN, "/tmp/b.df3", "/TMP/B.DF3", "/tmp/b.df3"},
      {"font in the program folder", SYMFNX, "/opt/vistrane/Fonts/Simplex.sym", "FONTS/SIMPLEX", "Fonts/Simplex"},
      {"font in the work folder", SYMFNX, "/home/ann/.local/share/Vistrane/work/iso.SYM", "ISO", "iso"},
      {"font in the data folder", SYMFNX, "/srv/Drawings/Txt.sym", "TXT", "Txt"},
      {"one character and .SYM", SYMFNX, "a.sym", "A", "a"},
      {".SYM alone stays", SYMFNX, ".sym", ".SYM", ".sym"},
      {"no .SYM ending", SYMFNX, "romans.shx", "ROMANS.SHX", "romans.shx"},
      {"blank name", SYMFNX, "", "", ""},
  };
  for (const Case& c : cases) {
    // The outputs start as junk, so the blank-name case shows that old text is overwritten.
    FixedText<256> name(c.name), key("junk"), real("junk");
    c.reduce(key, name, real);
    EXPECT_EQ(key.str(), c.key) << c.what;
    EXPECT_EQ(real.str(), c.real) << c.what;
  }
  // The form without a real name must give the same kind of key.
  FixedText<256> name("/tmp/Only.dta"), key;
  DATFNX(key, name);
  EXPECT_EQ(key.str(), "/TMP/ONLY.DTA");
}

TEST_F(DrawingFileNames, AnUnsetFolderNeverMatches) {
  // Only the length is set to 0; the text stays, so the length alone must turn the folder off.
  XJPAWD.work_dir_len = 0;
  FixedText<256> name("/home/ann/.local/share/Vistrane/work/a.dta"), key;
  DATFNX(key, name);
  EXPECT_EQ(key.str(), "/HOME/ANN/.LOCAL/SHARE/VISTRANE/WORK/A.DTA");
  STRIP_FN(key, name);
  EXPECT_EQ(key.str(), "/HOME/ANN/.LOCAL/SHARE/VISTRANE/WORK/A.DTA");
}

TEST_F(DrawingFileNames, TheFontTableHoldsEachFontOnce) {
  const char* fonts[] = {"/opt/vistrane/Simplex.sym", "Iso.sym", "/opt/vistrane/Gothic.SYM"};
  // Font numbers start at 1, so font 3 is at index 2 of the arrays.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(IDX_FONT(FixedText<256>(fonts[i])), i + 1);
  EXPECT_EQ(XJCONT.font_count, 3);
  // GOTHIC equals the key that /opt/vistrane/Gothic.SYM was reduced to, so no fourth entry is
  // made.
  EXPECT_EQ(IDX_FONT(FixedText<256>("GOTHIC")), 3) << "the same font by another spelling";
  EXPECT_EQ(XJCONT.font_count, 3);
  EXPECT_EQ(XJFONT.name[2].str(), "GOTHIC");
  EXPECT_EQ(XJFONT.real_name[2].str(), "Gothic") << "the file opens under its own name";
}

TEST_F(DrawingFileNames, ANewFontEntryStartsWithoutTrueTypeFace) {
  // One font is counted, so the next is number 2 at index 1; leftovers are put there to show that
  // a new entry resets them.
  XJCONT.font_count = 1;
  XJFONT.ttf_face[1].assign("Arial");
  XJFONT.kind[1] = kFontKindTrueType;
  XJFONT.ttf_index[1] = 5;
  XJFONT.used[1] = 1;
  EXPECT_EQ(IDX_FONT(FixedText<256>("ROMANS")), 2);
  EXPECT_EQ(XJFONT.ttf_face[1].str(), "");
  EXPECT_EQ(XJFONT.kind[1], 0);
  EXPECT_EQ(XJFONT.ttf_index[1], kTtfIndexNew);
  EXPECT_EQ(XJFONT.used[1], 0);
}

TEST_F(DrawingFileNames, AFullFontTableGivesFontOne) {
  // Fills the table to the limit with distinct names F1, F2 and so on.
  for (int32_t i = 1; i <= kMaxFonts; ++i) ASSERT_EQ(IDX_FONT(FixedText<256>("F" + std::to_string(i))), i);
  // There is no room left, so font 1 is given and the count stays.
  EXPECT_EQ(IDX_FONT(FixedText<256>("ONE_MORE")), 1);
  EXPECT_EQ(XJCONT.font_count, kMaxFonts);
  EXPECT_EQ(IDX_FONT(FixedText<256>("F77")), 77) << "stored fonts are still found";
  // With the count forced to 130, F5 gives font 1 although it was stored as 5, and the count comes
  // back to the limit.
  XJCONT.font_count = 130;
  EXPECT_EQ(IDX_FONT(FixedText<256>("F5")), 1);
  EXPECT_EQ(XJCONT.font_count, kMaxFonts);
  XJCONT.font_count = -4;  // a damaged count is taken as none
  EXPECT_EQ(IDX_FONT(FixedText<256>("NEW")), 1);
  EXPECT_EQ(XJCONT.font_count, 1);
}

}  // namespace
