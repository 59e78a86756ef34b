// Opening documents by their file type, with the frame's file-type table and
// every reader real: the tests live with the frame because the table does.
#include "documents/open_document.h"

#include "app/app_start.h"
#include "app/document_open_environment.h"
#include "app/open_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractButton>

#include "database/counters.h"
#include "display/raster_symbols.h"
#include "graphics/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/layouts_pages.h"
#include "documents/session_list.h"
#include "documents/testing/shapefile_fixture.h"
#include "documents/zip_archives.h"
#include "files/drawing_stream.h"
#include "inquiry/entity_reports.h"
#include "platform/message_box.h"
#include "platform/testing/zip_fixture.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/trace.h"
#include "resources/dialogs.h"
#include "testing/test_paths.h"

namespace {

// Covers the DXF folder of the corpus alone; the version test further down, which also reads DWG
// files, builds its own paths. corpus("a.dxf") gives "<VT_TESTDATA>/corpus/dxf/a.dxf".
std::string corpus(const std::string& name) { return std::string(VT_TESTDATA) + "/corpus/dxf/" + name; }

// Gives each test a temporary folder, a document environment built in it, a captured trace and
// recorded message boxes. Tests put their inputs in "drawings/", open them, and then judge the
// result by the session list, the engine's counts, the reader lines of the trace and the boxes
// asked for.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    // The switch outlives a test. One that ends with it at 3 would otherwise make the next test's
    // DXF opens report options 0x230 instead of 0x30.
    set_layer_states_switch(0);
    // Boxes are answered with Cancel, so the offer to launch another program for an unsupported
    // file is declined and the tests run on without a user.
    ScopedBoxRecorder::answer() = kIdCancel;
  }
  void TearDown() override { env_.tear_down(); }

  // A copy of a corpus drawing under another name in the test's folder.
  std::string copy_of(const std::string& corpus_name, const std::string& name) {
    // Overwriting lets a test use the same name twice. The new name matters as much as the
    // contents, because the opener picks the reader by extension.
    const std::string path = tmp_.file("drawings/" + name);
    std::filesystem::copy_file(corpus(corpus_name), path, std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // The default text "x" is no valid document of any kind. It is enough where a test asks which
  // reader was chosen, or what happens when a reader finds nothing it can use.
  std::string write(const std::string& name, const std::string& text = "x") {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A new TRANS.INI; its extensions are read again as at a program start.
  void write_trans_ini(const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next one reads it. Each call replaces the whole TRANS.INI and so drops the
    // sections of the call before.
    std::ofstream(tmp_.file("program/TRANS.INI")) << text;
    load_translated_extensions();
  }
  // The lines of the trace that name a reader run.
  std::vector<std::string> reader_runs() {
    // Taking the trace also empties it, so the result covers the runs since the last take, in the
    // order they happened. Tests that opened files as preparation call trace_.take() first to
    // throw those lines away.
    std::vector<std::string> runs;
    const std::string text = trace_.take();
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      // A last line without a newline still counts: the end is then the text's length, and at =
      // end + 1 stops the loop.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      // The prefix has 13 characters and a space follows it, so the text starts at 14:
      // "load_by_type: DXF options 0x30" gives "DXF options 0x30".
      if (line.rfind("load_by_type:", 0) == 0) runs.push_back(line.substr(14));
      at = end + 1;
    }
    return runs;
  }

  // Members are built in the order declared and destroyed in reverse. The folder has to come
  // before the environment, which is built from it, and it outlives the three members below.
  TempDir tmp_;
  ScopedTraceCapture trace_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};

TEST_F(OpenDocumentTest, ADrawingOpensIntoItsOwnEntry) {
  const std::string path = copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf");
  EXPECT_EQ(open_document_file(path), 0);
  EXPECT_EQ(session_list.hist_count, 1);
  // History positions count from 1, so the first document opened is both number 1 and the current
  // one.
  EXPECT_EQ(session_list.hist_current, 1);
  EXPECT_GT(XJCONT.highest[1], 0) << "the drawing's lines are in the engine";
  std::string name;
  EXPECT_EQ(retrieve_current_drawing_name(name), 1);
  EXPECT_EQ(name, path);
  EXPECT_EQ(last_open_folder(), tmp_.file("drawings/"));
}

TEST_F(OpenDocumentTest, TheExtensionChoosesTheReader) {
  // The copy is a DXF file despite the variable's name. The first case adds "A" to its path, a
  // name no file on disk has, so the mark has to come off before the file is found.
  const std::string dwg = copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf");
  struct Case {
    std::string open, run;
  };
  // Compared with the 0x30 of a plain DXF open, the mark adds 0x800, giving 0x830. TIFF in
  // capitals and tif in small letters must choose the same code, and a PNG runs the raster reader
  // with none.
  const std::vector<Case> cases = {
      {dwg + "A", "DXF options 0x830"},                       // File > Recover's mark
      {write("scan.TIFF"), "raster rotation code Tif"},
      {write("scan.tif"), "raster rotation code Tif"},
      {write("sheet.gp4"), "raster rotation code Cal"},
      {write("photo.png"), "raster rotation code none"},
  };
  for (const Case& c : cases) {
    trace_.take();
    // The result is not looked at, since the image files hold a single "x" and cannot be shown.
    // The reader's trace line is what counts, and there must be exactly one for each open.
    open_document_file(c.open);
    EXPECT_EQ(reader_runs(), std::vector<std::string>{c.run}) << c.open;
  }
}

TEST_F(OpenDocumentTest, AMarkupFileOpensItsDrawing) {
  const std::string drawing = copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf");
  const std::string markups = write("plan_dxf.vtm");
  // The drawing's name comes out of the markup file's name: the "_" before the extension turns
  // into ".", so plan_dxf.vtm belongs to plan.dxf.
  EXPECT_EQ(drawing_of_markup_file(markups), drawing);
  // A "-3" after the extension is dropped while the "-2" inside the drawing's own name stays.
  // Neither file exists here, so the answer rests on the name alone.
  EXPECT_EQ(drawing_of_markup_file(tmp_.file("drawings/plan-2_dwg-3.vtm")), tmp_.file("drawings/plan-2.dwg"));
  EXPECT_EQ(drawing_of_markup_file("plain.vtm"), "");
  open_document_file(markups);
  EXPECT_EQ(reader_runs(), std::vector<std::string>{"DXF options 0x30"});
  std::string name;
  retrieve_current_drawing_name(name);
  EXPECT_EQ(name, drawing);
  // Without "_" the name names no drawing: no translator either, so box 1254.
  open_document_file(write("notes.vtm"));
  ASSERT_FALSE(ScopedBoxRecorder::requests().empty());
  EXPECT_EQ(ScopedBoxRecorder::requests().back().text,
            "Unsupported file type VTM (" + tmp_.file("drawings/notes.vtm") +
                ")\n\nLaunch default application for this file?");
  EXPECT_EQ(ScopedBoxRecorder::requests().back().caption, "Vistrane");
}

TEST_F(OpenDocumentTest, AMappedExtensionOpensThroughItsKindWithoutATranslator) {
  // The key is in capitals and the file's extension in small letters, so the match must ignore
  // case. With no [Translator] section the file itself goes to the DXF reader, with the same
  // options 0x30 as a .dxf file.
  write_trans_ini("[Map]\nABC=DXF\n");
  const std::string path = copy_of("ezdxf__AC1003_LINE_Example.dxf", "x.abc");
  EXPECT_EQ(open_document_file(path), 0);
  EXPECT_EQ(reader_runs(), std::vector<std::string>{"DXF options 0x30"});
  EXPECT_GT(XJCONT.highest[1], 0);
}

TEST_F(OpenDocumentTest, TheLayerStatesSwitchActsOnceOrAlways) {
  const std::string a = copy_of("ezdxf__AC1003_LINE_Example.dxf", "a.dxf");
  const std::string b = copy_of("ezdxf__AC1003_LINE_Example.dxf", "b.dxf");
  set_layer_states_switch(1);  // "/AL"
  open_document_file(a);
  open_document_file(b);
  // The switch adds 0x200 to the usual 0x30. At 1 it is used up by the first open, so b is back to
  // 0x30; at 3 it stays on for both.
  EXPECT_EQ(reader_runs(), (std::vector<std::string>{"DXF options 0x230", "DXF options 0x30"}));
  set_layer_states_switch(3);  // "/AL1"
  open_document_file(a);
  open_document_file(b);
  EXPECT_EQ(reader_runs(), (std::vector<std::string>{"DXF options 0x230", "DXF options 0x230"}));
}

TEST_F(OpenDocumentTest, AMissingFileIsLookedForOnceMore) {
  const std::string late = tmp_.file("drawings/late.dxf");
  // The file appears about 100 ms after the thread starts, so the open succeeds if the opener
  // waits longer than that before it looks again.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::filesystem::copy_file(corpus("ezdxf__AC1003_LINE_Example.dxf"), late);
  });
  // This has to stay an EXPECT: a failed ASSERT would return before the join, and destroying a
  // thread that is still joinable ends the whole program.
  EXPECT_EQ(open_document_file(late), 0);
  writer.join();
  EXPECT_EQ(session_list.hist_count, 1);

  const std::string missing = tmp_.file("drawings/missing.dxf");
  // A missing file also returns 0, so the result cannot tell it from a success. The unchanged
  // count and the box do.
  EXPECT_EQ(open_document_file(missing), 0);
  EXPECT_EQ(session_list.hist_count, 1) << "nothing added";
  ASSERT_FALSE(ScopedBoxRecorder::requests().empty());
  EXPECT_EQ(ScopedBoxRecorder::requests().back().text, "Could not open file " + missing + ".");
  EXPECT_EQ(ScopedBoxRecorder::requests().back().caption, "Error: File does not exist.");
}

