// Point files opened as the Open command opens them: coordinate lists in
// their layouts, headers of column names, blanking files, the extents box,
// the view, and files that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/upcalls.h"
#include "database/store_accessors.h"
#include "database/entity_records.h"
#include "documents/open_document.h"
#include "documents/open_file_name.h"
#include "documents/upcalls.h"
#include "dwgread/upcalls.h"
#include "files/drawing_stream.h"
#include "import/header_section.h"
#include "plotimport/point_files.h"
#include "plotimport/testing/plot_read_fixture.h"
#include "text/line_pipeline.h"
#include "runtime/string_slots.h"

namespace {

// Writes small point files into a temporary folder, opens them by the route the Open command
// takes, and checks what the engine's global state holds afterwards: the counters in XJCONT, the
// box in DXFHDR, the import's summary and the messages recorded. The first tests call the field
// and line splitters directly and need no database. The later ones start from the empty database
// of the fixture, and each open replaces the drawing of the open before it. Expected lines are
// looked up by their end points through line_number, which reads the database back. The last test
// works through the Qt file dialog and adds points to a drawing already open.
struct PointFileLine {
  double x1, y1, x2, y2;
};

// Line numbers start at 1, so entry i of the result is line i + 1. line_number relies on this when
// it turns a position into a line number, so no line may be skipped here.
std::vector<PointFileLine> all_lines() {
  std::vector<PointFileLine> lines;
  for (int32_t n = 1; n <= XJCONT.highest[1]; ++n) {
    PointFileLine l{};
    GETLN0(n, l.x1, l.y1, l.x2, l.y2);
    lines.push_back(l);
  }
  return lines;
}

// The number of the line between the two points (either way), 0 when none.
int32_t line_number(const PointFileLine& want) {
  // The coordinates are compared exactly, without a tolerance. Expected values should therefore be
  // ones that a double holds exactly, such as 1.5 or 10. Of several equal lines the lowest number
  // is returned.
  const std::vector<PointFileLine> lines = all_lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const PointFileLine& l = lines[i];
    if ((l.x1 == want.x1 && l.y1 == want.y1 && l.x2 == want.x2 && l.y2 == want.y2) ||
        (l.x1 == want.x2 && l.y1 == want.y2 && l.x2 == want.x1 && l.y2 == want.y1))
      return int32_t(i + 1);
  }
  return 0;
}
bool has_line(const PointFileLine& want) { return line_number(want) > 0; }

// Adds the point count to the line and curve counts of the plot fixture. The count includes the
// end points of lines, so the four corners of an extents box are part of it.
class PointFileTest : public PlotReadTest {
 protected:
  static int32_t points() { return XJCONT.count[0]; }
};

TEST(PointFields, CommasSeparateTrimmedFieldsAndQuotesHoldThem) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2,3", {"1", "2", "3"}},
      {" 1 , 2 ,3 ", {"1", "2", "3"}},
      {"\"a, b\",2", {"a, b", "2"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"a,,b,", {"a", "", "b", ""}},
      {"", {}},
  };
  // Empty fields between and after commas are kept, so "a,,b," gives four fields, but an empty
  // line gives no field at all. Inside quotes a doubled quote stands for one quote.
  for (const Case& c : cases) EXPECT_EQ(split_csv_fields(c.line), c.fields) << c.line;
  // With a limit of 2 the last field takes the rest of the line with its commas unsplit.
  EXPECT_EQ(split_csv_fields("a,b,c,d", 2), (std::vector<std::string>{"a", "b,c,d"}));
  // Numeric is a loose notion here: a sign, points and outer blanks are accepted, even "1.2.3",
  // while an exponent, an inner blank or an empty field is not.
  for (const char* numeric : {"1", " -2.5 ", "+.5", "1.2.3"}) EXPECT_TRUE(is_numeric_field(numeric)) << numeric;
  for (const char* other : {"", " ", "1e5", "x1", "1 2"}) EXPECT_FALSE(is_numeric_field(other)) << other;
  // The point alone rules out "1.0" as an integer, although its value is whole.
  EXPECT_TRUE(is_integer_field("-12"));
  EXPECT_FALSE(is_integer_field("1.0"));
}

