/*
 * Checks the numbered text slots in CSTRINGS, the profile and ini routines, the search for data
 * files and the busy cursor. Texts go in through the assign routines or put_cstring and are
 * checked through the raw slot bytes, the length words or the retrieve routines. Calls that leave
 * the slot layer end in fakes, whose globals hand back a chosen result or record what was passed.
 * Slots, folders and fake globals are shared by the tests of one process, so the folder and cursor
 * tests put theirs back.
 */
#include "runtime/string_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_cursor.h"
#include "runtime/fakes/app_fakes_profile.h"
#include "runtime/fakes/display_fakes.h"
#include "runtime/fakes/files_fakes.h"
#include "runtime/fakes/graphics_fakes.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/fakes/text_fakes.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Slot numbers start at 1, the array at 0. The whole slot is returned, NUL and leftover bytes
// included, so a test can look behind the end of the text.
std::string slot_text(int32_t k) { return std::string(CSTRINGS.text[k - 1], kSlotSize); }

TEST(StringSlotsTest, AssignTrimsAndTerminates) {
  struct Case {
    std::string text;
    std::string stored;  // slot contents up to the NUL
    int32_t len;
  } cases[] = {
      {std::string(40, ' '), " ", 1},
      {"file.dta   ", "file.dta", 8},
      {"abc^^  ", "abc", 3},
      {"ab\r   ", "ab", 2},
      {"a\rb", "a\rb", 3},
      {std::string(256, 'x'), std::string(255, 'x'), 255},
      {std::string(300, 'y'), std::string(255, 'y'), 255},
  };
  // Trailing blanks, carets and carriage returns are dropped, but a carriage return inside the
  // text stays. Forty blanks still leave one blank, so the length is 1 and not 0. A slot has 256
  // bytes and the last is kept for the NUL, so 256 or 300 characters are cut to 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    std::string t = c.text;
    int32_t k = 3;
    ASSIGN_C_STRING(k, TextRef(t.data(), static_cast<int32_t>(t.size())));
    EXPECT_EQ(CSTRINGS.len[2], c.len);
    EXPECT_EQ(slot_text(3).substr(0, c.stored.size() + 1), c.stored + '\0');
    EXPECT_EQ(t, c.text);  // the caller's text is not touched
  }
}

TEST(StringSlotsTest, SlotNumbersOutsideTheRangeMeanSlotOne) {
  // There are ten slots, so 11 is the first number above the range. The number is passed by
  // reference and corrected for the caller too, which is why k is set again before the retrieve.
  for (int32_t bad : {0, -4, 11, 1000}) {
    int32_t k = bad;
    FixedText<8> t("bad");
    ASSIGN_C_STRING(k, t);
    EXPECT_EQ(k, 1);
    k = bad;
    FixedText<8> back;
    int32_t n = 8;
    RETRIEVE_C_STRING(k, back, n);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(back.str(), "bad");
  }
}

TEST(StringSlotsTest, RawVariantsKeepBlanksAndBoundTheirCopies) {
  int32_t k = 4, n = 5;
  FixedText<10> t("ab   cd");
  ASSIGN_C_STRING_RAW(k, t, n);
  // The NUL stands at index 5, where the text has its c, yet the d behind it was copied all the
  // same. The explicit length 7 is needed because the literal holds a NUL.
  EXPECT_EQ(slot_text(4).substr(0, 7), std::string("ab   \0d", 7));
  EXPECT_EQ(CSTRINGS.len[3], 5);

  // Digits put in first show which bytes the next call leaves alone: xyz and three blanks fill
  // indexes 0 to 5, the NUL goes to 6, and 789 remains.
  put_cstring(4, "0123456789");
  char arr[3] = {'x', 'y', 'z'};
  n = 6;  // more than the array holds: the rest of 1..n is blanked
  ASSIGN_C_STRING_RAWA(k, TextRef(arr, 3), n);
  // The literal is split because in one piece \07 would be read as an octal escape.
  EXPECT_EQ(slot_text(4).substr(0, 10), std::string("xyz   \0" "789", 10));
  EXPECT_EQ(CSTRINGS.len[3], 6);

  n = 999;  // held to 255 characters
  ASSIGN_C_STRING_RAW(k, t, n);
  EXPECT_EQ(CSTRINGS.len[3], 255);
  EXPECT_EQ(CSTRINGS.text[3][255], '\0');
}