// A plot or point file with nothing to draw: the reader's message, no entry
// and no box of the opener beside it.
TEST_F(OpenDocumentTest, AFileWithNothingToDrawLeavesNoEntryAndNoBox) {
  for (const char* name : {"sheet.plt", "points.xyz", "area.bln"}) {
    ScopedBoxRecorder::requests().clear();
    // Here the result is not zero, unlike for a missing file, so a caller can tell that the reader
    // ran and gave no drawing.
    EXPECT_NE(open_document_file(write(name, "x")), 0) << name;
    EXPECT_EQ(session_list.hist_count, 0) << name;
    EXPECT_EQ(ScopedBoxRecorder::requests().size(), 0u) << name;
  }
}

// Point files open by their extensions, read as coordinate lists or
// blanking files.
TEST_F(OpenDocumentTest, PointFilesOpenByTheirExtensions) {
  // The form is 1 for a coordinate list and 2 for a blanking file. In lake.bln the first line
  // starts with 3, the number of points that follow it.
  const struct {
    const char* name;
    const char* text;
    int32_t form;
  } cases[] = {{"survey.xyz", "1,2,3\n4,5,6\n", 1}, {"survey.CSV", "1,2,3\n", 1}, {"lake.bln", "3,1\n0,0\n5,0\n5,5\n", 2}};
  int32_t opened = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(open_document_file(write(c.name, c.text)), 0) << c.name;
    // The files stay open one after another, so the count must go 1, 2, 3; a reader that replaced
    // the current entry would fail here.
    EXPECT_EQ(session_list.hist_count, ++opened) << c.name;
    EXPECT_EQ(XJVWHD.point_file, c.form) << c.name;
  }
}