TEST(PointFields, SemicolonsBlanksAndTabsSeparateFieldsToo) {
  struct Case {
    std::string line;
    char separator;
    std::vector<std::string> fields;
  } cases[] = {
      {"1 2 3", ' ', {"1", "2", "3"}},
      {"  1\t 2\t\t3  ", ' ', {"1", "2", "3"}},
      {"\"a b\" 2", ' ', {"a b", "2"}},
      {"1;2;3", ';', {"1", "2", "3"}},
      {"1.5 ; 2.5 ;3.5", ';', {"1.5", "2.5", "3.5"}},
      {"a;;b", ';', {"a", "", "b"}},
      {"1, 2, 3", ',', {"1", "2", "3"}},
      {"\"x; y\",1,2", ',', {"x; y", "1", "2"}},
      {"\"x, y\";1;2", ';', {"x, y", "1", "2"}},
  };
  // The separator is found for each line by itself, and separators inside quotes do not count: the
  // semicolon in "x; y" leaves the comma as the choice. A run of blanks and tabs separates once,
  // whereas two semicolons in a row enclose an empty field.
  for (const Case& c : cases) {
    EXPECT_EQ(field_separator(c.line), c.separator) << c.line;
    EXPECT_EQ(split_fields(c.line, c.separator), c.fields) << c.line;
  }
  EXPECT_EQ(split_fields("a b c d", ' ', 2), (std::vector<std::string>{"a", "b c d"}));
  EXPECT_EQ(split_fields("   ", ' '), std::vector<std::string>{});
}

TEST(PointFields, LinesEndAtEitherBreakAndLongLinesAreCut) {
  TempDir tmp;
  // The run of 1100 characters is longer than one read takes: it comes back as 1027 characters and
  // then the remaining 73, as two lines. With "a", the empty line, "b" and "last" that makes six.
  const std::string text = "a\r\nb\n" + std::string(1100, 'x') + "\nlast";
  std::FILE* f = std::fopen(tmp.write("lines.txt", text).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string line;
  int64_t bytes = 0;
  std::vector<std::string> lines;
  while (read_text_line(f, line, bytes) == 0) lines.push_back(line);
  // The call that meets the end of the file returns nonzero but still leaves the text after the
  // last break in line. The loop does not store it, so it is added here.
  lines.push_back(line);
  std::fclose(f);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "") << "CR LF gives an empty line";
  EXPECT_EQ(lines[2], "b");
  EXPECT_EQ(lines[3].size(), 1027u);
  EXPECT_EQ(lines[4], std::string(73, 'x'));
  EXPECT_EQ(lines[5], "last") << "the last line without a break";
  // The count covers the breaks as well as the text: 3 + 2 + 1100 + 1 + 4 = 1110 bytes.
  EXPECT_EQ(bytes, int64_t(text.size()));
}

