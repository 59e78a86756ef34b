/*
 * Drives LOAD_FONTNAME as a read would: a test stages a font slot, name and type, makes the call,
 * and compares the engine font returned with the font list and the slot table. Both tables are
 * globals, so the fixture empties them before and after each test. Slots have to be staged in
 * rising order, since a slot at or below the highest one handled is answered from the table
 * without looking at its name.
 */
#include "import/font_list.h"

#include <gtest/gtest.h>

#include <string>

#include "database/counters.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "runtime/engine_paths.h"
#include "runtime/string_slots.h"
#include "runtime/testing/engine_trace_on.h"
#include "testing/test_paths.h"
#include "text/text_state.h"

namespace {

class FontList : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_paths_ = XJPAWD;
    no_fonts();
  }
  void TearDown() override {
    XJPAWD = saved_paths_;
    no_fonts();
  }
  static void no_fonts() {
    // The font list and the slot table are cleared together: a slot count left over would make
    // slot 1 look handled and return a font number from the earlier test.
    XJCONT.font_count = 0;
    XJFONT = XjFontBlock{};
    clear_import_font_slots();
    clear_staged_text();
    font_slots_handed = 0;
  }
  // The engine font of a text whose style font the reader keeps in slot.
  static int32_t map(int32_t slot, const std::string& name, int32_t load = 0) {
    staged_text.font_slot = slot;
    staged_text.font_name = name;
    staged_text.font_flags = 1;
    int32_t font = 0;
    LOAD_FONTNAME(load, font);
    EXPECT_EQ(import_fonts.current, font);
    return font;
  }
  // The engine's list starts with these fonts, the reader's slots after them.
  static void engine_fonts(int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
      XJFONT.name[i - 1].assign("F" + std::to_string(i));
      XJFONT.real_name[i - 1].assign("F" + std::to_string(i));
    }
    XJCONT.font_count = count;
    int32_t engine = 0;
    // Maps slots 1 to count onto the fonts of the same numbers, so the first slot that can bring a
    // new font is count + 1.
    LOAD_XJSYMLIST(engine);
    EXPECT_EQ(engine, count);
    font_slots_handed = count;
  }
  XjPawdBlock saved_paths_;
};

TEST_F(FontList, FontsDifferingOnlyInFolderOrExtensionAreOneFont) {
  XJPAWD.program_dir.assign("/opt/vistrane/");
  XJPAWD.program_dir_len = 14;
  EXPECT_EQ(map(1, "/opt/vistrane/romans.sym"), 1);
  EXPECT_EQ(map(2, "ROMANS"), 1);
  EXPECT_EQ(map(3, "RomanS.SYM"), 1);
  // Three slots share font 1, so slot 4 gets font 2: slot and font numbers part as soon as a font
  // repeats.
  EXPECT_EQ(map(4, "ISOCP"), 2);
  EXPECT_EQ(XJCONT.font_count, 2);
  EXPECT_EQ(XJFONT.name[0].str(), "ROMANS");
  EXPECT_EQ(XJFONT.real_name[0].str(), "romans") << "the file opens under its own name";
  EXPECT_EQ(XJFONT.used[0], 1);
  EXPECT_EQ(XJFONT.ttf_index[1], kTtfIndexNew);
  // A slot handed over before keeps its font without a name.
  EXPECT_EQ(map(2, "ignored"), 1);
  EXPECT_EQ(map(4, "ignored"), 2);
}

TEST_F(FontList, NewStyleFontsFollowTheEnginesFonts) {
  engine_fonts(3);
  EXPECT_EQ(map(4, "TXT"), 4);
  EXPECT_EQ(map(5, "Arial|b0|i0|"), 5);
  EXPECT_EQ(map(6, "F2"), 2) << "a font the engine has";
  EXPECT_EQ(XJCONT.font_count, 5);
  EXPECT_EQ(map(4, ""), 4);
  EXPECT_EQ(map(5, ""), 5);
  // The reader's first slots are the engine's fonts: a text in one of them
  // (a mark-up import's or an edit file's text in a font the drawing has)
  // keeps that font; it was not mapped and so took font 1.
  EXPECT_EQ(map(3, ""), 3);
  EXPECT_EQ(map(1, ""), 1);
}

TEST_F(FontList, TheFontTypeOfTheReaderIsKept) {
  staged_text.font_slot = 1;
  staged_text.font_name = "Arial|b0|i0|";
  // Staged by hand because map() fixes the type at 1; the type is written only when a new entry is
  // added.
  staged_text.font_flags = kFontKindTrueType;
  int32_t load = 0, font = 0;
  LOAD_FONTNAME(load, font);
  EXPECT_EQ(XJFONT.kind[font - 1], kFontKindTrueType);
  int32_t n = font;
  GET_XJSYM_NAME(n);
  int32_t one = 1, size = 256, length = 0;
  FixedText<256> name;
  RETRIEVE_C_STRING_LEN(one, name, size, length);
  EXPECT_EQ(name.str(), "Arial|b0|i0|");
}

TEST_F(FontList, LoadZeroMapsWithoutLoadingTheFontFile) {
  XJPAWD.program_dir.assign(std::string(VT_FONT_DIR) + "/");
  XJPAWD.program_dir_len = static_cast<int32_t>(std::string(VT_FONT_DIR).size()) + 1;
  SYMFST();
  EXPECT_EQ(map(1, "SIMPLEX", 0), 1);
  EXPECT_EQ(XJCMS.font_number, 0) << "nothing loaded";
  EXPECT_EQ(map(2, "ROMANS", 1), 2);
  EXPECT_EQ(XJCMS.font_number, 2) << "loaded into its own number";
  EXPECT_EQ(XJCONT.font_count, 2);
  SYMFST();
}

TEST_F(FontList, AFullListGivesFontOneAndSlotsPast120DoToo) {
  // Leaves one free entry: slot 120 takes it, and slot 121 finds the list full and gets font 1
  // without adding a name.
  engine_fonts(119);
  EXPECT_EQ(map(120, "LAST"), 120);
  EXPECT_EQ(map(121, "ONE MORE"), 1);
  EXPECT_EQ(XJCONT.font_count, 120);
  EXPECT_EQ(XJFONT.name[119].str(), "LAST");
  // F7 is in the list as font 7, but slot 122 has no table entry to hold that number, so the
  // answer falls back to 1.
  EXPECT_EQ(map(122, "F7"), 1) << "the table has 120 entries";
  EXPECT_EQ(map(122, ""), 1);
  EXPECT_EQ(map(120, ""), 120);
}

TEST_F(FontList, ASlotThatSkipsNumbersIsTracedAndKeptUnderItsOwnNumber) {
  EngineTraceOn engine_trace;
  EXPECT_EQ(map(1, "TXT"), 1);
  // The count is 1, so slot 2 was expected; the count jumps to 3, and slot 2 then reads as handled
  // with its table entry still 0.
  EXPECT_EQ(map(3, "ROMANS"), 2);
  EXPECT_EQ(map(3, ""), 2) << "read under the slot it was stored under";
  EXPECT_EQ(map(2, ""), 0) << "the skipped slot was never mapped";
  const std::string trace = engine_trace.lines();
  const size_t at = trace.find("E:403");
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(trace.find("E:403", at + 1), std::string::npos) << "traced once";
}

}  // namespace
