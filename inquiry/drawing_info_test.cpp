// Inquire > Drawing Info: the file lines, page line, entity counts, DIMLFAC,
// source format and drawing size of the current document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/raster_symbols.h"
#include "documents/session_list.h"
#include "files/drawing_stream.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/entity_reports.h"
#include "inquiry/testing/report_fixture.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Runs INQLMT on documents made in a temporary folder and compares the lines it prints. The
// fixture points the work folder and ini paths there and resets the global blocks before and after
// each test, since they outlive it. Except where no document is wanted, a test calls open_document
// first, because the report needs a current document, then sets flags, counts or fake extents and
// runs the report.
class DrawingInfo : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // The session list keeps its files in the work folder.
    std::filesystem::create_directories(tmp_.file("work"));
    // Kept before the next line replaces it, so that TearDown can put it back.
    old_work_ = get_workfile_dir();
    set_work_dir(tmp_.file("work"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    session_list = SessionList{};
    // With the block cleared a document counts as DWG/DXF, so a test sets only the fields it
    // needs; a single flag such as point_file moves it to another kind.
    XJVWHD = XjVwhdBlock{};
    raster_symbol_state = RasterSymbolState{};
    import_upcall_fakes.markup_entities = 0;
  }
  void TearDown() override {
    // The trace test switches tracing on; closing it and clearing the flag and folder length keeps
    // that from reaching later tests.
    close_engine_trace();
    TRACE.i_trace = 0;
    XJPAWD.work_dir_len = 0;
    import_upcall_fakes.markup_entities = 0;
    raster_symbol_state = RasterSymbolState{};
    XJVWHD = XjVwhdBlock{};
    session_list = SessionList{};
    set_user_ini_path("");
    set_main_ini_path("");
    set_work_dir(old_work_);
    ReportTest::TearDown();
  }
  // The current document: a file of the test's folder holding the bytes,
  // page member of count.
  void open_document(const std::string& name, const std::string& bytes, int32_t member = 1, int32_t count = 1) {
    // With empty bytes no file is written and only the path is registered.
    if (!bytes.empty()) tmp_.write(name, bytes);
    FixedText<260> path(tmp_.file(name));
    int32_t error = 0;
    ADD_TO_SESSION_HIST(path, member, count, error);
    // A failed ASSERT here leaves this helper only; the calling test carries on.
    ASSERT_EQ(error, 0);
  }
  // The placeholder keeps a missing format line apart from one whose name is empty, which reads
  // "Source format:".
  static std::string source_line() {
    for (const std::string& l : lines())
      if (l.rfind("Source format:", 0) == 0) return l;
    return "(none)";
  }
  TempDir tmp_;
  std::string old_work_;
};

TEST_F(DrawingInfo, ADwgDrawingIsReportedLineByLine) {
  open_document("Site.DWG", "12345");
  XJVWHD.dwg_version = 8;
  // In the order points, lines, curves, circles, text/blocks, surfaces. The nonzero values all
  // differ, so a count beside the wrong label shows.
  const int32_t counts[6] = {3, 2, 0, 1, 12, 0};
  for (int32_t k = 0; k < 6; ++k) XJCONT.count[k] = counts[k];
  MEASURE_COM.dimlfac = 2.5;
  // The extents are xmin, ymin, xmax, ymax: 50 - 10 = 40 wide and 50 - 20 = 30 high. The equal
  // maxima make the result depend on the right minimum being subtracted.
  inquiry_report_fakes().extents[0] = 10;
  inquiry_report_fakes().extents[1] = 20;
  inquiry_report_fakes().extents[2] = 50;
  inquiry_report_fakes().extents[3] = 50;
  INQLMT();
  const std::vector<std::string> want = {
      "Drawing Name:       Site.DWG",
      "Location:           " + tmp_.path() + "/",
      "File Size:          5 bytes",
      "",
      "       Points           3",
      "        Lines           2",
      "       Curves           0",
      "Circles/Arcs            1",
      " Text/Blocks           12",
      "     Surfaces           0",
      "",
      "     DIMLFAC                 2.50",
      "",
      "Source format: AutoCAD 2000/2002",
      "",
      "Drawing Dimensions:",
      f("40.00") + " (W)  x  " + f("30.00") + " (H)"};
  // These lines come without trailing blanks, so the padding is checked on raw_lines_ below.
  EXPECT_EQ(lines(), want);
  ASSERT_EQ(raw_lines_.size(), want.size());
  EXPECT_EQ(raw_lines_[3], std::string(51, ' ')) << "the blank line keeps 51 columns";
  EXPECT_EQ(raw_lines_[4], "       Points           3    ") << "four blanks kept after a count";
  EXPECT_FALSE(export_offered());
}

TEST_F(DrawingInfo, NoCurrentDrawingShowsNothing) {
  // SetUp leaves the session list empty, so INQLMT returns before it touches the view or the text.
  INQLMT();
  EXPECT_EQ(windows(), 0);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
}

