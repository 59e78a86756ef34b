// The pieces of the inquiry reports: numbers under the units preference,
// labels, the orientation angles line and report lines field by field.
#include "inquiry/report_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "documents/preferences.h"
#include "runtime/engine_messages.h"

namespace {

// Compares formatted report text with exact strings. A test sets the units preference through
// units(), calls a formatter or builds a ReportLine, then checks either the returned text with its
// length or the lines that printed() reads back from XJMENU. viewer_prefs and XJMENU are global:
// SetUp saves the preference and empties the line count, and TearDown puts both back, so one
// test's settings and lines don't reach the next.
class ReportFormat : public testing::Test {
 protected:
  void SetUp() override {
    kept_ = viewer_prefs;
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    POPTXS();
  }
  void TearDown() override {
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    viewer_prefs = kept_;
  }
  // Writes the coordinates flag on each call, 0 unless given, so a case can't inherit it from the
  // one before.
  static void units(int32_t type, int32_t precision, int32_t arch_coords = 0) {
    viewer_prefs.units_type = type;
    viewer_prefs.units_precision = precision;
    viewer_prefs.arch_coords = arch_coords;
  }
  // The lines printed so far, each up to its end mark.
  static std::vector<std::string> printed() {
    std::vector<std::string> lines;
    for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
      const std::string_view all = XJMENU.line(k).view();
      // find gives npos for a line without an end mark; the minimum then keeps the whole line.
      lines.emplace_back(all.substr(0, std::min(all.find('\0'), all.size())));
    }
    return lines;
  }
  static std::string formatted(double v, int32_t mode, int32_t strip, int32_t& nlen) {
    FixedText<256> text;
    FORMAT_VAL(v, text, nlen, mode, strip);
    return std::string(text.ref().prefix(nlen));
  }

  ViewerPrefs kept_;
};

TEST_F(ReportFormat, NumbersFollowTheUnitsPreferenceByMode) {
  struct Case {
    const char* what;
    int32_t type, precision, arch_coords;
    double value;
    int32_t mode, strip;
    std::string text;
  };
  // Type 1 is decimal, type 0 architectural. 30.5 inches is 2 feet 6 1/2, and a positive length
  // has a blank where a negative one has its minus sign. Modes 0, 1 and 2 are length, coordinate
  // and area; "3.14" unstripped gets 12 blanks in front to fill 16 columns.
  const Case cases[] = {
      {"decimal, 16 columns", 1, 2, 0, 3.14159, 0, 0, "            3.14"},
      {"decimal, stripped", 1, 2, 0, 3.14159, 0, 1, "3.14"},
      {"architectural length, half reduced from 8/16", 0, 4, 0, 30.5, 0, 0, " 2'-6 1/2\""},
      {"architectural negative, no fraction", 0, 4, 0, -13, 0, 0, "-1'-1\""},
      {"the strip flag leaves feet and inches", 0, 4, 0, 30.5, 0, 1, " 2'-6 1/2\""},
      {"a coordinate without the coordinates flag", 0, 4, 0, 30.5, 1, 0, "         30.5000"},
      {"a coordinate with the coordinates flag", 0, 4, 1, 30.5, 1, 0, " 2'-6 1/2\""},
      {"an area is always decimal", 0, 2, 1, 30.5, 2, 1, "30.50"},
      {"a decimal coordinate", 1, 3, 1, -2.5, 1, 0, "          -2.500"},
  };
  for (const Case& c : cases) {
    units(c.type, c.precision, c.arch_coords);
    // Starts at a value no length can have, so a length left unset can't pass.
    int32_t nlen = -1;
    EXPECT_EQ(formatted(c.value, c.mode, c.strip, nlen), c.text) << c.what;
    EXPECT_EQ(nlen, static_cast<int32_t>(c.text.size())) << c.what;
  }
}

