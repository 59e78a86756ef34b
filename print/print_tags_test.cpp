// The print tags' keys, their file, their evaluation and where each lands
// on the page. The tags as printed are read back from PDF files in the
// program's print tests.
#include "print/print_tags.h"

#include <gtest/gtest.h>

#include <string>

#include "dwgread/field_expressions.h"
#include "print/printcmd_ini.h"
#include "runtime/folders.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/temp_dir.h"

namespace {

class PrintTagKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    set_main_ini_path(main_ini());
    set_printcmd_ini_path(command_ini());
  }
  void TearDown() override {
    set_printcmd_ini_path("");
    set_main_ini_path(kept_main_);
    set_diesel_path_vars("");
  }
  std::string main_ini() const { return tmp_.file("vistrane.ini"); }
  std::string command_ini() const { return tmp_.file("printcmd.ini"); }
  static void key(const std::string& file, const char* name, const char* value) {
    write_ini(file, "PrintTags", name, value);
  }

  TempDir tmp_;
  const std::string kept_main_ = main_ini_path();
};

TEST(PrintTagNumbers, TwelveTagsWithTheirKeyCharacters) {
  EXPECT_EQ(print_tag_key(-2), 'T');
  EXPECT_EQ(print_tag_key(-1), 'H');
  for (int32_t n = 0; n <= 9; ++n) EXPECT_EQ(print_tag_key(n), '0' + n);
  EXPECT_EQ(print_tag_key(-3), '\0');
  EXPECT_EQ(print_tag_key(10), '\0');
}

// Only the enable key and the text set: every other key has its default.
TEST_F(PrintTagKeys, AnEnabledTagWithOnlyItsTextTakesTheDefaults) {
  key(main_ini(), "H", "1");
  key(main_ini(), "lineH", "Heading");
  PrintTag tag;
  ASSERT_EQ(read_print_tag(0, -1, tag, 0), 1);
  EXPECT_EQ(tag.text, "Heading");
  EXPECT_EQ(tag.face, "Courier New");
  EXPECT_EQ(tag.size, 14);
  EXPECT_EQ(tag.align, 0);
  EXPECT_EQ(tag.pos, 0);
  EXPECT_EQ(tag.bold + tag.italic + tag.underline, 0);
  EXPECT_EQ(tag.red + tag.green + tag.blue, 0);
}

TEST_F(PrintTagKeys, EveryKeyIsReadUnderTheTagsOwnCharacter) {
  for (const auto& [k, v] : {std::pair{"7", "2"}, {"line7", "Seven"}, {"font7", "DejaVu Serif"}, {"align7", "6"},
                             {"pos7", "1045"}, {"size7", "20"}, {"bold7", "1"}, {"italic7", "1"},
                             {"underline7", "1"}, {"rgb7", "255,128,7"}, {"line8", "not seven"}})
    key(main_ini(), k, v);
  PrintTag tag;
  ASSERT_EQ(read_print_tag(0, 7, tag, 0), 2) << "the enable value is the answer";
  EXPECT_EQ(tag.text, "Seven");
  EXPECT_EQ(tag.face, "DejaVu Serif");
  EXPECT_EQ(tag.align, 6);
  EXPECT_EQ(tag.pos, 1045);
  EXPECT_EQ(tag.size, 20);
  EXPECT_EQ(tag.bold, 1);
  EXPECT_EQ(tag.italic, 1);
  EXPECT_EQ(tag.underline, 1);
  EXPECT_EQ(tag.red, 255);
  EXPECT_EQ(tag.green, 128);
  EXPECT_EQ(tag.blue, 7);
  EXPECT_EQ(read_print_tag(0, 8, tag, 0), 0) << "tag 8 is not enabled";
  EXPECT_EQ(tag.text, "");
}

TEST_F(PrintTagKeys, AColourThatDoesNotReadIsBlack) {
  const char* unreadable[] = {"red", "1,2", "", "12;40;50", ",1,2"};
  key(main_ini(), "0", "1");
  key(main_ini(), "line0", "x");
  for (const char* rgb : unreadable) {
    key(main_ini(), "rgb0", rgb);
    PrintTag tag;
    ASSERT_EQ(read_print_tag(0, 0, tag, 0), 1);
    EXPECT_EQ(tag.red + tag.green + tag.blue, 0) << rgb;
  }
}