// Plot files open by every extension of their kind as drawings of their
// strokes, each a new entry of the session list.
TEST_F(OpenDocumentTest, PlotFilesOpenByTheirExtensions) {
  int32_t opened = 0;
  for (const char* name : {"sheet.plt", "sheet.HPGL", "job.prn", "pen.hp2", "pen.gl2", "pen.hgl"}) {
    // The pen goes up to 0,0, is lowered and moves to 400,0, then is lifted: one stroke, hence one
    // line in the engine.
    EXPECT_EQ(open_document_file(write(name, "IN;PU0,0;PD400,0;PU;")), 0) << name;
    EXPECT_EQ(session_list.hist_count, ++opened) << name;
    // The count is that of the current drawing and does not add up over the files. It would pass 1
    // at the second file if the strokes of the first were left in the engine.
    EXPECT_EQ(XJCONT.count[1], 1) << name;
    EXPECT_EQ(IS_PLOT_FILE(), 1) << name;
  }
}

// A PDF or raster file that cannot be read, and a DWF file (no converter on
// this system): a message naming the file or the kind, and the entry added
// for it is taken out again, the drawing open before shown again.
TEST_F(OpenDocumentTest, ADocumentThatCannotBeReadLeavesNoEntry) {
  // A readable drawing is opened first so that there is something to go back to: a failed open
  // must leave the count at 1 and this drawing current.
  const std::string plan = env_.drawing("plan.dxf");
  ASSERT_EQ(open_document_file(plan), 0);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"doc.pdf", "Could not open file"},
      {"scan.png", "Could not load image"},
      {"scan.tif", "Could not load image"},
      {"model.dwf", "DWF files cannot be opened"},
  };
  for (const auto& c : cases) {
    ScopedBoxRecorder::requests().clear();
    const std::string path = write(c.name, "not a document");
    open_document_file(path);
    EXPECT_EQ(session_list.hist_count, 1) << c.name;
    std::string name;
    EXPECT_NE(retrieve_current_drawing_name(name), 0);
    EXPECT_EQ(name, plan) << c.name;
    // Exactly one box: the reader and the opener must not both report the same failure.
    ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u) << c.name;
    EXPECT_NE(ScopedBoxRecorder::requests()[0].text.find(c.message), std::string::npos) << c.name;
    EXPECT_NE(ScopedBoxRecorder::requests()[0].text.find(path), std::string::npos) << c.name;
  }
}

