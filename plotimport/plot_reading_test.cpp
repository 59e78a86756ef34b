// Plot files opened as the Open command opens them: pen strokes become
// polylines and lines in millimetres, the extents and view follow them,
// sheets become a group of drawings, and files without plot data or of
// another kind are refused with one message and leave no entry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "documents/menu_commands.h"
#include "documents/open_file_name.h"
#include "documents/upcalls.h"
#include "documents/window_title.h"
#include "dwgread/fakes/reader_fakes.h"
#include "files/drawing_stream.h"
#include "import/header_section.h"
#include "import/line_weights.h"
#include "import/testing/curve_records.h"
#include "plotimport/testing/plot_read_fixture.h"

namespace {


// End points in drawing millimetres, without z. It stays a plain aggregate so that the case tables
// can write a line as {x1, y1, x2, y2}.
struct PlotLine {
  double x1, y1, x2, y2;
};

// Lines are numbered from 1 within the open drawing, so n = 1 is the first one drawn. Callers
// check lines() first, because nothing here tests that line n exists.
PlotLine line_of(int32_t n) {
  PlotLine l{};
  GETLN0(n, l.x1, l.y1, l.x2, l.y2);
  return l;
}

// The tolerance absorbs the division by 40 plotter units per millimetre, as in 1.0125. A mismatch
// is reported without ending the test, so the remaining lines of a case are still compared.
void expect_line(int32_t n, const PlotLine& want, const std::string& what) {
  const PlotLine l = line_of(n);
  // Either direction.
  const bool forward = std::fabs(l.x1 - want.x1) < 1e-9 && std::fabs(l.y1 - want.y1) < 1e-9 &&
                       std::fabs(l.x2 - want.x2) < 1e-9 && std::fabs(l.y2 - want.y2) < 1e-9;
  const bool backward = std::fabs(l.x1 - want.x2) < 1e-9 && std::fabs(l.y1 - want.y2) < 1e-9 &&
                        std::fabs(l.x2 - want.x1) < 1e-9 && std::fabs(l.y2 - want.y1) < 1e-9;
  EXPECT_TRUE(forward || backward) << what << ": line " << n << " (" << l.x1 << ", " << l.y1 << ") - (" << l.x2
                                   << ", " << l.y2 << ")";
}

// Vertices of curve n in drawing order, each as {x, y, z}. Callers compare these vectors exactly,
// so unlike expect_line this catches a reversed stroke or a z other than 0.
std::vector<std::vector<double>> curve_points(int32_t n) {
  std::vector<std::vector<double>> points;
  for (int32_t p : vertices_of(n)) points.push_back(xyz_of(p));
  return points;
}

// Comment commands that make a file long without drawing.
std::string filler(size_t bytes) {
  // The result is exactly the requested length. One comment command takes 12 bytes and the last 1
  // to 12 bytes are spaces: filler(200) gives 16 commands, 192 bytes, and 8 spaces. A request for
  // 0 gives an empty string.
  std::string text;
  while (text.size() + 12 < bytes) text += "CO\"comment\";";
  text.append(bytes - text.size(), ' ');
  return text;
}

// 400 plotter units are 10 mm, so the stroke fills the square from 0 to 10. The extents are
// expected 1 mm outside it, -1 to 11, and the limits 10 mm outside it, -10 to 20.
TEST_F(PlotReadTest, AStrokeBecomesACurveInMillimetresAndTheViewFitsIt) {
  ASSERT_EQ(open("stroke.plt", "IN;PU0,0;PD400,0,400,400;PU;"), 0);
  EXPECT_EQ(session_list.hist_count, 1);
  EXPECT_EQ(XJVWHD.plot_file, 1);
  // This has to stop the test on failure, since curve_points(1) below reads a curve that must
  // exist.
  ASSERT_EQ(curves(), 1);
  EXPECT_EQ(lines(), 0);
  EXPECT_EQ(curve_points(1), (std::vector<std::vector<double>>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
  EXPECT_EQ((std::vector<double>(DXFHDR.extmin, DXFHDR.extmin + 3)), (std::vector<double>{-1, -1, 0}));
  EXPECT_EQ((std::vector<double>(DXFHDR.extmax, DXFHDR.extmax + 3)), (std::vector<double>{11, 11, 0}));
  EXPECT_EQ((std::vector<double>(DXFHDR.limits, DXFHDR.limits + 4)), (std::vector<double>{-10, -10, 20, 20}));
  EXPECT_EQ(message_window_texts().size(), 0u);
  EXPECT_EQ(boxes_.requests().size(), 0u);
  // Both reading flags must be back at 0 once the open has finished, or the program would still
  // count as busy with a file.
  EXPECT_EQ(DXF.running, 0);
  EXPECT_EQ(DXF.read_in_progress, 0);
}

TEST_F(PlotReadTest, PenMovesDrawWhereThePenGoesDown) {
  // Expected coordinates are plotter units divided by 40. In the pen-up PR case the pen goes from
  // (100, 100) to (200, 100) undrawn, then down to (200, 200), giving the line (5, 2.5) to (5, 5).
  // The dot at (40, 40) ends half a unit further, at 40.5 / 40 = 1.0125. The dropped texts contain
  // PD commands on purpose: reading one as a command would add geometry and change the counts.
  struct Case {
    const char* what;
    std::string bytes;
    // Listed in drawing order, because entry i is compared with line i + 1.
    std::vector<PlotLine> lines;
    int32_t curves;
  } cases[] = {
      {"a two-point stroke", "PU0,0;PD400,0;PU;", {{0, 0, 10, 0}}, 0},
      {"a dot: half a plotter unit along x", "PU40,40;PD;PU40,40;", {{1, 1, 1.0125, 1}}, 0},
      {"a single number: y is 0", "PD40;", {{0, 0, 1, 0}}, 0},
      {"pen-up PR only moves", "PU100,100;PR100,0;PD;PR0,100;PU;", {{5, 2.5, 5, 5}}, 0},
      {"relative pen-down moves", "PU0,0;PR;PD40,0;PD0,40;PU;", {}, 1},
      {"PA without numbers moves nowhere", "PU40,0;PA;PD;PA80,0;PU;", {{1, 0, 2, 0}}, 0},
      {"PA10 20 reads as two numbers", "PU0,0;PD;PA10 20;PU;", {{0, 0, 0.25, 0.5}}, 0},
      {"IN leaves the pen up at 0, 0", "PU400,400;PD;PA400,0;IN;PD0,400;PU;", {{10, 10, 10, 0}, {0, 0, 0, 10}}, 0},
      {"unknown commands skip their numbers", "ZZ1,2,3;PU0,0;[A5,5;PD400,0;PU;", {{0, 0, 10, 0}}, 0},
      {"texts of BP, CO, WD and MG are dropped",
       "BP1,\"PD400,400\",5,1;CO\"PD400,400;\";WDPD0,400\x03;MG\"PD40\";MG;PU40,0;PD400,0;PU;",
       {{1, 0, 10, 0}}, 0},
      {"a label's text is passed over", "LBPAPER PD400,400\x03PU0,0;PD400,0;PU;", {{0, 0, 10, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(open("moves.plt", c.bytes), 0);
    // A wrong count ends the test here, before the loop asks for lines that do not exist.
    ASSERT_EQ(lines(), int32_t(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) expect_line(int32_t(i + 1), c.lines[i], c.what);
    EXPECT_EQ(curves(), c.curves);
  }
  // The relative stroke: (0, 0), (1, 0), (1, 1).
  ASSERT_EQ(open("relative.plt", "PU0,0;PR;PD40,0;PD0,40;PU;"), 0);
  EXPECT_EQ(curve_points(1), (std::vector<std::vector<double>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  // Each further pair repeats the command.
  ASSERT_EQ(open("pairs.plt", "PU0,0;PD400,0 400,400,0,400;PU;"), 0);
  // The pen-up position counts as the first vertex and the three pairs after PD add one each.
  EXPECT_EQ(vertices_of(1).size(), 4u);
}

TEST_F(PlotReadTest, ALongStrokeIsSplitIntoFullRunsEachStartingWhereTheLastEnded) {
  // One PD of n distinct points (400 to a row, 40 plotter units = 1 mm
  // apart): runs of at most 16,000 vertices, each after the first starting
  // at the last vertex of the one before, a last run of two vertices being a
  // line. The same with an input window around it all, which keeps the
  // stroke whole until it is cut.
  struct Case {
    const char* what;
    int32_t points;
    bool window;
    // Vertices of each curve in order. Neighbouring runs share a vertex, so 40001 points give
    // 16000, then 16000 from point 16000 to 31999, then 8003 from point 31999 to 40001. With 16001
    // points only two vertices are left for the second run, hence a line and no curve.
    std::vector<size_t> curve_sizes;
    int32_t lines;
  } cases[] = {
      {"one full run", 16000, false, {16000}, 0},
      {"a full run and one segment", 16001, false, {16000}, 1},
      {"two full runs and a part", 40001, false, {16000, 16000, 8003}, 0},
      {"two full runs and a part inside a window", 40001, true, {16000, 16000, 8003}, 0},
      {"a full run and a short one", 16005, false, {16000, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The points reach x = 399 * 40 = 15960 and y = 100 * 40 = 4000 at most, so the window holds
    // them all and must not cut anything away.
    std::string plot = c.window ? "IN;IW-100,-100,20000,10000;PU0,0;PD" : "IN;PU0,0;PD";
    std::vector<std::vector<double>> want;
    for (int32_t i = 0; i < c.points; ++i) {
      // Point 399 is (15960, 0) and point 400 is (0, 40): each row starts again at the left, and
      // no two points coincide.
      const int32_t x = i % 400 * 40, y = i / 400 * 40;
      // Point 0 is already given by PU0,0, so only the later ones are written. The last one takes
      // the semicolon that ends the PD command.
      if (i > 0) plot += std::to_string(x) + "," + std::to_string(y) + (i + 1 < c.points ? "," : ";");
      want.push_back({x / 40.0, y / 40.0, 0});
    }
    plot += "PU;";
    ASSERT_EQ(open("long.plt", plot), 0);
    ASSERT_EQ(curves(), int32_t(c.curve_sizes.size()));
    EXPECT_EQ(lines(), c.lines);
    // The pieces joined back into one stroke, to show that cutting neither loses nor repeats a
    // point.
    std::vector<std::vector<double>> drawn;
    for (int32_t n = 1; n <= curves(); ++n) {
      const std::vector<std::vector<double>> points = curve_points(n);
      EXPECT_EQ(points.size(), c.curve_sizes[size_t(n - 1)]) << "curve " << n;
      if (n > 1) EXPECT_EQ(points.front(), drawn.back()) << "curve " << n << " starts where the last ended";
      // The first vertex of every later curve repeats the end of the one before and is left out,
      // otherwise the joined list would hold it twice.
      drawn.insert(drawn.end(), points.begin() + (n > 1 ? 1 : 0), points.end());
    }
    // The leftover segment is the end of the stroke, so it goes on after all curves. Its start
    // must be the last curve vertex, which also fixes its direction; expect_line would accept
    // either.
    if (c.lines == 1) {
      PlotLine l = line_of(1);
      EXPECT_EQ((std::vector<double>{l.x1, l.y1, 0}), drawn.back());
      drawn.push_back({l.x2, l.y2, 0});
    }
    // Exact comparison works because every coordinate is a multiple of 40 units and so a whole
    // number of millimetres.
    EXPECT_EQ(drawn, want);
  }
}

TEST_F(PlotReadTest, AFileWithoutStrokesIsRefusedWithTheEmptyDrawingMessage) {
  const std::vector<std::string> two = {"Software does not support entities in this drawing.",
                                        "Or drawing is empty."};
  const std::vector<std::string> pcl = {"Software does not support entities in this drawing.",
                                        "(PCL, Hewlett Packard Printer Command Language)", "Or drawing is empty."};
  const std::vector<std::string> postscript = {"Software does not support entities in this drawing.",
                                               "(PostScript, Adobe page description language)",
                                               "Or drawing is empty."};
  const std::vector<std::string> rtl = {"Software does not support entities in this drawing.",
                                        "(HP-RTL, Hewlett Packard Raster Transfer Language)", "Or drawing is empty."};
  const std::string uel = kEsc + "%-12345X";
  // The order of the rows matters at the end: the last empty file follows an HP-RTL job and must
  // get the two-line message, which shows that the language found in one file does not carry over
  // to the next.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> message;
  } cases[] = {
      {"only settings", "IN;SP1;PG;", two},
      {"plain text", "Just some words.\n", two},
      {"an empty file", "", two},
      {"NUL bytes only", std::string(500, '\0'), two},
      {"a PJL job in PostScript", uel + "@PJL\n@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS\nshowpage\n", postscript},
      {"a PJL job in PCL", uel + "@PJL ENTER LANGUAGE=PCL\n" + kEsc + "E" + kEsc + "*r1A raster", pcl},
      {"a PJL job in HP-RTL", uel + "@PJL ENTER LANGUAGE=HPRTL\n" + kEsc + "*r1A raster", rtl},
      {"an empty file after a foreign job", "", two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the messages of the case before, so that the exact comparison below sees those of
    // this open alone.
    reset_fake_dialogs();
    EXPECT_NE(open("empty.plt", c.bytes), 0);
    EXPECT_EQ(session_list.hist_count, 0) << "no entry stays";
    EXPECT_EQ(message_window_texts(), c.message);
    EXPECT_EQ(boxes_.requests().size(), 0u) << "no second message";
    EXPECT_EQ(DXFHDR.extmin[0], 0.0) << "header extents cleared";
    EXPECT_EQ(DXFHDR.extmax[0], 0.0);
  }
}

TEST_F(PlotReadTest, FilesOfAnotherKindAreNamed) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"%!PS-Adobe-3.0\n%%EOF\n", "Error: Not an HPGL plot file. (It is a Postscript file.)"},
      {" ;: EC5 plot data", "Error: Not an HPGL plot file. (It is a DMP plot file.)"},
      {"xx CALCOMP DEVICE CONTROL 907 ", "Error: Not an HPGL plot file. (It is a CALCOMP plot file.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    reset_fake_dialogs();
    trace_.take();
    // The filler consists of valid plot commands, so the refusal has to come from the text at the
    // start and not from the file being short.
    EXPECT_NE(open("foreign.plt", c.bytes + filler(200)), 0);
    EXPECT_EQ(session_list.hist_count, 0);
    EXPECT_EQ(message_window_texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(boxes_.requests().size(), 0u);
  }
}

// Calls the reader directly with a path that was never written. The session entry is therefore
// added by hand first, as the reader is expected to take it out again when the open fails.
TEST_F(PlotReadTest, AFileThatCannotBeOpenedGives1146AndNoEntry) {
  const std::string missing = tmp_.file("plots/gone.plt");
  int32_t member = 1, error = 0;
  FixedText<260> name(missing);
  ADD_TO_SESSION_HIST(name, member, member, error);
  // Without this check the count of 0 at the end could also mean that the entry was never added.
  ASSERT_EQ(session_list.hist_count, 1);
  set_open_file_name(missing);
  // Drops what was traced while setting up, so that the search below finds only output of RDPLT.
  trace_.take();
  int32_t rotation = 0, markups = 0, status = 0;
  RDPLT(rotation, markups, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session_list.hist_count, 0);
  const std::string trace = trace_.take();
  const size_t at = trace.find("Error on opening file:");
  ASSERT_NE(at, std::string::npos) << trace;
  // Searching from the message onwards requires the path to follow it; an earlier mention of the
  // file does not count.
  EXPECT_NE(trace.find(missing, at), std::string::npos) << trace;
}

TEST_F(PlotReadTest, ThePjlHeaderIsReadAndItsPclJobSkipped) {
  // ESC %1B switches from PCL to HP-GL/2 and ESC %0A switches back. The single stroke between them
  // is the only drawing content, so exactly one line must come out of the whole job.
  const std::string bytes = kEsc + "%-12345X@PJL JOB\r\n@PJL SET RET = ON\n@PJL SET RESOLUTION = 1200\n" +
                            "@PJL ENTER LANGUAGE = PCL\n" + kEsc + "E" + kEsc + "&l0O" + kEsc + "%1B" +
                            "IN;PU0,0;PD400,0;PU;" + kEsc + "%0A" + kEsc + "E" + kEsc + "%-12345X@PJL EOJ\n";
  ASSERT_EQ(open("job.prn", bytes), 0);
  EXPECT_EQ(lines(), 1);
  expect_line(1, {0, 0, 10, 0}, "the HP-GL/2 part");
  EXPECT_EQ(hpgl_state.pcl_resolution, 2400);
  EXPECT_EQ(plot_last_language(), 4);
}

TEST_F(PlotReadTest, SheetsBecomeAGroupThatThePageCommandsStepThrough) {
  const std::string bytes = "IN;PU0,0;PD400,0;PU;PG;PU0,0;PD0,400;PU;PG;PU0,0;PD400,400;PU;PG;";
  ASSERT_EQ(open("sheets.plt", bytes), 0);
  // Three PG commands give three sheets: the last one stands at the end of the file and must not
  // open an empty fourth.
  ASSERT_EQ(session_list.hist_count, 3);
  EXPECT_EQ(session_list.hist_current, 1) << "the first sheet is shown";
  // Positions and sheet numbers both count from 1, while the session fields are indexed by slot,
  // so each position goes through slot_at first. All sheets keep the path of the one file.
  for (int32_t position = 1; position <= 3; ++position) {
    const int32_t slot = slot_at(position);
    EXPECT_EQ(session_list.group_member[slot], position);
    EXPECT_EQ(session_list.group_size[slot], 3);
    EXPECT_EQ(stored_path(slot), tmp_.file("plots/sheets.plt"));
  }
  ASSERT_EQ(lines(), 1);
  expect_line(1, {0, 0, 10, 0}, "sheet 1");
  int32_t next = 2;
  // The argument is a step, not a sheet number: the same value 2 leads from sheet 1 to sheet 2
  // here and on to sheet 3 in the second call.
  SELECT_LAYOUT_OR_PAGE(next);
  EXPECT_EQ(session_list.hist_current, 2);
  ASSERT_EQ(lines(), 1);
  expect_line(1, {0, 0, 0, 10}, "sheet 2");
  EXPECT_NE(window_title_text().find("Page 2/3"), std::string::npos) << window_title_text();
  SELECT_LAYOUT_OR_PAGE(next);
  expect_line(1, {0, 0, 10, 10}, "sheet 3");
}

TEST_F(PlotReadTest, PageAdvancesMakeSheetsOnlyAfterGeometryAndBeforeEnoughBytes) {
  const std::string stroke = "PU0,0;PD400,0;PU;";
  const std::string other = "PU0,0;PD0,400;PU;";
  const std::string long_head = "IN;" + stroke + filler(2100);
  // Built to be exactly 1500 bytes: IN; and the stroke are 20, the filler is 1337, PG; is 3 and
  // the tail is 140. The tail is then under a tenth of the file, 150 bytes.
  std::string fifteen_hundred = "IN;" + stroke + filler(1500 - 140 - 20 - 3);
  fifteen_hundred += "PG;";
  fifteen_hundred += other + filler(140 - other.size());
  const std::string pjl_pcl = kEsc + "%-12345X@PJL ENTER LANGUAGE = PCL\n" + kEsc + "%1B";
  struct Case {
    const char* what;
    std::string bytes;
    // lines_first counts the lines on the first sheet and tells two outcomes with one sheet apart.
    // After a PG with too few bytes left the second stroke is not drawn, giving 1; after RP1 both
    // strokes land on the same sheet, giving 2.
    int32_t sheets, lines_first;
  } cases[] = {
      {"PG before any geometry", "PG;IN;" + stroke + "PG;" + other, 2, 1},
      {"PG and under 200 bytes in a file over 2000", long_head + "PG;" + other, 1, 1},
      {"PG leaving under a tenth of 1500 bytes", fifteen_hundred, 1, 1},
      {"RP after PG", stroke + "PG;RP;" + other + "PG;RP1;" + stroke, 3, 1},
      {"RP0 after geometry", stroke + "RP0;" + other, 2, 1},
      {"RP1 after geometry", stroke + "RP1;" + other, 1, 2},
      {"an empty last sheet", stroke + "PG;SP1;SP2;SP3;", 1, 1},
      {"NR", stroke + "NR;" + other, 2, 1},
      {"a form feed", stroke + "\f" + other, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_fake_dialogs();
    // Starts from an empty session, so that hist_count is the number of sheets of this file alone.
    session_list = SessionList{};
    ASSERT_EQ(open("pages.plt", c.bytes), 0);
    EXPECT_EQ(session_list.hist_count, c.sheets);
    EXPECT_EQ(session_list.hist_current, 1);
    EXPECT_EQ(lines(), c.lines_first);
    EXPECT_EQ(message_window_texts().size(), 0u) << "an empty last sheet goes silently";
  }
  // The second sheet keeps what the first learnt of the languages.
  session_list = SessionList{};
  ASSERT_EQ(open("pjl.plt", pjl_pcl + stroke + "PG;" + other), 0);
  EXPECT_EQ(session_list.hist_count, 2);
  EXPECT_EQ(hpgl_state.pjl_pcl_mode, 1);
  EXPECT_EQ(plot_last_language(), 4);
}

// With the setting on, NR by itself no longer ends a sheet. An IN among the next five commands
// does, provided something was drawn before: four PU commands and then IN give two sheets, five PU
// commands and then IN leave one.
TEST_F(PlotReadTest, WithIgnoreNrAnInSoonAfterNrEndsTheSheetOnlyAfterGeometry) {
  const std::string stroke = "PU0,0;PD400,0;PU;";
  const std::string other = "PU0,0;PD0,400;PU;";
  struct Case {
    const char* what;
    std::string bytes;
    int32_t sheets;
  } cases[] = {
      {"IN right after NR", stroke + "NR;IN;" + other, 2},
      {"IN as the fifth command", stroke + "NR;PU;PU;PU;PU;IN;" + other, 2},
      {"IN as the sixth command", stroke + "NR;PU;PU;PU;PU;PU;IN;" + other, 1},
      {"nothing drawn before", "NR;IN;" + other, 1},
      {"NR alone", stroke + "NR;" + other, 1},
  };
  plot_import_settings().ignore_nr = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_list = SessionList{};
    ASSERT_EQ(open("guard.plt", c.bytes), 0);
    EXPECT_EQ(session_list.hist_count, c.sheets);
  }
  // The settings object is shared by the whole program, so NR is made a sheet end again for
  // whatever runs next.
  plot_import_settings().ignore_nr = 0;
}

TEST_F(PlotReadTest, TheStepsShowTheirMessagesAndTheProgressCountsBytes) {
  // The comments make the file long enough for progress to be reported more than once, while the
  // drawing stays a single stroke.
  const std::string bytes = "IN;" + filler(3000) + "PU0,0;PD400,0;PU;";
  reader_fakes.log.clear();
  trace_.take();
  ASSERT_EQ(open("progress.plt", bytes), 0);
  const std::string trace = trace_.take();
  size_t at = 0;
  for (const std::string& message : {"Loading file :- " + tmp_.file("plots/progress.plt"),
                                     std::string("Reading DXF6.INI defaults file"),
                                     std::string("DXF/DWG translation complete."), std::string("Select an Option")}) {
    // Each search starts where the last message was found, so the messages must appear in this
    // order and not merely be present.
    const size_t found = trace.find(message, at);
    ASSERT_NE(found, std::string::npos) << message << "\n" << trace;
    at = found;
  }
  // The prefix "set_progress 0 100 " is 19 characters long, so the rest of the log entry is the
  // percentage. Values may repeat but not fall, and the last must be 100.
  std::vector<int32_t> percents;
  for (const std::string& entry : reader_fakes.log)
    if (entry.rfind("set_progress 0 100 ", 0) == 0) percents.push_back(std::stoi(entry.substr(19)));
  ASSERT_GE(percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

TEST_F(PlotReadTest, WithMarkupEditsTheReaderLeavesTheEndToTheOpener) {
  const std::string path = tmp_.write("plots/edits.plt", "PU0,0;PD400,0;PU;");
  // The loop variable is a copy because the reader takes its arguments by reference and the list
  // elements are constant.
  for (int32_t markups : {1, 0}) {
    SCOPED_TRACE(markups);
    session_list = SessionList{};
    int32_t member = 1, error = 0;
    FixedText<260> name(path);
    ADD_TO_SESSION_HIST(name, member, member, error);
    set_open_file_name(path);
    trace_.take();
    // Starts at a value that is neither success nor refusal, so a 0 afterwards must have been set
    // by the reader.
    int32_t rotation = 0, status = -9;
    RDPLT(rotation, markups, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines(), 1);
    const std::string trace = trace_.take();
    EXPECT_EQ(trace.find("Select an Option") != std::string::npos, markups == 0) << trace;
    EXPECT_EQ(DXF.running, 0);
  }
}

// The outline runs of a test supplier, one per call.
std::vector<std::vector<double>> g_runs;
// Handed out unchanged with every run until a test sets them again.
int32_t g_closed = 0, g_weight = 0;
double g_width = 0;

// Hands out the front run and removes it. more is 1 while another run waits, so the caller knows
// to ask again; with nothing queued, count and more are both 0. The caller's buffer must hold
// three numbers per vertex, 48,000 for the largest run used here.
void test_runs(double* points, int32_t& count, double* direction, int32_t& weight, double& width, int32_t& closed,
               int32_t& more, int32_t& status) {
  status = 0;
  direction[0] = direction[1] = direction[2] = 0;
  weight = g_weight;
  width = g_width;
  closed = g_closed;
  count = 0;
  more = 0;
  if (g_runs.empty()) return;
  const std::vector<double>& run = g_runs.front();
  count = int32_t(run.size() / 3);
  std::copy(run.begin(), run.end(), points);
  // Must come after the copy, because run refers to the element that is erased here.
  g_runs.erase(g_runs.begin());
  more = g_runs.empty() ? 0 : 1;
}

// n vertices 1 mm apart in x with y cycling from 0 to 6, so neighbours never coincide and none is
// dropped as a duplicate for that reason.
std::vector<double> run_of(int32_t n, double x0) {
  std::vector<double> run;
  for (int32_t i = 0; i < n; ++i) run.insert(run.end(), {x0 + i, double(i % 7), 0});
  return run;
}

TEST_F(PlotReadTest, OutlineRunsBecomeLinesAndCurves) {
  // The outlines are added to the open drawing, so one has to exist first. Its own line is why the
  // cases compare counts before and after.
  ASSERT_EQ(open("base.plt", "PU0,0;PD400,0;PU;"), 0);
  set_plot_run_supplier(test_runs);
  struct Case {
    const char* what;
    std::vector<std::vector<double>> runs;
    int32_t closed, lines, curves;
  } cases[] = {
      {"one vertex", {run_of(1, 100)}, 0, 0, 0},
      {"one vertex ends the runs", {run_of(1, 100), run_of(3, 200)}, 0, 0, 0},
      {"two vertices", {run_of(2, 300)}, 0, 1, 0},
      {"three vertices", {run_of(3, 400)}, 0, 0, 1},
      {"20,000 vertices in two runs", {run_of(16000, 1000), run_of(4000, 17000)}, 0, 0, 2},
      {"closed", {run_of(4, 500)}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the whole queue, including a run the case before may have left: after a run of one
    // vertex the second run is not drawn.
    g_runs = c.runs;
    g_closed = c.closed;
    const int32_t lines_before = lines(), curves_before = curves();
    int32_t type = 6, ierr = -1;
    DXFIN_LWPOLYLINE2(type, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lines() - lines_before, c.lines);
    ASSERT_EQ(curves() - curves_before, c.curves);
    if (c.curves > 0) {
      // An open outline keeps the type passed in, 6, and a closed one is stored as -1.
      EXPECT_EQ(curve_type(curves()), c.closed != 0 ? -1 : 6);
    }
  }
  // A pen width in millimetres picks the pen of that width.
  g_runs = {run_of(3, 600)};
  g_closed = 0;
  g_weight = -4;
  g_width = 0.5;
  int32_t type = 6, ierr = 0;
  DXFIN_LWPOLYLINE2(type, ierr);
  // The curve just added has the highest number. GSTCUR loads its record into XJCURV, from which
  // the pen word is then read.
  int32_t n = curves();
  GSTCUR(n);
  int32_t word = XJCURV.rec.word(curve_word::kPen), pen = 0, thick = 0;
  PENTH_UPK(word, pen, thick);
  double width = 0.5;
  int32_t mode = 1;
  // The expected thickness comes from the same lookup by width, so the test does not depend on the
  // numbers in the pen table.
  EXPECT_EQ(thick, MATCH_LWIDTH_PEN(width, mode));
  g_weight = 0;
  g_width = 0;
  // The supplier and its values outlive the test unless they are put back here.
  set_plot_run_supplier(nullptr);
}

// Either outcome is accepted for these files, but it must be consistent: success leaves at least
// one entry, and a refusal leaves none and shows a message.
TEST_F(PlotReadTest, EveryCorpusPlotRunsThrough) {
  for (const char* name : {"ezdxf__BF_ISO.plt", "ezdxf__GB01_Stahlbau.plt", "ezdxf__HSG_ISO.plt",
                           "ezdxf__PLOTFILE.plt"}) {
    SCOPED_TRACE(name);
    session_list = SessionList{};
    reset_fake_dialogs();
    const int32_t status = open_document_file(corpus_file(std::string("hpgl/") + name));
    if (status == 0) {
      EXPECT_GE(session_list.hist_count, 1);
    } else {
      EXPECT_EQ(session_list.hist_count, 0);
      EXPECT_FALSE(message_window_texts().empty());
    }
  }
}

}  // namespace