TEST(StringSlotsTest, RetrieveIsBoundedByTheTargetAndTheSlot) {
  int32_t k = 2, n = 3;
  CSTRINGS.len[1] = 0;
  char var[6] = {'q', 'q', 'q', 'q', 'q', 'q'};
  RETRIEVE_C_STRING(k, TextRef(var, 6), n);  // empty slot: only 1..n blanked
  EXPECT_EQ(std::string(var, 6), "   qqq");

  put_cstring(2, "abcdefghij");
  int32_t len = 0;
  // The six characters of the target set the limit here, not n, which is still 3.
  RETRIEVE_C_STRING_LEN(k, TextRef(var, 6), n, len);
  EXPECT_EQ(std::string(var, 6), "abcdef");
  EXPECT_EQ(len, 6);

  CSTRINGS.len[1] = 5000;  // a broken length word never reads past the slot
  FixedText<300> big;
  n = 300;
  RETRIEVE_C_STRING_LEN(k, big, n, len);
  // 5000 is held to the 256 bytes of the slot, though the target has room for 300.
  EXPECT_EQ(len, 256);
  EXPECT_EQ(big.view().substr(0, 10), "abcdefghij");
}

// Characters from index 128 on also appear at the start of the next slot: 200 - 128 = 72 of them,
// the b's, while slot 5 still gives back all 200.
TEST(StringSlotsTest, WindowsLayerTextsSpillIntoTheNextSlot) {
  std::string text(200, 'a');
  for (int i = 128; i < 200; ++i) text[i] = 'b';
  CSTRINGS.len[5] = 77;
  put_cstring(5, text.c_str());
  EXPECT_EQ(CSTRINGS.len[4], 200);
  EXPECT_EQ(get_cstring(5), text);
  EXPECT_EQ(get_cstring(6), std::string(72, 'b'));
  EXPECT_EQ(CSTRINGS.len[5], 77);  // length word of the next slot unchanged

  std::string last(256, 'z');  // slot 10 spills nowhere; no NUL fits
  // A marker in slot 1 shows that the excess of the last slot does not wrap round to the first.
  std::memcpy(CSTRINGS.text[0], "keep", 5);
  put_cstring(10, (last + "overflow").c_str());
  EXPECT_EQ(CSTRINGS.len[9], 256);
  EXPECT_EQ(get_cstring(10), last);
  EXPECT_STREQ(CSTRINGS.text[0], "keep");

  put_cstring(7, "short");
  EXPECT_EQ(slot_text(7).substr(0, 8), std::string("short\0  ", 8));
}

// GoogleTest builds a new fixture object for each test, so each has a temporary folder of its own.
class ProfileStringTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file() { return dir.file("p.ini"); }
};

TEST_F(ProfileStringTest, GetPassesTrimmedTextsAndCopiesTheResultBack) {
  dir.write("p.ini", "[Sec]\nkey=value\n");
  FixedText<256> f(file());
  FixedText<80> section("Sec"), key("key"), def("none");
  FixedText<40> result("old");
  int32_t size = 256, length = -1;
  GET_PROFILE_STRING(section, key, def, result, size, f, length);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(result.str(), "value");
  EXPECT_EQ(g_last_get_profile.section, "Sec");
  EXPECT_EQ(g_last_get_profile.file, file());

  FixedText<80> blank_key;
  FixedText<2> empty_def;
  GET_PROFILE_STRING_VT(section, blank_key, empty_def, result, size, f, length);
  EXPECT_EQ(g_last_get_profile.key, " ");  // an all-blank key goes as one blank
  EXPECT_EQ(length, 1);                    // default " " came back
  // The one blank returned looks like the padding of the field, so str() is empty although length
  // is 1.
  EXPECT_EQ(result.str(), "");

  FixedText<80> missing("nokey");
  GET_PROFILE_STRING(section, missing, empty_def, result, size, f, length);
  // The default is the single blank of an all-blank field.
  EXPECT_EQ(length, 1);

  size = 100000;  // never more than the 257-character work field
  GET_PROFILE_STRING(section, key, def, result, size, f, length);
  EXPECT_EQ(g_last_get_profile.size, 257);
}

TEST_F(ProfileStringTest, WritePassesAnAllBlankKeyAsEmpty) {
  dir.write("p.ini", "[Sec]\nkey=value\n[Other]\nx=1\n");
  FixedText<256> f(file());
  FixedText<64> section("Sec"), key("key"), value("new value   ");
  WRITE_PROFILE_STRING(section, key, value, f);
  EXPECT_EQ(dir.read("p.ini"), "[Sec]\nkey=new value\n[Other]\nx=1\n");
  // A read sends an all-blank key as one blank, but a write goes through fill_name, which clears
  // the field instead.
  FixedText<64> blank;
  WRITE_PROFILE_STRING(section, blank, value, f);
  EXPECT_EQ(g_last_write_profile.key, "");
  EXPECT_EQ(g_last_write_profile.value, "new value");
}