TEST_F(PointFileTest, PointsOnlyGetAnExtentsBoxAndTheirPointsShown) {
  // Takes away what was traced before, so that the messages searched for below come from this
  // open.
  trace_.take();
  ASSERT_EQ(open("survey.xyz", "1.5,2.5,3.5\n4.5,6.5,1\n"), 0);
  const std::string trace = trace_.take();
  // Each search starts where the previous message was found, so the messages must appear in this
  // order and not merely be present.
  size_t at = 0;
  for (const std::string& message : {"Loading file :- " + tmp_.file("plots/survey.xyz"),
                                     std::string("DXF/DWG translation complete."), std::string("Select an Option")}) {
    at = trace.find(message, at);
    ASSERT_NE(at, std::string::npos) << message << "\n" << trace;
  }
  EXPECT_EQ(point_file_summary().layout, 0);
  EXPECT_EQ(XJVWHD.point_file, 1);
  EXPECT_EQ(points(), 6) << "two points and the box's four";
  EXPECT_EQ(lines(), 4);
  for (const PointFileLine& l : {PointFileLine{1.5, 2.5, 4.5, 2.5}, PointFileLine{4.5, 2.5, 4.5, 6.5}, PointFileLine{4.5, 6.5, 1.5, 6.5},
                        PointFileLine{1.5, 6.5, 1.5, 2.5}})
    EXPECT_TRUE(has_line(l)) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
  FixedText<56> name("CONSTRUCTION");
  const int32_t construction = IDX_LAYER(name);
  ASSERT_GT(construction, 0);
  for (int32_t line = 1; line <= 4; ++line) {
    // NSTLIN has to come first: it makes the line current, and XJLLAY then holds the layer word of
    // that line.
    NSTLIN(line);
    int32_t word = XJLLAY.layer_word;
    EXPECT_EQ(IGETLAY(word), construction) << "box line " << line;
  }
  int32_t layer = construction;
  EXPECT_EQ(IGET_LAYPEN(layer), 7);
  EXPECT_EQ((std::vector<double>(DXFHDR.extmin, DXFHDR.extmin + 2)), (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ((std::vector<double>(DXFHDR.extmax, DXFHDR.extmax + 2)), (std::vector<double>{4.5, 6.5}));
  // The limits are the extents widened by 10 on every side: 1.5 - 10 = -8.5 and 2.5 - 10 = -7.5
  // below, 4.5 + 10 = 14.5 and 6.5 + 10 = 16.5 above.
  EXPECT_EQ((std::vector<double>(DXFHDR.limits, DXFHDR.limits + 4)), (std::vector<double>{-8.5, -7.5, 14.5, 16.5}));
  EXPECT_EQ(XJDMOD.draw_points, 1) << "points only: the points display goes on";
  // All on one vertical line: x widened by 1 on each side.
  XJDMOD.draw_points = 0;
  // Both points have x = 5, which would give a box without width. The extents become 4 to 6, and
  // the box's lower side runs from (4, 1) to (6, 1).
  ASSERT_EQ(open("line.csv", "5.0,1,0\n5.0,3,0\n"), 0);
  EXPECT_EQ(DXFHDR.extmin[0], 4.0);
  EXPECT_EQ(DXFHDR.extmax[0], 6.0);
  EXPECT_TRUE(has_line({4, 1, 6, 1}));
}

TEST_F(PointFileTest, DrawFlagsAndIdentifiersMakeLineStrings) {
  // A draw flag of 0 starts a new string and 1 draws from the point before, so the first case
  // gives two lines, a gap, and one more. With identifiers, points are joined while the identifier
  // stays the same: 7, 7, 8, 8 gives two separate lines. The layouts seen here are 1 and 4 for
  // draw flags with and without z, 2 and 5 for identifiers with and without z.
  struct Case {
    const char* what;
    std::string text;
    int32_t layout;
    std::vector<PointFileLine> lines;
  } cases[] = {
      {"draw flags", "0,10,10,0\n1,20,10,0\n1,20,20,0\n0,5,5,0\n1,6,6,0\n", 1,
       {{10, 10, 20, 10}, {20, 10, 20, 20}, {5, 5, 6, 6}}},
      {"identifiers", "7,1,1,0\n7,2,1,0\nend\n8,5,5,0\n8,6,5,0\n", 2, {{1, 1, 2, 1}, {5, 5, 6, 5}}},
      {"draw flags without z", "0,10,10\n1,20,10\n", 4, {{10, 10, 20, 10}}},
      {"a header _DRAW,X,Y,Z", "_DRAW,X,Y,Z\n0,1,1,0\n1,2,2,0\n", 1, {{1, 1, 2, 2}}},
      {"a header _ID,X,Y", "_ID,X,Y\n3,1,1\n3,4,1\n", 5, {{1, 1, 4, 1}}},
      {"a first line ID,X,Y,Z is a title", "ID,X,Y,Z\n7,1,1,0\n7,2,1,0\n\n8,5,5,0\n8,6,5,0\n", 2,
       {{1, 1, 2, 1}, {5, 5, 6, 5}}},
      {"leading blanks", "  0,10,10,0\n  1,20,10,0\n", 1, {{10, 10, 20, 10}}},
  };
  // Starts with the points display off, so that an open which switched it on would be noticed in
  // the loop.
  XJDMOD.draw_points = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("strings.xyz", c.text), 0);
    EXPECT_EQ(XJDMOD.draw_points, 0) << "line strings: the points display stays as it was";
    EXPECT_EQ(point_file_summary().layout, c.layout);
    // The exact count matters because has_line only proves that a line is present. A wrong line
    // joining the end of one string to the start of the next would show up here.
    EXPECT_EQ(lines(), int32_t(c.lines.size()) + 4) << "with the box's";
    for (const PointFileLine& l : c.lines) EXPECT_TRUE(has_line(l)) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
  }
  // A separator line without numbers adds no point at the origin.
  ASSERT_EQ(open("separated.xyz", "ID,X,Y,Z\n7,1,1,0\n7,2,1,0\nend\n8,5,5,0\n8,6,5,0\n"), 0);
  EXPECT_EQ(point_file_summary().layout, 2);
  EXPECT_EQ(DXFHDR.extmin[0], 1.0) << "the extents hold no origin";
}