TEST_F(OpenDocumentTest, AZipArchiveQueuesItsDrawingsAheadOfTheWaitingFiles) {
  std::ifstream in(corpus("ezdxf__AC1003_LINE_Example.dxf"), std::ios::binary);
  // The empty braces make the end-of-stream iterator, so the whole file is read, in binary mode to
  // keep its bytes as they are.
  const std::string drawing((std::istreambuf_iterator<char>(in)), {});
  const std::string archive = tmp_.file("drawings/set.ZIP");
  ASSERT_TRUE(write_zip_fixture(archive, {{"job/line.dxf", drawing}, {"job/notes.txt", "x"}, {"job/sheet.pdf", "%PDF"}}));
  const std::string waiting = copy_of("ezdxf__AC1003_LINE_Example.dxf", "waiting.dxf");
  // Queued before the archive is opened, so that the order of the queue shows whether the unpacked
  // files went in front of it or behind.
  ASSERT_EQ(add_to_open_queue(waiting, 0), 0);
  EXPECT_EQ(open_document_file(archive), 0);
  EXPECT_EQ(session_list.hist_count, 0) << "an archive is no document";
  const std::string unpacked = tmp_.file("work/~Z/");
  // The files are unpacked without their "job/" folder and keep the archive's order. notes.txt is
  // not queued, as it is no drawing.
  EXPECT_EQ(queued_files(), (std::vector<std::string>{unpacked + "line.dxf", unpacked + "sheet.pdf", waiting}));
  EXPECT_TRUE(ScopedBoxRecorder::requests().empty());
  // Empties the queue and removes the unpacked files, so that nothing is left waiting for a later
  // test.
  clear_open_queue();
  remove_unzip_folder();
}