TEST_F(ReportFormat, LabelsKeepTheirLeadingBlanksAndEndAtTheirLastCharacter) {
  FixedText<256> text;
  int32_t id = 2776, n = 256, nlen = 0;  // "   Coordinates:"
  CSTR_NC(id, text, n, nlen);
  EXPECT_EQ(nlen, 15);
  EXPECT_EQ(text.ref().prefix(nlen), "   Coordinates:");
  n = 3;
  CSTR_NC(id, text, n, nlen);
  EXPECT_EQ(nlen, 1) << "the first three characters are blank";
  n = 10;
  CSTR_NC(id, text, n, nlen);
  EXPECT_EQ(nlen, 10) << "searched within the first n only";
  int32_t second = 2789;
  n = 256;
  // The second label follows the first directly: 15 + 20 characters make 35, and column 36 is
  // still blank.
  CSTR2_NC(id, second, text, n, nlen);
  EXPECT_EQ(nlen, 35);
  EXPECT_EQ(text.ref().prefix(nlen), "   Coordinates:Orientation Angles =");
  EXPECT_EQ(text.ref().at(36), ' ');
}

TEST_F(ReportFormat, TheOrientationAnglesLineShowsTwoOrThreeAnglesOrNothing) {
  units(1, 2);
  struct Case {
    double a1, a2, a3;
    std::vector<std::string> lines;
  };
  // X, the label, 3X, then each angle right-aligned in 16 columns, three
  // blanks between them.
  const std::string label = " Orientation Angles =   ";
  // The subtraction is unsigned, so v may hold at most 16 characters.
  auto f = [](const std::string& v) { return std::string(16 - v.size(), ' ') + v; };
  // Two limits are at work: angles of 0.00009 print no line at all, but once a line is printed a
  // third angle of 0.000001 is shown and one of 0.0000009 is left out.
  const Case cases[] = {
      {0, 0, 0.00005, {}},
      {0, 0.00009, -0.00009, {}},
      {90, 0, 0, {label + f("90.00") + "   " + f("0.00")}},
      {0, 0, 0.001, {label + f("0.00") + "   " + f("0.00") + "   " + f("0.00")}},
      {30, -45, 0.000001, {label + f("30.00") + "   " + f("-45.00") + "   " + f("0.00")}},
      {30, -45, 0.0000009, {label + f("30.00") + "   " + f("-45.00")}},
  };
  for (const Case& c : cases) {
    // Without this, printed() would also return the lines of the earlier cases.
    XJMENU.line_count = 0;
    double a1 = c.a1, a2 = c.a2, a3 = c.a3;
    PRT_PLANAR_ANGLES(a1, a2, a3);
    EXPECT_EQ(printed(), c.lines) << c.a1 << " " << c.a2 << " " << c.a3;
  }
}

TEST_F(ReportFormat, ReportLinesAreComposedFieldByFieldFromColumnOne) {
  units(1, 2);
  ReportLine().blanks(1).text("Line #").integer(17, 6).print();
  // A number wider than its field becomes stars: -12345 just fills six columns, -123456 needs
  // seven.
  ReportLine().integer(1234567, 6).text("|").integer(-12345, 6).text("|").integer(-123456, 6).print();
  ReportLine().real(3.14159, 8, 2).text("|").real(-0.5, 6, 3).text("|").real(123456.7, 8, 2).print();
  // The zero before the point is dropped when it doesn't fit: 0.010 needs five columns and prints
  // as .010 in four, while 0.25 fits whole. Infinity gives stars.
  ReportLine().real(0.0098, 4, 3).text("|").real(0.25, 4, 2).text("|").real(-0.5, 4, 2).text("|").real(1.0 / 0.0, 3, 1).print();
  ReportLine().label(2776).blanks(2).value(1.5, 1, 0).print();
  ReportLine().text(std::string(300, 'x')).text("lost").print();
  ReportLine line;
  // One column is left after 254 blanks, so only the "a" goes in. This line is measured but not
  // printed, and has no entry in want.
  line.blanks(254).text("ab");
  EXPECT_EQ(line.length(), 255) << "the field is cut at the line's end";
  CPRINT_BLANK_LINE();
  ReportLine().text("kept").print_keeping(3);
  const std::vector<std::string> want = {" Line #    17",
                                         "******|-12345|******",
                                         "    3.14|-0.500|********",
                                         ".010|0.25|-.50|***",
                                         "   Coordinates:              1.50",
                                         std::string(255, 'x'),
                                         "",
                                         "kept   "};
  EXPECT_EQ(printed(), want);
}

}  // namespace