TEST_F(PointFileTest, EverySeparatorGivesTheSamePoints) {
  struct Case {
    const char* name;
    std::string text;
    int32_t layout;
  } cases[] = {
      {"commas.xyz", "1.5,2.5,3.5\n4.5,6.5,1\n", 0},
      {"blanks.xyz", "1.5 2.5 3.5\n4.5 6.5 1\n", 0},
      {"tabs.xyz", "1.5\t2.5\t3.5\r\n4.5\t6.5\t1\r\n", 0},
      {"runs.xyz", "  1.5   2.5  3.5\n\t4.5 \t 6.5\t1  \n", 0},
      {"semicolons.csv", "1.5;2.5;3.5\n4.5;6.5;1\n", 0},
      {"spaced.csv", "1.5 , 2.5 , 3.5\n4.5; 6.5; 1\n", 0},
      {"header.csv", "_X _Y\n1.5 2.5\n4.5 6.5\n", 3},
      {"title.xyz", "Easting Northing Height\n1.5 2.5 3.5\n4.5 6.5 1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_fake_dialogs();
    // The recorder keeps its requests over all cases, so the count before the open is the base to
    // compare with.
    const size_t boxes = boxes_.requests().size();
    ASSERT_EQ(open(c.name, c.text), 0);
    EXPECT_EQ(point_file_summary().layout, c.layout);
    EXPECT_EQ(point_file_summary().points, 2);
    // Header and title lines at the top are not counted as failed points, whether they choose a
    // layout, as "_X _Y" does, or only name the columns.
    EXPECT_EQ(point_file_summary().not_points, 0);
    EXPECT_EQ(boxes_.requests().size(), boxes) << "nothing to report";
    EXPECT_EQ((std::vector<double>(DXFHDR.extmin, DXFHDR.extmin + 2)), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ((std::vector<double>(DXFHDR.extmax, DXFHDR.extmax + 2)), (std::vector<double>{4.5, 6.5}));
  }
  // Draw flags, identifiers and blanking files with blanks, tabs and semicolons.
  struct Strings {
    const char* name;
    std::string text;
    std::vector<PointFileLine> lines;
  } strings[] = {
      {"flags.xyz", "0 10 10 0\n1 20 10 0\n1 20 20 0\n0 5 5 0\n1 6 6 0\n", {{10, 10, 20, 10}, {20, 10, 20, 20}, {5, 5, 6, 6}}},
      {"ids.xyz", "7\t1\t1\t0\n7\t2\t1\t0\nend\n8\t5\t5\t0\n8\t6\t5\t0\n", {{1, 1, 2, 1}, {5, 5, 6, 5}}},
      {"ids.csv", "_ID;X;Y\n3;1;1\n3;4;1\n", {{1, 1, 4, 1}}},
      {"area.bln", "3 1\n0 0\n10 0\n10\t10\n", {}},
  };
  for (const Strings& c : strings) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open(c.name, c.text), 0);
    EXPECT_EQ(point_file_summary().not_points, 0);
    EXPECT_EQ(last_open_incomplete(), 0) << "every line read: the open is whole";
    for (const PointFileLine& l : c.lines) EXPECT_TRUE(has_line(l)) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
  }
  // Looks at the drawing left by the last case of the loop, so the blanking file must stay the
  // last entry of the array.
  EXPECT_EQ(curves(), 1) << "the blanking file's polyline";
  EXPECT_EQ(DXFHDR.extmax[1], 10.0);
}