// The face is cut to 31 characters; the text is evaluated unless raw, and
// an evaluation that comes to nothing leaves an empty text.
TEST_F(PrintTagKeys, TheTextIsEvaluatedAndTheFaceCut) {
  set_diesel_path_vars("/drawings/plan.dwg");
  key(main_ini(), "T", "1");
  key(main_ini(), "lineT", "File $(getvar,dwgname) sum $(+,1,2)");
  key(main_ini(), "fontT", std::string(40, 'f').c_str());
  PrintTag tag;
  ASSERT_EQ(read_print_tag(0, -2, tag, 0), 1);
  EXPECT_EQ(tag.text, "File plan.dwg sum 3");
  EXPECT_EQ(tag.face, std::string(31, 'f'));
  ASSERT_EQ(read_print_tag(0, -2, tag, 1), 1);
  EXPECT_EQ(tag.text, "File $(getvar,dwgname) sum $(+,1,2)");
  key(main_ini(), "lineT", "$(getvar,dwgprefix)");
  set_diesel_path_vars("");
  ASSERT_EQ(read_print_tag(0, -2, tag, 0), 1);
  EXPECT_EQ(tag.text, "");
}

// A text longer than the evaluation's area comes back cut, within the area.
TEST_F(PrintTagKeys, ALongTextIsCutToTheEvaluationsArea) {
  key(main_ini(), "1", "1");
  key(main_ini(), "line1", std::string(600, 'a').c_str());
  PrintTag tag;
  ASSERT_EQ(read_print_tag(0, 1, tag, 0), 1);
  EXPECT_LT(tag.text.size(), size_t(kFieldArea));
  EXPECT_EQ(tag.text.substr(0, 200), std::string(200, 'a'));
}

// printcmd.ini holds the tags of a print with the command settings only
// while its "PrintTagsThisFile" is set.
TEST_F(PrintTagKeys, TheCommandSettingsTakeTheirOwnTagsWhenTheirFileSaysSo) {
  key(main_ini(), "0", "1");
  key(main_ini(), "line0", "main");
  key(command_ini(), "0", "1");
  key(command_ini(), "line0", "command");
  struct Case {
    int32_t command_settings;
    const char* this_file;
    const char* text;
  } cases[] = {{0, "1", "main"}, {1, nullptr, "main"}, {1, "0", "main"}, {1, "1", "command"}, {1, "2", "command"}};
  for (const Case& c : cases) {
    key(command_ini(), "PrintTagsThisFile", c.this_file);
    PrintTag tag;
    ASSERT_EQ(read_print_tag(c.command_settings, 0, tag, 0), 1);
    EXPECT_EQ(tag.text, c.text) << c.command_settings << " " << (c.this_file ? c.this_file : "(none)");
  }
}

TEST(PrintTagPlace, AnglesAndAlignments) {
  const std::pair<int32_t, int32_t> angles[] = {{0, 0},     {1, 0},    {2, 90},     {3, 90},   {-5, 90},
                                                {999, 90},  {1000, 0}, {1045, 45},  {-1090, 90}, {2270, 270}};
  for (const auto& [pos, angle] : angles) EXPECT_EQ(print_tag_angle(pos), angle) << pos;
  const std::pair<int32_t, int32_t> aligns[] = {{0, 0}, {1, 6}, {2, 2}, {6, 6}, {9, 14}, {256, 256}, {257, 262}};
  for (const auto& [given, drawn] : aligns) EXPECT_EQ(print_tag_alignment(given), drawn) << given;
}

// The reference point on a 1000 × 2000 page for a text 300 wide and 40 high.
TEST(PrintTagPlace, WhereEachPositionPutsTheText) {
  struct Case {
    int32_t number, align, pos, x, y;
  } cases[] = {
      {0, 0, 0, 0, 0},         {-1, 0, 0, 0, 20},         // top left; "H" half a line lower
      {0, 2, 0, 1000, 0},      {0, 256, 0, 1000, 0},     // right, right-to-left counts as right
      {0, 6, 0, 500, 0},       {0, 1, 0, 500, 0},        // centred; 1 counts as centred
      {0, 0, 1, 0, 1960},      {-1, 6, 1, 500, 1960},    // bottom, also for "H"
      {0, 6, 1045, 500, 1000}, {0, 0, -1200, 500, 1000}, // the centre, any alignment
      {3, 0, 2, 0, 2000},      {3, 6, 2, 0, 1000},       // left edge: up from the bottom, or centred
      {3, 2, 2, 0, 0},         {3, 0, 3, 960, 2000},     // right-aligned ends at the top; right edge
      {3, 0, 999, 960, 2000},  {3, 2, -7, 960, 0},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    place_print_tag(c.number, c.align, c.pos, 1000, 2000, 300, 40, x, y);
    EXPECT_EQ(x, c.x) << c.number << " " << c.align << " " << c.pos;
    EXPECT_EQ(y, c.y) << c.number << " " << c.align << " " << c.pos;
  }
}

}  // namespace