// Shapefiles open as drawings converted in the work folder, keeping their
// shape type; a shape-font source is refused without an entry.
TEST_F(OpenDocumentTest, ShapefilesOpenWithTheirShapeType) {
  // The ring has five points because the last repeats the first to close it. They run clockwise,
  // which the shapefile format uses for an outer ring.
  const ShapeParts square = {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}}};
  const std::string parcels = tmp_.file("drawings/parcels.shp");
  ASSERT_TRUE(write_shapefile_fixture(parcels, SHPT_POLYGON, {square, square}, {"Lot 1", "Lot 2"}));
  EXPECT_EQ(open_document_file(parcels), 0);
  EXPECT_EQ(session_list.hist_count, 1);
  // The options are the usual 0x30 with 0x40 added, which sets a converted shapefile apart from an
  // ordinary DXF file.
  EXPECT_EQ(reader_runs(), std::vector<std::string>{"DXF options 0x70"});
  // 5 is the format's code for polygons, and 1, expected for the wells below, the one for points.
  EXPECT_EQ(shapefile_type(), 5);
  EXPECT_EQ(IS_POINTS_SHAPEFILE(), 0);
  EXPECT_EQ(XJCONT.count[2], 2) << "two closed curves";

  const std::string wells = tmp_.file("drawings/wells.shp");
  ASSERT_TRUE(write_shapefile_fixture(wells, SHPT_POINT, {{{{1, 1, 0}}}, {{{2, 3, 0}}}, {{{5, 8, 0}}}}));
  EXPECT_EQ(open_document_file(wells), 0);
  EXPECT_EQ(session_list.hist_count, 2);
  EXPECT_EQ(shapefile_type(), 1);
  EXPECT_EQ(IS_POINTS_SHAPEFILE(), 1);
  EXPECT_EQ(XJCONT.count[0], 3) << "every point kept";

  ScopedBoxRecorder::requests().clear();
  // Shape-font sources share the .shp extension with ESRI shapefiles, so the extension cannot
  // decide here and the file has to be refused by its contents.
  open_document_file(write("font.shp", "*0,4,NUL\n2,14,8,(-7,-14),0\n"));
  EXPECT_EQ(session_list.hist_count, 2);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  EXPECT_NE(ScopedBoxRecorder::requests()[0].text.find("Not an ESRI SHP file."), std::string::npos);
}

TEST_F(OpenDocumentTest, TranslatorArgumentsAreSplitBeforeTheirNamesGoIn) {
  // The command line is split at its spaces first and %1 and %2 are replaced afterwards, so "/d/my
  // plan" stays one argument in spite of its space.
  EXPECT_EQ(translator_arguments("-i %1.psd -o %2.bmp", "/d/my plan", "/w/~~TEMP/1/my plan"),
            (std::vector<std::string>{"-i", "/d/my plan.psd", "-o", "/w/~~TEMP/1/my plan.bmp"}));
  // Quotes keep "%1;rm -rf x" together and are then removed. The semicolon is plain text of the
  // argument, and a "%" without a number stays as it is.
  EXPECT_EQ(translator_arguments("\"%1;rm -rf x\" 100%", "a", "b"),
            (std::vector<std::string>{"a;rm -rf x", "100%"}));
}

TEST_F(OpenDocumentTest, ATranslatedFileIsReadFromItsPrivateOutput) {
  // The "translator" copies the input to the output it is given.
  write_trans_ini(
      "[Extension]\nqqq=dxf\n[Translator]\nqqq=/bin/cp\n[Parameters]\nqqq=%1.qqq %2.dxf\n"
      "[Description]\nqqq=Test drawings\n;skipped=Not shown\nnul=No extension\n");
  const std::string path = copy_of("ezdxf__AC1003_LINE_Example.dxf", "odd name.qqq");
  EXPECT_EQ(open_document_file(path), 0);
  EXPECT_EQ(reader_runs(), std::vector<std::string>{"DXF options 0x30"});
  EXPECT_GT(XJCONT.highest[1], 0);
  // Its private folder is ~~TEMP/<n>, n counting the translations of the
  // process (other cases may have translated before this one).
  bool output_found = false;
  // The folder's number depends on the translations made before in this process, so each numbered
  // folder is searched.
  for (const auto& folder : std::filesystem::directory_iterator(tmp_.file("work/~~TEMP")))
    output_found = output_found || std::filesystem::exists(folder.path() / "odd name.dxf");
  EXPECT_TRUE(output_found);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("drawings/odd name.dxf"))) << "nothing is written beside the input";
  std::string filters;
  trans_ini_filters(filters);
  // Each filter is the description, the pattern and a "|" after both. The line that starts with
  // ";" is a comment and gives none, and the key nul gives the pattern "*." for names without an
  // extension.
  EXPECT_EQ(filters, "Test drawings|*.qqq|No extension|*.|");
  EXPECT_EQ(is_translated_extension("QQQ"), 1);
  // Closing the document removes its translation.
  close_drawing(0, 0);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("work/~~TEMP/1")));

  // A translator that cannot start counts as missing: the associated program is offered.
  write_trans_ini("[Extension]\nqqq=dxf\n[Translator]\nqqq=/nonexistent/translator\n[Parameters]\nqqq=%1\n");
  load_translated_extensions();
  ScopedBoxRecorder::requests().clear();
  // The result is 0 although nothing was opened, so the test relies on the empty session list and
  // on the box.
  EXPECT_EQ(open_document_file(path), 0);
  EXPECT_EQ(session_list.hist_count, 0);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  EXPECT_NE(ScopedBoxRecorder::requests()[0].text.find("Unsupported file type QQQ"), std::string::npos);
}