TEST_F(PointFileTest, LinesThatAreNoPointsAreCountedAndToldOnce) {
  // In mixed.xyz the first line passes as a title and is not counted. Three lines give points;
  // "7", "seven eight", "1e999 1 1" and "2 x 3" do not, the third because its value overflows a
  // double. That makes 3 points and 4 lines reported.
  struct Case {
    const char* name;
    std::string text;
    int32_t points, not_points;
    std::string told;  // after the file's path
  } cases[] = {
      {"mixed.xyz", "x y z\n1 2 3\n4 5 6\n7\nseven eight\n1e999 1 1\n2 x 3\n8,9,1\n", 3, 4, " were not points."},
      {"one.xyz", "1;2;3\n4\n5;6;7\n", 2, 1, " was not a point."},
      {"late_word.xyz", "1,2\n3,4\nfoo\n5,6\n", 3, 1, " was not a point."},
      {"flags.xyz", "0,1,1,0\n1,2,2,0\n1,x,3,0\n1,nan,3,0\n", 2, 2, " were not points."},
      {"blocks.bln", "Title\n2,1\n0,0\n5\n1,0\n3,3\nnonsense\n", 2, 2, " were not points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t boxes = boxes_.requests().size();
    ASSERT_EQ(open(c.name, c.text), 0);
    EXPECT_EQ(point_file_summary().points, c.points);
    EXPECT_EQ(point_file_summary().not_points, c.not_points);
    ASSERT_EQ(boxes_.requests().size(), boxes + 1) << "one message for all of them";
    const std::string path = tmp_.file(std::string("plots/") + c.name);
    // The wording follows the count: "1 line of ... was not a point." but "4 lines of ... were not
    // points."
    const std::string count = c.not_points == 1 ? "1 line of " : std::to_string(c.not_points) + " lines of ";
    EXPECT_EQ(boxes_.requests().back().text, count + path + c.told);
    EXPECT_EQ(last_open_incomplete(), 1) << "lines left out: a batch run that drew the rest fails";
  }
  // No point lies at the origin that a line without numbers would have given.
  ASSERT_EQ(open("far.xyz", "Easting Northing\n100.5 100.5\nlost\n101.5 102.5\n"), 0);
  // Only "lost" is counted, since the words of the first line are taken as a title.
  EXPECT_EQ(point_file_summary().not_points, 1);
  EXPECT_EQ(DXFHDR.extmin[0], 100.5);
  EXPECT_EQ(DXFHDR.extmin[1], 100.5);
}

TEST_F(PointFileTest, HeadersChooseTheLayout) {
  ASSERT_EQ(open("xy.csv", "_X,_Y\n1,2\n3,4\n"), 0);
  EXPECT_EQ(point_file_summary().layout, 3);
  EXPECT_EQ(point_file_summary().points, 2);
  EXPECT_EQ(DXFHDR.extmax[1], 4.0);
  // A pen line sets the pen of the lines after it.
  ASSERT_EQ(open("pens.csv", "_DRAW,_X,_Y,_Z,COLOUR\n0,0,0,0\n*3\n1,10,0,0\n"), 0);
  // The data lines have four fields under a header of five, and the layout is still the one with
  // draw flags and z.
  EXPECT_EQ(point_file_summary().layout, 1);
  const int32_t n = line_number({0, 0, 10, 0});
  ASSERT_GT(n, 0);
  // The pen line stands between the two points, so the line that ends at the second point carries
  // pen 3. NSTLIN returns the pen and thickness packed in one word, which PENTH_UPK takes apart.
  int32_t line = n, word = NSTLIN(line), pen = 0, thick = 0;
  PENTH_UPK(word, pen, thick);
  EXPECT_EQ(pen, 3);
}

TEST_F(PointFileTest, TextRecordsBecomeMarkupTexts) {
  ASSERT_EQ(open("labels.csv", "_X,_Y,TEXT,SIZE\n10,20,Hello,4\n12,22,\"A, B\"\n"), 0);
  EXPECT_EQ(point_file_summary().layout, 6);
  ASSERT_EQ(XJCONT.count[4], 2) << "two texts";
  // GSTSTR loads the text of the given number into XJTEXT, so it must be called again before the
  // second text is checked.
  int32_t n = 1;
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion), 10);
  // Offsets count words and a double fills two of them, so y lies two words after x.
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kInsertion + 2), 20);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), 4.0);
  n = 2;
  GSTSTR(n);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), get_markup_text_height()) << "no size: the mark-up text height";
}

TEST_F(PointFileTest, BlanksFilesHoldPolylinesAndPoints) {
  // The first number of a block's header is its point count: 3 gives a polyline, 1 a single point,
  // 0 nothing. 99999999999 does not fit 32 bits and takes no points. If it did, the next line
  // would be a point at x = 2000000000 and the largest x would not stay 10. The block of
  // 2000000000 takes the three lines that are left.
  ASSERT_EQ(open("area.bln", "3,1\n0,0\n10,0\n10,10\n1,0\n5,5\n0,1\n99999999999,1\n2000000000,0\n1,1\n2,2\n3,1\n"), 0);
  EXPECT_EQ(curves(), 2) << "the block of 3 and the endless block cut at the end of the file";
  EXPECT_EQ(point_file_summary().strings, 2);
  EXPECT_EQ(DXFHDR.extmax[0], 10.0);
}