TEST(EngineIniIntTest, RoundTripThroughTheSlots) {
  TempDir dir;
  dir.write("main.ini", "[Miscellaneous]\nFTRACE=5\n");
  set_main_ini_path(dir.file("main.ini"));
  FixedText<20> section("Miscellaneous"), key("ftrace"), other("TTF");
  // The default 0 differs from both 5 and 3, so these values must come from the file.
  int32_t value = -1, def = 0, flag = 0;
  XJ_GET_INI_INT(section, key, value, def, flag);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(get_cstring(5), "Miscellaneous");
  EXPECT_EQ(get_cstring(6), "ftrace");
  int32_t three = 3;
  XJ_WRITE_INI_INT(section, other, three, flag);
  XJ_GET_INI_INT(section, other, value, def, flag);
  EXPECT_EQ(value, 3);
}

}  // namespace

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  // The folders end in a slash because put_folder_before joins folder and name without adding one.
  void SetUp() override {
    set(XJPAWD.work_dir, XJPAWD.work_dir_len, "/w/");
    set(XJPAWD.data_dir, XJPAWD.data_dir_len, "/data/");
    set(XJPAWD.program_dir, XJPAWD.program_dir_len, "/prog/");
  }
  void TearDown() override {
    XJPAWD.work_dir_len = XJPAWD.data_dir_len = XJPAWD.program_dir_len = 0;
    g_ufexsa_result = 1;
  }
  // The folder text and its length word are separate and must be set together.
  static void set(FixedText<256>& t, int32_t& len, const std::string& s) {
    t.assign(s);
    len = static_cast<int32_t>(s.size());
  }
  // status is read as well as written: an entry value of 1 is passed on to UFEXSA, any other
  // becomes 0.
  std::string find(const std::string& name, int32_t found_as, int32_t& status) {
    g_ufexsa_result = found_as;
    FixedText<256> n(name);
    MAKE_VOR_PATH_ALT(n, status);
    return n.str();
  }
};

TEST_F(DataFileTest, NamesAreCompletedByWhereTheFileWasFound) {
  struct Case {
    int32_t entry, found;
    std::string name;
    int32_t asked, status;  // status UFEXSA was called with, and the result
  } cases[] = {
      {7, 0, "/w/a.ini", 0, 0},
      {1, -3, "/data/a.ini", 1, -3},
      {0, -1, "/prog/a.ini", 0, -1},
      {1, 1, "a.ini", 1, 1},
      {0, 5, "a.ini", 0, 5},
  };
  // Result 0 takes the work folder through ADDWFD0, -3 the data folder and -1 the program folder;
  // 1 and 5 leave name and status as they are.
  for (const Case& c : cases) {
    int32_t status = c.entry;
    EXPECT_EQ(find("a.ini", c.found, status), c.name);
    EXPECT_EQ(g_ufexsa_entry, c.asked);
    EXPECT_EQ(status, c.status);
  }
}

// The name field holds 256 characters: /prog/ needs 6 + 254 = 260 and /w/ needs 3 + 254 = 257.
// Both calls must give the name back unchanged, the second from the copy kept before ADDWFD0.
TEST_F(DataFileTest, AFolderAndNameTooLongTogetherAreNotFound) {
  std::string name(254, 'n');
  int32_t status = 0;
  EXPECT_EQ(find(name, -1, status), name);
  EXPECT_EQ(status, 1);
  status = 0;
  EXPECT_EQ(find(name, 0, status), name);
  EXPECT_EQ(status, 1);
}

TEST_F(DataFileTest, TtfPathIsHandedOverInSlotOne) {
  g_ufexsa_result = -1;
  TTF_PATHNAME();
  EXPECT_EQ(g_ttf_ini_path_given, "/prog/TTF.INI");
  g_ufexsa_result = 1;
  TTF_PATHNAME();
  EXPECT_EQ(g_ttf_ini_path_given, " ");  // the single blank of an all-blank text
  EXPECT_EQ(g_ufexsa_entry, 0);
}

TEST(HourglassTest, BusyCursorIsLeftAloneWhilePrintingOrReadingBlocks) {
  struct Case {
    int32_t printing, refsym, reading, flag;
    bool called;
  } cases[] = {
      {0, 0, 0, 1, true}, {0, 0, 0, 0, true},  {1, 0, 0, 1, false}, {0, 2, 0, 1, false},
      {0, 0, 1, 0, false}, {0, 0, 1, 1, true},
  };
  // Any nonzero refsym value blocks the call, hence the 2. Reading blocks only flag 0, so flag 1
  // still gets through.
  for (const Case& c : cases) {
    g_hourglass_calls.clear();
    g_print_running = c.printing;
    g_in_refsym = c.refsym;
    g_reading_dxf = c.reading;
    int32_t flag = c.flag;
    HOURGLASS(flag);
    EXPECT_EQ(g_hourglass_calls.size(), c.called ? 1u : 0u);
  }
  // There is no fixture to reset these globals, and a value left set would silence HOURGLASS in
  // later tests.
  g_print_running = g_in_refsym = g_reading_dxf = 0;
}

}  // namespace