// A PDF and a raster document swapped out for a drawing and back in are the
// same kind of document again, their file found under its own name (the
// drawing file keeps names in upper case).
TEST_F(OpenDocumentTest, APdfOrRasterDocumentSwappedBackInIsShownFromItsFile) {
  // The names mix capitals and small letters on purpose: one taken back from the drawing file
  // would be in capitals and fail the path comparison at the end.
  const std::string pdf = tmp_.file("drawings/Plan.pdf");
  {
    // The inner block ends the painter and then the writer, in that order, so the PDF is complete
    // on disk before it is opened.
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawLine(0, 0, 100, 100);
  }
  const std::string image = tmp_.file("drawings/Scan.png");
  QImage picture(40, 20, QImage::Format_Grayscale8);
  picture.fill(100);
  ASSERT_TRUE(picture.save(QString::fromStdString(image)));
  const std::string plan = env_.drawing("plan.dxf");
  for (const std::string& document : {pdf, image}) {
    SCOPED_TRACE(document);
    ASSERT_EQ(open_document_file(document), 0);
    ASSERT_EQ(open_document_file(plan), 0);
    EXPECT_EQ(IS_RASTER_DOCUMENT(), 0) << "the drawing is no document of pages";
    int32_t back = 1;
    // Goes one step back, from the drawing to the document opened just before it.
    XJBCKFWD(back);
    EXPECT_EQ(IS_RASTER_DOCUMENT(), 1);
    EXPECT_EQ(IS_PDF_DOCUMENT(), document == pdf ? 1 : 0);
    int32_t symbol = 1;
    FixedText<256> path;
    int32_t error = 0;
    GET_BITMAP_PATHNAME(symbol, path, error);
    EXPECT_LE(error, 0);
    EXPECT_EQ(path.str(), document);
  }
}

TEST_F(OpenDocumentTest, AnEntryMarkedForReloadIsReadAgainInItsPlace) {
  const std::string a = copy_of("ezdxf__AC1003_LINE_Example.dxf", "a.dxf");
  const std::string b = copy_of("ezdxf__AC1003_LINE_Example.dxf", "b.dxf");
  const std::string c = copy_of("ezdxf__AC1003_LINE_Example.dxf", "c.dxf");
  for (const std::string& p : {a, b, c}) ASSERT_EQ(open_document_file(p), 0);
  // The slot is not the position in the history: b is second in the list, but the settings are
  // kept under its slot number.
  const int32_t slot_b = session_list.hist_slot[2];
  // The ini calls work on a current file and a current section, so both are chosen before the
  // write. The value -1 under a slot's number marks that entry for reload.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SettingsHist");
  ini_write_string_n(slot_b, "-1");
  // Drops the lines of the three opens above, so that the check below sees just what going back
  // causes.
  trace_.take();
  int32_t back = 1;
  XJBCKFWD(back);
  EXPECT_EQ(reader_runs(), std::vector<std::string>{"DXF options 0x30"}) << "b is read from its file";
  EXPECT_EQ(session_list.hist_count, 3);
  // From c at position 3 one step back leads to 2. The reload must fill b's own place and not add
  // a fourth entry.
  EXPECT_EQ(session_list.hist_current, 2);
  std::string name;
  retrieve_current_drawing_name(name);
  EXPECT_EQ(name, b);
  EXPECT_GT(XJCONT.highest[1], 0);
}