TEST_F(PointFileTest, NothingReadableOrAMissingFileLeavesNoEntry) {
  for (const std::string& text : {std::string("just words\nmore words\n"), std::string("1,1,1e999\n1e999,2,3\nnan,4,5\n"),
                                  std::string()}) {
    SCOPED_TRACE(text);
    // Clears the recorded message windows, so that the texts compared below belong to this round
    // alone.
    reset_fake_dialogs();
    EXPECT_NE(open("empty.xyz", text), 0);
    EXPECT_EQ(session_list.hist_count, 0);
    EXPECT_EQ(message_window_texts(), (std::vector<std::string>{
                                          "Software does not support entities in this drawing.",
                                          "Or drawing is empty."}));
    // Lines that gave no point get no message box of their own when the whole file gives nothing;
    // the window's text is the only message.
    EXPECT_EQ(boxes_.requests().size(), 0u);
  }
  const std::string missing = tmp_.file("plots/gone.xyz");
  // The open helper writes its file first and so cannot test a missing one. RDXYZ is called
  // directly instead, after adding the history entry and setting the open file name it reads. The
  // entry gives the failed open something to remove.
  int32_t member = 1, error = 0;
  FixedText<260> name(missing);
  ADD_TO_SESSION_HIST(name, member, member, error);
  set_open_file_name(missing);
  trace_.take();
  int32_t kind = 1, status = 0;
  RDXYZ(kind, status);
  // Status 1 means the file could not be opened; RDXYZ gives -1 for a file that was read but held
  // nothing.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session_list.hist_count, 0);
  const std::string trace = trace_.take();
  EXPECT_NE(trace.find("Could not open XYZ==" + missing), std::string::npos) << trace;
  EXPECT_NE(trace.find("Error on opening file:"), std::string::npos) << trace;
}

TEST_F(PointFileTest, InitNewMakesTheBlockFileFolder) {
  const std::string work = tmp_.file("work");
  // Counting uses up a directory iterator, so a new one is made for the count after INIT_NEW. The
  // fixture has set the engine's work folder to this one.
  const auto before = std::distance(std::filesystem::directory_iterator(work), {});
  INIT_NEW();
  EXPECT_GT(std::distance(std::filesystem::directory_iterator(work), {}), before);
}

}  // namespace

// Qt last: its keywords clash with names of the engine headers above.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "graphics/upcalls.h"

namespace {

// Chooses a file in the point-import dialog once it is open.
void choose_in_open_dialog(const std::string& path) {
  // The command returns only after its dialog is closed, so the test cannot act on the dialog
  // itself. The timer is started beforehand and fires while the dialog's event loop runs.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, path] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != QStringLiteral("vt_open_dialog")) continue;
      // Stopped before the dialog is accepted, so that a further tick cannot choose a second time.
      poll->stop();
      poll->deleteLater();
      dialog->selectFile(QString::fromStdString(path));
      // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the cast
      // still reaches the file dialog's own version.
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
  });
  poll->start();
}

TEST_F(PointFileTest, TheEditionCommandImportsIntoTheCurrentDrawingAsMarkups) {
  ASSERT_EQ(open("base.plt", "PU0,0;PD400,0;PU;"), 0);
  const int32_t layers = XJLAY0.layer_count, lines_before = lines();
  const std::string survey = tmp_.write("survey.xyz", "1,2,3\n4,5,6\n");
  reset_fake_dialogs();
  edition_fakes = EditionFakes{};
  edition_fakes.edition = kEditionTosvela;
  // Has to come before edition_command, which opens the dialog and waits for it.
  choose_in_open_dialog(survey);
  edition_command(501);
  EXPECT_EQ(session_list.hist_count, 1) << "no new drawing";
  // The plot's one line has two end points and the survey adds two points. No box corners are
  // added, unlike when a point file is opened as a drawing.
  EXPECT_EQ(points(), 2 + 2) << "the line's ends and the two points";
  EXPECT_EQ(lines(), lines_before) << "no extents box";
  EXPECT_EQ(XJLAY0.layer_count, layers + 1) << "only the mark-up layer is added";
  FixedText<56> name("CONSTRUCTION");
  EXPECT_EQ(IDX_LAYER(name), 0);
  EXPECT_EQ(message_window_texts().size(), 0u);
  // The fakes are global, so the edition chosen here would otherwise carry over into later tests.
  edition_fakes = EditionFakes{};
}

}  // namespace
