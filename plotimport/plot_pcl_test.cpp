// Plots inside PCL and HP-RTL: the code of every escape sequence and whether
// it closes the sequence, the binary blocks skipped by their counts, the PCL
// cursor, the switches between the languages, and files whose vector data
// sits among printer and raster data drawing as their plain HP-GL/2 twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/store_accessors.h"
#include "documents/session_list.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_pcl.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "runtime/testing/temp_dir.h"

namespace {


// Calls the escape parser and its dispatcher directly on bytes served from a real file. The state
// they work on is global and outlives a test, so a test calls feed before its first parse, and the
// tables of cases call it again for each row.
class PclEscapeTest : public ::testing::Test {
 protected:
  // Runs even when a fatal assertion has ended the test body early, so the plot file is closed on
  // that path too.
  void TearDown() override { plot_file_close(); }
  // The bytes as the plot file being read, the interpreter at its start.
  void feed(const std::string& bytes) {
    hpgl_state = HpglState{};
    // The 1 also forgets declared characters. A sequence left open by the previous case would
    // otherwise make the next parse skip its search for an ESC and read a value at once. The entry
    // position is kept even here, so a test that relies on it has to set it first by a switch with
    // code -6.
    reset_pcl_state(1);
    // Kept outside HpglState, so the assignment above does not reach it.
    last_foreign_lang = -1;
    // A fatal assertion in a helper returns from the helper only: the calling test still goes on,
    // with the failure recorded.
    ASSERT_EQ(plot_file_open_path(tmp_.write("input.plt", bytes)), 0);
  }
  TempDir tmp_;
};

TEST_F(PclEscapeTest, EverySequenceHasItsCodeAndClosesAsItsTerminatorSays) {
  struct Case {
    const char* sequence;  // after the ESC
    // 0 stands for a sequence the parser reads to its terminator but has no code for.
    int32_t code;
    // Whether the group character is back to 0 after the parse, so that the next call looks for a
    // new ESC instead of another parameter.
    bool closes;
  } cases[] = {
      {"%0A", -2, true}, {"%-1A", -2, true}, {"%2A", -2, true}, {"%1A", -3, true}, {"%3A", -3, true},
      {"%-1B", -4, true}, {"%-7B", -4, true}, {"%0B", -5, true}, {"%2B", -5, true}, {"%1B", -6, true},
      {"%-12345X", 0, true}, {"%0a", 0, true}, {"E", 1000, true},
      {"&a1C", 1131, true}, {"&a1H", 1003, true}, {"&a1L", 1122, true}, {"&a1M", 1123, true},
      {"&a1N", 1004, true}, {"&a1P", 1119, true}, {"&a1R", 1128, true}, {"&a1V", 1130, true},
      {"&a1Q", 0, true}, {"&a1q", 0, false}, {"&a1c", 1131, false},
      {"&b0W", 1002, true}, {"&b0w", 1002, true},
      {"&d@", 1149, true}, {"&d1D", 1148, true}, {"&d1d", 1148, false}, {"&d1x", 0, true},
      {"&f0S", 1136, true}, {"&f1S", 1137, true}, {"&f1X", 1184, true}, {"&f1Y", 1183, true}, {"&f1q", 0, false},
      {"&k1G", 1135, true}, {"&k1H", 1126, true}, {"&k1S", 1141, true}, {"&k1Q", 0, true},
      {"&l1A", 1116, true}, {"&l1E", 1120, true}, {"&l1F", 1121, true}, {"&l0H", 1114, true},
      {"&l1H", 1115, true}, {"&l1L", 1125, true}, {"&l1O", 1118, true}, {"&l1P", 1117, true},
      {"&l1U", 1111, true}, {"&l1X", 1110, true}, {"&l1Z", 1112, true}, {"&l1o", 1118, false},
      {"&p0X", 1150, true}, {"&p1q", 0, false}, {"&u600D", 1113, true}, {"&u1q", 0, false},
      {"&z1Q", 0, true}, {"&z1q", 0, true},
      {"(3@", 1146, true}, {"(1D", 1138, true}, {"(1E", 1138, true}, {"(1F", 1138, true}, {"(1G", 1138, true},
      {"(1I", 1138, true}, {"(1J", 1138, true}, {"(1L", 1138, true}, {"(1M", 1138, true}, {"(8N", 1138, true},
      {"(1S", 1138, true}, {"(1T", 1138, true}, {"(10U", 1138, true}, {"(0W", 1154, true}, {"(1X", 1156, true},
      {"(1Q", 0, true}, {"(1q", 0, false},
      {"(s1B", 1144, true}, {"(s1H", 1140, true}, {"(s1P", 1139, true}, {"(s1S", 1143, true},
      {"(s1T", 1145, true}, {"(s1V", 1142, true}, {"(s0W", 1159, true}, {"(s1b", 1144, false}, {"(s1Q", 0, true},
      {")3@", 1157, true}, {")1X", 1147, true}, {")s0W", 1158, true}, {")1Q", 0, true}, {")1q", 0, false},
      {"*b1L", 1006, true}, {"*b1M", 1007, true}, {"*b0V", 1008, true}, {"*b0v", 1008, true},
      {"*b0W", 1009, true}, {"*b0w", 1009, true}, {"*b1Y", 1010, true}, {"*b1y", 1010, false},
      {"*b1Q", 0, true}, {"*b1q", 0, true},
      {"*c1A", 1174, true}, {"*c1B", 1176, true}, {"*c1D", 1151, true}, {"*c1E", 1160, true},
      {"*c1F", 1152, true}, {"*c1G", 1011, true}, {"*c1H", 1175, true}, {"*c1P", 1178, true},
      {"*c1Q", 1012, true}, {"*c1R", 1153, true}, {"*c1S", 1155, true}, {"*c1V", 1177, true},
      {"*c0W", 1013, true}, {"*c0w", 1013, true}, {"*c1z", 0, true},
      {"*g0W", 1014, true}, {"*g0w", 1014, true}, {"*g0Q", 1014, true},
      {"*l1O", 1015, true}, {"*l1o", 1015, false}, {"*l1p", 0, true},
      {"*p1P", 1016, true}, {"*p1R", 1017, true}, {"*p1X", 1018, true}, {"*p1Y", 1019, true}, {"*p1q", 0, true},
      {"*rB", 1005, true}, {"*rC", 1005, true}, {"*r1A", 1020, true}, {"*r1F", 1162, true},
      {"*r1S", 1021, true}, {"*r1T", 1022, true}, {"*r1U", 1023, true}, {"*r1q", 0, true},
      {"*s1F", 1188, true}, {"*s1I", 1187, true}, {"*s1T", 1185, true}, {"*s1U", 1186, true}, {"*s1Q", 0, true},
      {"*t1H", 1024, true}, {"*t1J", 1026, true}, {"*t1R", 1027, true}, {"*t1V", 1025, true}, {"*t1Q", 0, true},
      {"*v1A", 1028, true}, {"*v1B", 1029, true}, {"*v1C", 1030, true}, {"*v1I", 1031, true},
      {"*v1N", 1032, true}, {"*v1O", 1033, true}, {"*v1S", 1034, true}, {"*v1T", 1035, true},
      {"*v0W", 1036, true}, {"*v0w", 1036, true}, {"*v1Q", 0, true},
      {"*z1X", 0, true}, {"*z1x", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    // The tilde marks the first byte after the sequence and also keeps the input from ending
    // there, which would turn the code into 0 and close the group.
    feed(kEsc + c.sequence + "~");
    EXPECT_EQ(pcl_parse_escape(), c.code);
    // The case of the terminator mostly decides: "&a1q" has no code but stays open, since q is
    // lower-case. Some branches close whatever the case, such as "&b0w" and the counted blocks
    // "*b0w" and "*c0w". An unlisted parameterised character differs by group: "&z1q" closes,
    // "*z1x" stays open.
    EXPECT_EQ(pcl_state.group == 0, c.closes);
    // read_byte bypasses the parser's one-byte pushback. In "&d1D" the 1 is read to see whether it
    // is "@", pushed back and taken again as the start of the value; a lookahead beyond the
    // terminator would have swallowed the tilde.
    EXPECT_EQ(read_byte(), '~') << "the sequence's bytes and no more are read";
    // Code 0 is also what the parser returns at the end of the input; this tells the two apart.
    EXPECT_EQ(hpgl_state.end_of_input, 0);
  }
}

TEST_F(PclEscapeTest, CombinedSequencesKeepTheirGroupAndParameterisedCharacter) {
  feed(kEsc + "&l1o2A" + kEsc + "&l1O3A~");
  EXPECT_EQ(pcl_parse_escape(), 1118);
  EXPECT_EQ(pcl_state.group, '&');
  // The lower-case o left the group and the "l" in place, so this call reads "2A" as value 2 with
  // terminator A, just as if ESC&l2A had been written.
  EXPECT_EQ(pcl_parse_escape(), 1116);
  EXPECT_EQ(pcl_state.group, 0);
  EXPECT_EQ(pcl_parse_escape(), 1118) << "ESC&l1O closes after one code";
  EXPECT_EQ(pcl_state.group, 0);
  // The "3A" after it is text: the search goes on to the next escape.
  EXPECT_EQ(pcl_parse_escape(), 0);
  EXPECT_NE(hpgl_state.end_of_input, 0);
}

TEST_F(PclEscapeTest, ValuesKeepTheirSignAndAreLimitedToTheParameterRange) {
  struct Case {
    std::string digits;
    // Held apart from the value because pcl_dispatch takes a signed cursor move as relative and an
    // unsigned one as absolute.
    int32_t value, sign;
  } cases[] = {
      {"30", 30, 0}, {"+30", 30, 1}, {"-30", -30, -1}, {"12.75", 12, 0}, {".5", 0, 0}, {"-", 0, -1},
      {"99999999999999999999", 1073741823, 0}, {"-99999999999999999999", -1073741823, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    feed(kEsc + "*p" + c.digits + "X~");
    EXPECT_EQ(pcl_parse_escape(), 1018);
    // Digits after a point are read but dropped, so 12.75 gives 12 and .5 gives 0. The magnitude
    // is cut to the limit after each digit in 64 bits, so the next multiplication by ten cannot
    // overflow.
    EXPECT_EQ(pcl_state.value, c.value);
    // A lone "-" gives value 0 with sign -1: a relative move by nothing, not a move to 0.
    EXPECT_EQ(pcl_state.value_sign, c.sign);
    EXPECT_EQ(read_byte(), '~');
  }
}

TEST_F(PclEscapeTest, BinaryBlocksAreSkippedByTheirCountsAndTheCursorFollowsItsMoves) {
  // Binary bytes holding an escape, a form feed and HP-GL/2 letters.
  const std::string row = kEsc + "\fPD1;" + kEsc + "%1B\xff\x00" + std::string("\x00", 1);
  // The literal's own \x00 ends it as a C string and is not appended, so the NUL comes from the
  // one-byte std::string. The count must stay 12, as the sequences below announce 12 bytes.
  ASSERT_EQ(row.size(), 12u);
  struct Case {
    const char* what;
    std::string bytes;
    // The cursor expected at the end, in dots. The move after a block takes effect only if the
    // skip does not run past its ESC. In the mixed case x goes 100, 130, 120 and y goes 50, 30,
    // 60.
    double x, y;
  } cases[] = {
      {"ESC*b12W and its bytes", kEsc + "*b12W" + row + kEsc + "*p5X", 5, 0},
      {"a combined raster block", kEsc + "*b0m12W" + row + kEsc + "*p6X", 6, 0},
      {"the other counted blocks",
       kEsc + "&b12W" + row + kEsc + "*c12W" + row + kEsc + "*g12W" + row + kEsc + "*v12W" + row + kEsc +
           "&p12X" + row + kEsc + "(12W" + row + kEsc + ")s12W" + row + kEsc + "(s12W" + row + kEsc + "*p7Y",
       0, 7},
      {"a negative count skips nothing", kEsc + "*b-5W" + kEsc + "*p8X", 8, 0},
      {"ESC*b#V is limited to 32767 bytes", kEsc + "*b99999V" + std::string(32767, 'x') + kEsc + "*p9X", 9, 0},
      {"ESC*b#V below 0 skips nothing", kEsc + "*b-9V" + kEsc + "*p10X", 10, 0},
      {"relative and absolute moves",
       kEsc + "*p100x+30X" + kEsc + "*p50Y" + kEsc + "*p-20Y" + kEsc + "*p+30Y" + kEsc + "*p-10X", 120, 60},
      {"ESC*p30X sets the cursor", kEsc + "*p100X" + kEsc + "*p30X", 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feed(c.bytes + "~~~~");
    // ESC%1B inside the row would set this to 1 if it were parsed, which the last check of the
    // loop would show.
    hpgl_state.lang_mode = 2;
    // rtl_step looks up this mnemonic when a sequence yields code 0 before the input ends.
    hpgl_state.mnemonic[0] = 'P';
    hpgl_state.mnemonic[1] = 'A';
    // The limit stops a parser that no longer consumes input from hanging the test; the longest
    // case has nine sequences.
    for (int32_t i = 0; i < 40 && hpgl_state.end_of_input == 0; ++i) rtl_step();
    EXPECT_EQ(pcl_state.cursor_x, c.x);
    EXPECT_EQ(pcl_state.cursor_y, c.y);
    EXPECT_EQ(hpgl_state.lang_mode, 2) << "no escape inside the data was read";
  }
}

TEST_F(PclEscapeTest, DeclaredCharactersAreFoundInTheText) {
  // Only 65, the code of A, fits the table of 512; 600 and -1 must be ignored without a write
  // outside it.
  feed(kEsc + "*c65E" + kEsc + "*c600E" + kEsc + "*c-1Exyz A" + kEsc + "E");
  hpgl_state.lang_mode = 2;
  pcl_dispatch(pcl_parse_escape());
  pcl_dispatch(pcl_parse_escape());
  pcl_dispatch(pcl_parse_escape());
  EXPECT_TRUE(pcl_state.defined_chars['A']);
  EXPECT_EQ(std::count(std::begin(pcl_state.defined_chars), std::end(pcl_state.defined_chars), true), 1);
  // With A declared, the text search passes over "xyz " and stops at the A, which it consumes, so
  // the next call finds ESC E.
  EXPECT_EQ(pcl_parse_escape(), 1999);
  EXPECT_EQ(pcl_parse_escape(), 1000);
  // A new file forgets them; a later sheet keeps them.
  reset_pcl_state(0);
  EXPECT_TRUE(pcl_state.defined_chars['A']);
  reset_pcl_state(1);
  EXPECT_FALSE(pcl_state.defined_chars['A']);
}

TEST_F(PclEscapeTest, TheCursorBecomesThePenAndComesBackWhereItLeftPcl) {
  feed(std::string(400, ' '));
  // A landscape page (31400 x 22450 plotter units), rotation 0, 300 dpi.
  const double g = 31400;
  hpgl_state.lang_mode = 2;
  pcl_state.cursor_x = 300;
  pcl_state.cursor_y = 300;
  pcl_dispatch(-6);
  EXPECT_EQ(hpgl_state.lang_mode, 1);
  // 300 dots at 300 dpi are one inch, 25.4 * 40 = 1016 plotter units. At rotation 0 x stays as it
  // is and y loses the long side: 1016 - 31400 = -30384.
  EXPECT_NEAR(hpgl_state.pen_x, 1016 * hpgl_state.plu_scale, 1e-9);
  EXPECT_NEAR(hpgl_state.pen_y, (1016 - g) * hpgl_state.plu_scale, 1e-9);
  EXPECT_EQ(hpgl_state.cr_x, hpgl_state.pen_x);
  EXPECT_EQ(hpgl_state.cr_y, hpgl_state.pen_y);
  // HP-GL/2 moves the pen; ESC%1A puts the cursor back where ESC%1B left PCL.
  hpgl_state.pen_x = 5;
  // Cleared so that the 300 expected below can come only from the entry position saved by the
  // switch, not from a cursor left untouched.
  pcl_state.cursor_x = pcl_state.cursor_y = 0;
  hpgl_dispatch(-3);
  EXPECT_EQ(hpgl_state.lang_mode, 2);
  EXPECT_NEAR(pcl_state.cursor_x, 300, 1e-9);
  EXPECT_NEAR(pcl_state.cursor_y, 300, 1e-9);
  // ESC%0A while already in HP-RTL changes nothing.
  pcl_state.cursor_x = 17;
  pcl_dispatch(-2);
  pcl_dispatch(-3);
  // enter_rtl returns at once when the mode is already 2. Without that, -3 would reload the saved
  // position and give 300 again.
  EXPECT_EQ(pcl_state.cursor_x, 17);
  EXPECT_EQ(hpgl_state.lang_mode, 2);
  // ESC%0B and ESC%-1B leave the pen where it is.
  hpgl_state.pen_x = 3;
  // Only -6 converts the cursor and moves the pen; the other codes just change the language.
  pcl_dispatch(-5);
  EXPECT_EQ(hpgl_state.lang_mode, 1);
  EXPECT_EQ(hpgl_state.pen_x, 3);
}

TEST_F(PclEscapeTest, TheCursorConversionsAreInversesOnEveryPageAndRotation) {
  struct Case {
    int32_t hardclip_x, hardclip_y, rotation, resolution;
    double plot_x, plot_y;  // plotter units of the cursor (200, 600) dots
  } cases[] = {
      {31400, 22450, 0, 300, 200 / 300.0 * 1016, 600 / 300.0 * 1016 - 31400},
      {31400, 22450, 180, 300, -200 / 300.0 * 1016, 600 / 300.0 * 1016 - 31400},
      {31400, 22450, 90, 600, 600 / 600.0 * 1016 - 31400, 200 / 600.0 * 1016},
      {31400, 22450, 270, 600, 600 / 600.0 * 1016 - 31400, -200 / 600.0 * 1016},
      {22450, 31400, 0, 300, 31400 - 200 / 300.0 * 1016, 600 / 300.0 * 1016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    hpgl_state = HpglState{};
    // The plot length and width choose which hard-clip side is subtracted, so they are set along
    // with it; in the landscape rows that side is 31400.
    hpgl_state.hardclip_x = hpgl_state.plot_length = c.hardclip_x;
    hpgl_state.hardclip_y = hpgl_state.plot_width = c.hardclip_y;
    hpgl_state.rotation = c.rotation;
    hpgl_state.pcl_resolution = c.resolution;
    double plot[2], dots[2];
    // For the first row x is 200 / 300 * 1016, about 677.33, and y is 2032 - 31400 = -29368. In
    // the portrait row x is mirrored instead, 31400 - 677.33, y stays 2032, and the rotation is
    // not consulted.
    pcl_cursor_to_plot(200, 600, plot);
    EXPECT_NEAR(plot[0], c.plot_x * hpgl_state.plu_scale, 1e-9);
    EXPECT_NEAR(plot[1], c.plot_y * hpgl_state.plu_scale, 1e-9);
    plot_to_pcl_cursor(plot[0], plot[1], dots);
    EXPECT_NEAR(dots[0], 200, 1e-9);
    EXPECT_NEAR(dots[1], 600, 1e-9);
  }
}

// ---- Whole files ----

class PclFileTest : public PlotReadTest {
 protected:
  // The entity counts of each kind and the extents of the drawing the file
  // opens to.
  struct Drawing {
    std::array<int32_t, 7> counts{};
    std::array<double, 4> extents{};
    int32_t sheets = 0;
  };
  Drawing drawing_of(const std::string& path) {
    // Starts an empty list, so that hist_count below covers this file alone.
    session_list = SessionList{};
    reset_fake_dialogs();
    Drawing d;
    // Not a fatal assertion, because those can only be used in functions that return void.
    EXPECT_EQ(open_document_file(path), 0) << path;
    for (int32_t k = 0; k < 7; ++k) d.counts[size_t(k)] = XJCONT.count[k];
    for (int32_t i = 0; i < 4; ++i) d.extents[size_t(i)] = XJCONT.extents[i];
    d.sheets = session_list.hist_count;
    EXPECT_TRUE(message_window_texts().empty()) << path;
    return d;
  }
  static std::string fixture(const std::string& name) { return std::string(VT_TESTDATA) + "/plot/" + name; }
};

TEST_F(PclFileTest, VectorDataInsidePclOrRasterDataDrawsAsItsPlainTwin) {
  for (const auto& [wrapped, plain] : {std::pair{"gnuplot_pcl5.prn", "gnuplot_pcl5_hpgl.plt"},
                                       std::pair{"rtl_raster.plt", "rtl_raster_hpgl.plt"},
                                       std::pair{"pstoedit_hpgl2.plt", "pstoedit_hpgl.plt"}}) {
    SCOPED_TRACE(wrapped);
    const Drawing a = drawing_of(fixture(wrapped));
    const Drawing b = drawing_of(fixture(plain));
    // Two empty drawings would also compare equal, so the wrapped file must have drawn something
    // first.
    EXPECT_GT(a.counts[1] + a.counts[2], 0) << "lines and curves were drawn";
    EXPECT_EQ(a.counts, b.counts);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(a.extents[i], b.extents[i], 1e-9) << i;
    EXPECT_EQ(a.sheets, 1);
  }
}

TEST_F(PclFileTest, AFormFeedInHpRtlEndsTheSheetOnlyAfterGeometry) {
  const std::string stroke = "PU0,0;PD400,0;PU;";
  const std::string other = "PU0,0;PD0,400;PU;";
  const std::string tail(300, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    int32_t sheets;
  } cases[] = {
      {"after geometry", "IN;" + stroke + kEsc + "%0A\f" + kEsc + "%0B" + other + tail, 2},
      {"before any geometry", kEsc + "%0A\f" + kEsc + "%0BIN;" + stroke + tail, 1},
      {"in raster data", "IN;" + stroke + kEsc + "%0A" + kEsc + "*b3W\f\f\f" + kEsc + "%0B" + other + tail, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_list = SessionList{};
    reset_fake_dialogs();
    ASSERT_EQ(open("ff.plt", c.bytes), 0);
    // A form feed read as a sequence gives code 75 and goes to cmd_pg. The three in the raster
    // block are skipped as its counted bytes, so both strokes stay on one sheet.
    EXPECT_EQ(session_list.hist_count, c.sheets);
  }
}

}  // namespace