TEST_F(OpenDocumentTest, TheEnginesOwnDrawingFileOpensItsFirstSubDrawing) {
  // A drawing swapped out is a sub-drawing of VIEWHIST.DTA: open that file.
  const std::string a = copy_of("ezdxf__AC1003_LINE_Example.dxf", "a.dxf");
  ASSERT_EQ(open_document_file(a), 0);
  // Noted while a is still in the engine, because opening b puts b's lines in its place.
  const int32_t lines = XJCONT.highest[1];
  const std::string b = copy_of("ezdxf__AC1003_LINE_Example.dxf", "b.dxf");
  // Opening a second drawing is what swaps a out into VIEWHIST.DTA, so the copy below has to come
  // after it.
  ASSERT_EQ(open_document_file(b), 0);
  const std::string dta = tmp_.file("drawings/kept.dta");
  std::filesystem::copy_file(tmp_.file("work/VIEWHIST.DTA"), dta);
  EXPECT_EQ(open_document_file(dta), 0);
  EXPECT_EQ(session_list.hist_count, 3);
  EXPECT_EQ(XJCONT.highest[1], lines);

  ScopedBoxRecorder::requests().clear();
  const std::string broken = write("broken.dta", "not a drawing");
  // An unreadable drawing file returns 1 and shows the same text as a missing file, which returns
  // 0.
  EXPECT_EQ(open_document_file(broken), 1);
  EXPECT_EQ(session_list.hist_count, 3) << "no entry for a file that cannot be read";
  ASSERT_FALSE(ScopedBoxRecorder::requests().empty());
  EXPECT_EQ(ScopedBoxRecorder::requests().back().text, "Could not open file " + broken + ".");
}

}  // namespace

namespace {

TEST_F(OpenDocumentTest, ABlockFileOpensAsItsBlock) {
  // The import writes each block of a drawing as a block file of the work folder.
  ASSERT_EQ(open_document_file(copy_of("ezdxf__multi_insert_with_attribs.dxf", "flags.dxf")), 0);
  std::string block;
  // The search keeps the last block file it meets. It does not matter which, as the test goes on
  // to check just that the opened block has entities.
  for (const auto& e : std::filesystem::recursive_directory_iterator(tmp_.file("work")))
    if (e.path().extension() == ".DF3" || e.path().extension() == ".df3") block = e.path().string();
  ASSERT_FALSE(block.empty());
  const std::string copy = tmp_.file("drawings/flag.df3");
  std::filesystem::copy_file(block, copy);
  EXPECT_EQ(open_document_file(copy), 0);
  EXPECT_EQ(session_list.hist_count, 2);
  int32_t entities = 0;
  // Adds up the seven entity kinds, 0 to 6, because the kinds a block holds depend on which file
  // was found.
  for (int32_t kind = 0; kind < 7; ++kind) entities += XJCONT.highest[kind];
  EXPECT_GT(entities, 0) << "the block's entities are the drawing";
  ScopedBoxRecorder::requests().clear();
  EXPECT_EQ(open_document_file(write("broken.df3", "not a block file")), 1);
  EXPECT_EQ(session_list.hist_count, 2);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
}

TEST_F(OpenDocumentTest, ShutDownStopsWhenTheSaveOfMarkupsIsCancelled) {
  ASSERT_EQ(open_document_file(copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf")), 0);
  // Marks the current document as having unsaved markups, which makes the shutdown offer to save
  // them.
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)] = 1;
  // The save offer (dialog 5090) is answered with Cancel.
  QString caption;
  // Set before the shutdown, which does not return until the dialog is answered. The caption is
  // captured by reference and must live until then; control 2 is the Cancel button.
  when_modal_shown([&caption](QWidget* d) {
    caption = d->windowTitle();
    qobject_cast<QAbstractButton*>(dialog_item(d, 2))->click();
  });
  // A result of 2 tells the caller that the user cancelled and the program has to go on running.
  EXPECT_EQ(shutdown(), 2);
  EXPECT_EQ(session_list.hist_count, 1) << "nothing is closed";
  EXPECT_EQ(caption, "Save Markup Edits?");
  // The session list outlives the test, so the mark is taken off again before the tear-down and
  // the tests that follow.
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)] = 0;
}