TEST_F(DrawingInfo, PageMarkupsAndSizeLinesOnlyWhenThereIsSomethingToSay) {
  open_document("Empty.DWG", "x");
  // Removed only after it was registered, so the document stays current while its size reads as 0.
  std::filesystem::remove(tmp_.file("Empty.DWG"));
  INQLMT();
  EXPECT_FALSE(has_line_starting("File Size")) << "a file of size 0";
  EXPECT_FALSE(has_line_starting("Page")) << "one page";
  EXPECT_FALSE(has_line_starting("Markups Folder")) << "no mark-ups";
  import_upcall_fakes.markup_entities = 1;
  // Replaces the first document as the current one, as member 2 of 3 with two bytes, so that the
  // page and size lines both appear.
  open_document("Sheets.DWG", "ab", 2, 3);
  INQLMT();
  EXPECT_TRUE(has_line("Page            2/3"));
  EXPECT_TRUE(has_line_starting("Markups Folder:     "));
  EXPECT_TRUE(has_line("File Size:          2 bytes"));
  const std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[2], "Page            2/3") << "after the name and folder, before the mark-ups and size";
}

TEST_F(DrawingInfo, TheSourceFormatByKindOfDocument) {
  // One row sets every flag the format depends on; dimlfac tells whether the DIMLFAC line is
  // expected, which is so for DWG/DXF alone.
  struct Case {
    const char* what;
    int32_t version, shape, dwf, pdf, plot, raster, points;
    std::string line;
    bool dimlfac;
  };
  // The other kinds keep version 8, which has a name, so a test that let the version win would
  // show AutoCAD. Codes 0, 14 and 29 cover the three ways to an empty name: below the range, a
  // zero entry and above the range.
  const Case cases[] = {
      {"DWG code 8", 8, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2000/2002", true},
      {"DWG code 1", 1, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2.5", true},
      {"DWG code 19", 19, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2008/2009 (Inventor)", true},
      {"DWG code 20", 20, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2010 (Inventor)", true},
      {"DWG code 12", 12, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2013-2017", true},
      {"DWG code 13", 13, 0, 0, 0, 0, 0, 0, "Source format: AutoCAD 2018 and later", true},
      {"a code without a name", 14, 0, 0, 0, 0, 0, 0, "Source format:", true},
      {"a code above 28", 29, 0, 0, 0, 0, 0, 0, "Source format:", true},
      {"a code below 1", 0, 0, 0, 0, 0, 0, 0, "Source format:", true},
      {"a shapefile of type 13", 8, 13, 0, 0, 0, 0, 0, "Source format: ESRI PolyLineZ Shapefile", false},
      {"a shapefile of an unlisted type", 8, 7, 0, 0, 0, 0, 0, "Source format: ESRI Null Shapefile", false},
      {"DWF", 8, 0, 1, 0, 0, 0, 0, "Source format: DWF", false},
      {"a PDF document", 8, 0, 0, 1, 0, 0, 0, "Source format: PDF", false},
      {"a plot file", 8, 0, 0, 0, 1, 0, 0, "Source format: HP-GL", false},
      {"a raster image", 8, 0, 0, 0, 0, 1, 0, "Source format: Raster Image", false},
      {"an XYZ point file", 8, 0, 0, 0, 0, 0, 1, "Source format: XYZ (csv) file", false},
      {"a blanking point file", 8, 0, 0, 0, 0, 0, 2, "Source format: Blanking format (csv)", false},
  };
  // One document serves all cases, as the format comes from the flags and not from the file's
  // extension.
  open_document("Any.DWG", "x");
  for (const Case& c : cases) {
    // All seven values are written for each case, so nothing is left over from the row before.
    XJVWHD.dwg_version = c.version;
    XJVWHD.shapefile_type = c.shape;
    XJVWHD.dwf_file = c.dwf;
    raster_symbol_state.pdf_document = c.pdf;
    XJVWHD.plot_file = c.plot;
    XJVWHD.raster_document = c.raster;
    XJVWHD.point_file = c.points;
    INQLMT();
    EXPECT_EQ(source_line(), c.line) << c.what;
    EXPECT_EQ(has_line_starting("     DIMLFAC"), c.dimlfac) << c.what;
  }
}

// A kind of document none of the names fits: no name, and a line in the
// engine trace; the report is shown all the same.
TEST_F(DrawingInfo, AnUnknownKindLeavesATraceLine) {
  std::string folder = tmp_.path() + "/";
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  tmp_.write("vistrane.ini", "[miscellaneous]\nftrace=1\n");
  // Reads ftrace=1 from the ini file and uses the folder in XJPAWD, so both have to be in place
  // before this call.
  INIT_TRACE();
  open_document("Any.DWG", "x");
  // Any value but 0 takes the document out of DWG/DXF, yet only 1 and 2 have names, so 3 falls
  // through to the trace line.
  XJVWHD.point_file = 3;
  INQLMT();
  EXPECT_EQ(source_line(), "Source format:");
  EXPECT_EQ(windows(), 1);
  // Closed first so that the written lines are in the file when it is read back.
  close_engine_trace();
  EXPECT_NE(tmp_.read("ftrace").find("\nErr in xj13 1\n"), std::string::npos);
}

TEST_F(DrawingInfo, InArchitecturalUnitsTheDrawingSizeStaysDecimal) {
  // The 4 is the number of decimals expected below. Only the maxima are set, so the size is 24 by
  // 12 with both minima at 0.
  units(0, 4);
  open_document("Any.DWG", "x");
  inquiry_report_fakes().extents[2] = 24;
  inquiry_report_fakes().extents[3] = 12;
  INQLMT();
  EXPECT_EQ(lines().back(), f("24.0000") + " (W)  x  " + f("12.0000") + " (H)");
}

}  // namespace