// A drawing read from DXF is an ordinary drawing, and opening it after a
// document of another kind leaves nothing of that kind behind.
TEST_F(OpenDocumentTest, AnOpenedDxfIsAnOrdinaryDrawing) {
  // The three marks are set by hand, as if a plot, a DWF file and a raster document had been open.
  // Opening the DXF has to clear them, or the questions below would answer for the wrong kind.
  XJVWHD.plot_file = 1;
  XJVWHD.dwf_file = 1;
  XJVWHD.raster_document = 1;
  EXPECT_EQ(open_document_file(copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf")), 0);
  EXPECT_EQ(IS_DXFDWG_FILE(), 1);
  EXPECT_EQ(IS_VECTOR_DOCUMENT(), 1);
  EXPECT_EQ(IS_PLOT_FILE(), 0);
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "saved in model space";
}

// Drawing Info names the version of the DWG or DXF file that was read, for
// each version the corpus has, old DXF and new DWG alike.
TEST_F(OpenDocumentTest, DrawingInfoNamesTheVersionOfEveryDwgAndDxf) {
  const std::string corpus_dir = std::string(VT_TESTDATA) + "/corpus/";
  const std::pair<const char*, const char*> cases[] = {
      {"dxf/ezdxf__AC1003_LINE_Example.dxf", "AutoCAD 2.6"},
      {"dxf/ezdxf__Minimal_DXF_AC1006.dxf", "AutoCAD R10"},
      {"dxf/acadsharp__sample_AC1009_ascii.dxf", "AutoCAD R12/LT2"},
      {"dxf/ezdxf__small_r13.dxf", "AutoCAD R13/LT95"},
      {"dxf/ezdxf__small_r14.dxf", "AutoCAD R14/LT98/LT97"},
      {"dwg/acadsharp__sample_AC1014.dwg", "AutoCAD R14/LT98/LT97"},
      {"dwg/acadsharp__sample_AC1015.dwg", "AutoCAD 2000/2002"},
      {"dxf/acadsharp__sample_AC1015_ascii.dxf", "AutoCAD 2000/2002"},
      {"dwg/acadsharp__sample_AC1018.dwg", "AutoCAD 2004/2005/2006"},
      {"dwg/acadsharp__sample_AC1021.dwg", "AutoCAD 2007/2008/2009"},
      {"dwg/acadsharp__sample_AC1024.dwg", "AutoCAD 2010"},
      {"dwg/acadsharp__sample_AC1027.dwg", "AutoCAD 2013-2017"},
      {"dwg/acadsharp__sample_AC1032.dwg", "AutoCAD 2018 and later"},
      {"dxf/acadsharp__sample_AC1032_binary.dxf", "AutoCAD 2018 and later"},
  };
  for (const auto& [file, name] : cases) {
    // Each file is copied under its own name into the test's folder, so whatever the opening may
    // write beside a drawing stays out of the corpus.
    const std::string path = tmp_.file("drawings/" + std::filesystem::path(file).filename().string());
    std::filesystem::copy_file(corpus_dir + file, path, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(open_document_file(path), 0) << file;
    // The entries pile up from file to file, so the name must be that of the drawing just opened
    // and not of the first one.
    EXPECT_EQ(source_format_name(), name) << file;
  }
}

// A drawing saved on a layout is reported once as read on a layout, while
// paper space is shown.
TEST_F(OpenDocumentTest, ADrawingSavedOnALayoutIsReportedOnce) {
  EXPECT_EQ(open_document_file(copy_of("ezdxf__text_in_viewports.dxf", "sheet.dxf")), 0);
  const int32_t slot = IDX_CUR_HIST();
  const int32_t flags = session_list.slot_flags[slot];
  // Bit 2 of the slot's flags says that paper space is shown. Clearing it stands for a switch to
  // model space without running the layout commands.
  session_list.slot_flags[slot] = flags & ~2;
  // Asking while model space is shown must not use up the one report, as the next question still
  // expects 1.
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "model space shown";
  session_list.slot_flags[slot] = flags | 2;
  EXPECT_EQ(IS_ACAD_LAYOUT(), 1);
  // The first yes uses up the report, so the order of these questions is part of the test.
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "asked again";
  session_list.slot_flags[slot] = flags;

  EXPECT_EQ(open_document_file(copy_of("ezdxf__AC1003_LINE_Example.dxf", "plan.dxf")), 0);
  // Paper space being shown is not enough by itself: the drawing must also have been saved on a
  // layout, which this one was not.
  session_list.slot_flags[IDX_CUR_HIST()] |= 2;
  EXPECT_EQ(IS_ACAD_LAYOUT(), 0) << "saved in model space";
}

}  // namespace
