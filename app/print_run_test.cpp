// The print run on real drawings, headless, into PDF files read back with
// poppler-utils: one document per run, vectors, the starting drawing back,
// Cancel, failures that say so, and no-print layers off only on paper.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QThread>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document_open_environment.h"
#include "app/print_dialog_answer.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "app/testing/image_probes.h"
#include "app/testing/ink_compare.h"
#include "app/testing/private_print_scheduler.h"
#include "app/view_test_fixture.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/pen_colours.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "documents/document_kinds.h"
#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "documents/pdf_documents.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "print/command_line_printer.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "print/options_dialog_controls.h"
#include "print/print_job_info.h"
#include "print/print_settings.h"
#include "print/print_run.h"
#include "print/print_state.h"
#include "print/printer_output.h"
#include "resources/dialogs.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/pdf_tools.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "text/testing/font_fixture.h"
#include "testing/test_paths.h"
#include "views/named_views.h"
#include "views/view_commands.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

struct Line {
  double x1, y1, x2, y2;
  const char* layer = "0";
  int colour = 256;  // by layer
};

std::vector<std::string> g_boxes;
int32_t record_box(const MessageBoxRequest& request) {
  g_boxes.push_back(request.text);
  return kIdOk;
}

// A one-page A4 PDF document with a black block, and a 1000 x 800 PNG
// picture with a black block inside a white margin.
void write_sheet_and_picture(const std::string& pdf, const std::string& png) {
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(60, 200, 300, 400, Qt::black);
  }
  QImage picture(1000, 800, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter(&picture).fillRect(100, 100, 800, 600, Qt::black);
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
}

class PrintRun : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    g_boxes.clear();
    kept_hook_ = set_message_box_hook(record_box);
    print_list().clear();
    // The prints below choose the display unless a test picks another
    // range: the options dialog is given print_options()'s.
    print_options().print_range = 1;
  }
  void TearDown() override {
    set_print_progress_hook(nullptr);
    print_list().clear();
    set_message_box_hook(kept_hook_);
    env_.tear_down();
    ViewTest::TearDown();
  }
  // A DXF drawing of lines in the drawings folder.
  std::string dxf(const std::string& name, const std::vector<Line>& lines) {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (const Line& l : lines)
      out << "0\nLINE\n8\n" << l.layer << "\n62\n" << l.colour << "\n10\n" << l.x1 << "\n20\n" << l.y1 << "\n30\n0\n11\n" << l.x2
          << "\n21\n" << l.y2 << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
  }
  // A box with its diagonals, w wide and h high.
  std::string framed(const std::string& name, double w, double h) {
    return dxf(name, {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}, {0, 0, w, h}, {0, h, w, 0}});
  }
  // Save as PDF into path: run_print's answer. The Print dialog is
  // answered with the drawings the test put into the print list (the
  // current drawing when it is empty) and the layouts mode, the options
  // dialog with the range of print_options(); the orientation is the
  // setting's. The list the dialog made is not the next print's.
  int32_t save_pdf(const std::string& path) {
    set_pdf_file_name(path);
    print_choice().kept_orient = -1;
    PrintDialogAnswer answer(print_list(), print_options().layouts_mode);
    // The print options dialog is given the range the test chose, the
    // named-view range with all views.
    answer.set_options_act([range = print_options().print_range](QDialog* d) {
      if (auto* button = qobject_cast<QAbstractButton*>(dialog_item(d, range_button_of(range)))) button->click();
      if (auto* views = qobject_cast<QComboBox*>(dialog_item(d, kOptViewList)); views && range == 4)
        views->setCurrentIndex(0);
      if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) ok->click();
    });
    const int32_t result = run_print(8, 0);
    print_list().clear();
    return result;
  }

  ScopedTraceCapture trace_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
};

// The current drawing as shown: one page of vectors titled with the
// drawing's name, turned for the wide view; nothing stored or reloaded, the
// view's scale the same afterwards.
TEST_F(PrintRun, TheCurrentDrawingIsOnePageOfVectors) {
  ASSERT_EQ(open_document_file(framed("wide.dxf", 300, 100)), 0);
  const XjGscaBlock before = XJGSCA;
  const std::string pdf = tmp_.file("drawings/out.pdf");
  trace_.take();
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(last_print_outcome(), PrintOutcome::Printed);
  EXPECT_EQ(pdf_tools::pages(pdf), 1);
  EXPECT_EQ(pdf_tools::info(pdf, "Title"), "wide");
  const QSizeF page = pdf_tools::page_size(pdf, 1);
  EXPECT_GT(page.width(), page.height()) << "landscape for the wide view";
  const std::string svg = pdf_tools::svg(pdf, 1);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "no picture of the page";
  EXPECT_GT(dark_pixels(pdf_tools::render(pdf, 1, 50, tmp_.file("page"))), 100);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before.SX);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, before.X0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, before.Y0);
  const std::string trace = trace_.take();
  EXPECT_EQ(trace.find("VW_LOAD_DRAWING"), std::string::npos);
  EXPECT_EQ(session_list.hist_current, 1);
  for (const char* left : {".tmp"})
    for (const auto& e : std::filesystem::directory_iterator(tmp_.file("drawings")))
      EXPECT_EQ(e.path().string().find(left), std::string::npos) << e.path();
}

// Three listed drawings: one document of three pages, each page turned for
// its drawing; afterwards the starting drawing is current and in the title.
TEST_F(PrintRun, ThreeDrawingsMakeOneDocumentAndTheStartingDrawingComesBack) {
  ASSERT_EQ(open_document_file(framed("a.dxf", 300, 100)), 0);
  ASSERT_EQ(open_document_file(framed("b.dxf", 100, 300)), 0);
  ASSERT_EQ(open_document_file(framed("c.dxf", 200, 100)), 0);
  int32_t second = 2;
  GOTO_DRAWING(second);
  ASSERT_EQ(session_list.hist_current, 2);
  print_list() = {1, 2, 3};
  const std::string pdf = tmp_.file("drawings/all.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 3);
  const bool wide[] = {true, false, true};
  for (int p = 1; p <= 3; ++p) {
    const QSizeF size = pdf_tools::page_size(pdf, p);
    EXPECT_EQ(size.width() > size.height(), wide[p - 1]) << p;
    EXPECT_GT(dark_pixels(pdf_tools::render(pdf, p, 30, tmp_.file("page"))), 50) << p;
  }
  EXPECT_EQ(session_list.hist_current, 2);
  std::string name;
  retrieve_current_drawing_name(name);
  EXPECT_EQ(name, tmp_.file("drawings/b.dxf"));
  EXPECT_NE(frame_window()->windowTitle().toStdString().find("b.dxf"), std::string::npos)
      << frame_window()->windowTitle().toStdString();
  EXPECT_TRUE(frame_window()->isEnabled());
}

// The widths of the images pdfimages lists on the first page.
std::vector<int> first_page_image_widths(const std::string& pdf) {
  const std::string list = pdf_tools::run("pdfimages", {"-list", "-f", "1", "-l", "1", QString::fromStdString(pdf)});
  std::istringstream rows(list);
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);
  std::vector<int> widths;
  while (std::getline(rows, row)) {
    std::istringstream fields(row);
    int page = 0, number = 0, width = 0;
    std::string type;
    if (fields >> page >> number >> type >> width) widths.push_back(width);
  }
  return widths;
}

// PDF output of a raster image, or of a PDF document printed as shown,
// prints at 300 dpi instead of the printer's 2400 (the PDF document's page
// goes in as an image of that resolution); a PDF document printed whole and
// fitted, and the drawing after them, print at the printer's own (the whole
// PDF document's page an image of 600 dpi).
TEST_F(PrintRun, RasterAndPdfDocumentsPrintAtTheirOwnResolution) {
  const std::string source = tmp_.file("drawings/Sheet.pdf"), png = tmp_.file("drawings/picture.png");
  ASSERT_NO_FATAL_FAILURE(write_sheet_and_picture(source, png));
  ASSERT_EQ(open_document_file(source), 0);
  ASSERT_EQ(IS_PDF_DOCUMENT(), 1);
  ASSERT_EQ(open_document_file(png), 0);
  ASSERT_EQ(INQ_HAS_BASE_BITMAP(), 1);
  ASSERT_EQ(open_document_file(framed("c.dxf", 200, 100)), 0);
  print_list() = {1, 2, 3};
  trace_.take();
  const std::string pdf = tmp_.file("drawings/all.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 3);
  for (int p = 1; p <= 3; ++p) EXPECT_GT(dark_pixels(pdf_tools::render(pdf, p, 30, tmp_.file("page"))), 50) << p;
  EXPECT_EQ(session_list.hist_current, 3);
  // An item's own resolution is set as its page starts and undone as it
  // ends.
  const auto steps = [this] {
    std::vector<std::string> kept;
    std::istringstream lines(trace_.take());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("PDF output", 0) == 0 || line.rfind("SET_OUTPUT_TO_PRINTER", 0) == 0) kept.push_back(line);
    return kept;
  };
  EXPECT_EQ(steps(), (std::vector<std::string>{"SET_OUTPUT_TO_PRINTER :", "SET_OUTPUT_TO_PRINTER :",
                                               "PDF output at 300 dpi", "PDF output back at 2400 dpi",
                                               "SET_OUTPUT_TO_PRINTER :"}));
  const std::vector<int> whole = first_page_image_widths(pdf);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_GT(whole[0], 4000) << "the whole PDF document fitted is printed at 600 dpi";

  // The PDF document as shown: its page, on the portrait A4 it chose, is an
  // image no wider than A4's usable width at 300 dpi (8.27 inches at most).
  print_list().clear();
  int32_t first = 1;
  GOTO_DRAWING(first);
  ASSERT_EQ(IS_PDF_DOCUMENT(), 1);
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(steps(), (std::vector<std::string>{"SET_OUTPUT_TO_PRINTER :", "PDF output at 300 dpi",
                                               "PDF output back at 2400 dpi"}));
  const std::vector<int> shown = first_page_image_widths(pdf);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_GT(shown[0], 1000);
  EXPECT_LE(shown[0], 2481);
  EXPECT_GT(dark_pixels(pdf_tools::render(pdf, 1, 30, tmp_.file("page"))), 50);
}

// A print keeps the window's picture to put back afterwards. A hand-over
// from a later start that asks for no print (no files and no switches here)
// leaves nothing behind that would make the user's next print keep none.
TEST_F(PrintRun, APrintAfterAHandOverKeepsThePictureOfTheWindow) {
  ASSERT_EQ(open_document_file(framed("a.dxf", 300, 100)), 0);
  const std::string pdf = tmp_.file("drawings/a.pdf");
  for (const bool handed_over : {true, false, true}) {
    if (handed_over) {
      ArgList list{"main.exe"};
      run_remote_arguments(list, "/");
    }
    ASSERT_EQ(graphics_device.background_exists, 1);
    ASSERT_NE(graphics_device.screen.image(), nullptr);
    graphics_device.screen.image()->fill(QColor(0, 0, 255));
    graphics_device.background_bitmap.fill(QColor(255, 0, 0));
    ASSERT_EQ(save_pdf(pdf), 1) << handed_over;
    // The kept picture is the window's (blue), not what was kept before (red).
    EXPECT_EQ(graphics_device.background_bitmap.pixelColor(0, 0), QColor(0, 0, 255)) << handed_over;
    EXPECT_EQ(take_remote_command_flag(), 0) << handed_over;
  }
}

// Cancel as soon as the progress dialog shows: the run ends after the first
// item, no further drawing is loaded, the starting drawing is back and the
// old PDF of that name stays.
TEST_F(PrintRun, CancelEndsTheRunAndKeepsTheOldFile) {
  ASSERT_EQ(open_document_file(framed("a.dxf", 300, 100)), 0);
  ASSERT_EQ(open_document_file(framed("b.dxf", 100, 300)), 0);
  ASSERT_EQ(open_document_file(framed("c.dxf", 200, 100)), 0);
  const std::string pdf = tmp_.write("drawings/all.pdf", "old");
  print_list() = {1, 2, 3};
  static int shown = 0;
  shown = 0;
  set_print_progress_hook([](QWidget* dialog) {
    ++shown;
    EXPECT_EQ(dialog->windowTitle(), "Printing ...");
    qobject_cast<QPushButton*>(dialog_item(dialog, 2))->click();
  });
  trace_.take();
  EXPECT_EQ(save_pdf(pdf), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(last_print_outcome(), PrintOutcome::Cancelled);
  EXPECT_EQ(tmp_.read("drawings/all.pdf"), "old");
  EXPECT_EQ(session_list.hist_current, 3);
  const std::string trace = trace_.take();
  EXPECT_EQ(trace.find("print item 2"), std::string::npos) << trace;
  EXPECT_NE(trace.find("print item 1"), std::string::npos);
  EXPECT_TRUE(g_boxes.empty()) << "a cancel is no failure";
}

// Output that cannot be written fails and says so: into a missing folder the
// printer does not open ("Error on opening printer."), a read-only file is
// not replaced; nothing is written and the starting drawing stays current.
TEST_F(PrintRun, OutputThatCannotBeWrittenFails) {
  ASSERT_EQ(open_document_file(framed("a.dxf", 300, 100)), 0);
  ASSERT_EQ(open_document_file(framed("b.dxf", 100, 300)), 0);
  const std::string locked = tmp_.write("drawings/locked.pdf", "kept");
  ::chmod(locked.c_str(), 0444);
  struct Case {
    const char* what;
    std::string path;
    const char* said;
  };
  const Case cases[] = {
      {"missing folder", tmp_.file("missing/x.pdf"), "could not be written: No such file or directory"},
      {"read-only file", locked, "could not be written: "},
  };
  for (const Case& c : cases) {
    for (const std::vector<int32_t>& list : {std::vector<int32_t>{}, std::vector<int32_t>{1, 2}}) {
      print_list() = list;
      g_boxes.clear();
      trace_.take();
      EXPECT_EQ(save_pdf(c.path), -1) << c.what;
      EXPECT_EQ(last_print_outcome(), PrintOutcome::Failed) << c.what;
      const std::string said = trace_.take();
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << "\n" << said;
      EXPECT_NE(said.find("The PDF file " + c.path), std::string::npos) << c.what << "\n" << said;
      EXPECT_EQ(session_list.hist_current, 2) << c.what;
      EXPECT_TRUE(frame_window()->isEnabled());
    }
  }
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("missing")));
  EXPECT_EQ(tmp_.read("drawings/locked.pdf"), "kept");
  for (const auto& e : std::filesystem::directory_iterator(tmp_.file("drawings")))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  ::chmod(locked.c_str(), 0644);
}

// A layer that is on and marked not for printing is off on paper and on
// again afterwards; one that is off and marked stays off.
TEST_F(PrintRun, NoPrintLayersAreOffOnlyOnPaper) {
  ASSERT_EQ(open_document_file(dxf("layers.dxf", {{0, 0, 100, 0, "KEEP"},
                                                  {0, 0, 0, 100, "KEEP"},
                                                  {100, 0, 100, 100, "NOPRINT"},
                                                  {0, 100, 100, 100, "NOPRINT"},
                                                  {10, 10, 90, 90, "OFFMARKED"}})),
            0);
  auto index = [](const char* name) {
    FixedText<kLayerNameLength> n(name);
    return IDX_LAYER(n);
  };
  int32_t noprint = index("NOPRINT"), offmarked = index("OFFMARKED");
  ASSERT_GT(noprint, 0);
  ASSERT_GT(offmarked, 0);
  int32_t marked_on = kLayerShown | kLayerNotPrinted, marked_off = kLayerNotPrinted;
  STORE_LAYER_ONOFF(noprint, marked_on);
  STORE_LAYER_ONOFF(offmarked, marked_off);
  const std::string pdf = tmp_.file("drawings/layers.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QImage page = pdf_tools::render(pdf, 1, 40, tmp_.file("page"));
  ASSERT_FALSE(page.isNull());
  // What prints is an L: the left and bottom edges of the square; its right
  // and top edges and the diagonal of the layer that is off do not.
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  ASSERT_GT(box.width(), 40);
  EXPECT_NEAR(box.height(), box.width(), 4) << "the left edge runs the square's height";
  EXPECT_GT(dark_pixels(page, QRect(box.left(), box.top(), 3, box.height())), box.height() / 2) << "left edge";
  EXPECT_EQ(dark_pixels(page, QRect(box.right() - 3, box.top(), 4, box.height() - 6)), 0) << "right edge";
  EXPECT_EQ(dark_pixels(page, QRect(box.left() + 6, box.top(), box.width() - 6, 4)), 0) << "top edge";
  EXPECT_EQ(dark_pixels(page, box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4)), 0)
      << "diagonal";
  int32_t state = 0;
  GET_LAYER_STATE(noprint, state);
  EXPECT_EQ(state, marked_on);
  GET_LAYER_STATE(offmarked, state);
  EXPECT_EQ(state, marked_off);
}

// Every named view of the drawing, one page each in one document, each
// turned for its view's shape and showing only what lies in it; the view's
// name in the progress dialog; the range and the drawing's view afterwards
// as before.
TEST_F(PrintRun, EveryNamedViewIsOnePageOfOneDocument) {
  // Left: a wide box 300 x 100 with its diagonals; right, far away: a tall
  // box 100 x 300. The views "WIDE" and "TALL" frame one box each.
  const std::string path = tmp_.file("drawings/views.dxf");
  {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVIEW\n70\n2\n";
    const struct {
      const char* name;
      double cx, cy, w, h;
    } views[] = {{"WIDE", 150, 50, 310, 110}, {"TALL", 2050, 150, 110, 310}};
    for (const auto& v : views)
      out << "0\nVIEW\n2\n" << v.name << "\n70\n0\n40\n" << v.h << "\n10\n" << v.cx << "\n20\n" << v.cy
          << "\n41\n" << v.w << "\n11\n0\n21\n0\n31\n1\n12\n0\n22\n0\n32\n0\n";
    out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const Line lines[] = {{0, 0, 300, 0},       {300, 0, 300, 100},     {300, 100, 0, 100},   {0, 100, 0, 0},
                          {0, 0, 300, 100},     {0, 100, 300, 0},       {2000, 0, 2100, 0},   {2100, 0, 2100, 300},
                          {2100, 300, 2000, 300}, {2000, 300, 2000, 0}, {2000, 0, 2100, 300}, {2000, 300, 2100, 0}};
    for (const Line& l : lines)
      out << "0\nLINE\n8\n0\n10\n" << l.x1 << "\n20\n" << l.y1 << "\n30\n0\n11\n" << l.x2 << "\n21\n" << l.y2
          << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_EQ(open_document_file(path), 0);
  ASSERT_EQ(NUM_NAMED_VIEWS(), 2);
  const XjGscaBlock before = XJGSCA;
  print_options().print_range = 4;
  static std::vector<std::string> shown_views;
  shown_views.clear();
  set_print_progress_hook([](QWidget* dialog) {
    if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog, 5282))) shown_views.push_back(label->text().toStdString());
  });
  const std::string pdf = tmp_.file("drawings/views.pdf");
  const int32_t printed = save_pdf(pdf);
  print_options().print_range = 1;
  ASSERT_EQ(printed, 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 2);
  EXPECT_EQ(pdf_tools::info(pdf, "Title"), "views");
  EXPECT_EQ(print_job_info().pages_printed, 2) << "the print monitor counts the views";
  const bool wide[] = {true, false};
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    const QSizeF size = pdf_tools::page_size(pdf, p);
    EXPECT_EQ(size.width() > size.height(), wide[p - 1]);
    // The view's box alone fills the page: the ink has the box's shape
    // (3 : 1 or 1 : 3; both boxes together would be 7 : 1) and spans most
    // of the page one way.
    const QImage page = pdf_tools::render(pdf, p, 30, tmp_.file("page"));
    ASSERT_FALSE(page.isNull());
    QRect box;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    ASSERT_GT(box.height(), 0);
    EXPECT_NEAR(double(box.width()) / box.height(), wide[p - 1] ? 3.0 : 1.0 / 3.0, 0.15);
    EXPECT_GT(std::max(double(box.width()) / page.width(), double(box.height()) / page.height()), 0.8);
  }
  EXPECT_EQ(shown_views, (std::vector<std::string>{"WIDE"})) << "the dialog shows once, with the first view";
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before.SX);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, before.X0);
  EXPECT_EQ(more_to_print(), 0);
}

// "All Layouts / Pages" on a PDF document of five pages shown at page 3,
// zoomed in: a five-page document from page 1 (page k of the source has k
// bars), then page 3 shown again with the view as it was.
TEST_F(PrintRun, AllPagesOfAPdfDocumentPrintFromPageOne) {
  const std::string source = tmp_.file("drawings/Pages.pdf");
  {
    QPdfWriter writer(QString::fromStdString(source));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int k = 1; k <= 5; ++k) {
      if (k > 1) writer.newPage();
      for (int bar = 0; bar < k; ++bar) painter.fillRect(60 + bar * 90, 200, 30, 400, Qt::black);
    }
  }
  ASSERT_EQ(open_document_file(source), 0);
  ASSERT_EQ(IS_PDF_DOCUMENT(), 1);
  set_pdf_page(3);
  ASSERT_EQ(pdf_current_page(), 3);
  double zoomed[6] = {XJGSCA.X0 + 60, XJGSCA.X0 + 10, XJGSCA.Y0 + 40, XJGSCA.Y0 + 10, 0, 0};
  ZOOM_TO_RANGE(zoomed);
  const XjGscaBlock before = XJGSCA;
  print_options().layouts_mode = 1;
  static std::vector<std::string> shown_pages;
  shown_pages.clear();
  set_print_progress_hook([](QWidget* dialog) {
    if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog, 410))) shown_pages.push_back(label->text().toStdString());
  });
  const std::string pdf = tmp_.file("drawings/all.pdf");
  const int32_t printed = save_pdf(pdf);
  print_options().layouts_mode = 0;
  ASSERT_EQ(printed, 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 5);
  // A PDF document printed to PDF is titled by the free numbered name of its
  // copy, never its own.
  EXPECT_EQ(pdf_tools::info(pdf, "Title"), "Pages001");
  EXPECT_EQ(print_job_info().pages_printed, 5) << "the print monitor counts the pages";
  for (int p = 1; p <= 5; ++p) {
    const QImage page = pdf_tools::render(pdf, p, 20, tmp_.file("page"));
    ASSERT_FALSE(page.isNull());
    // Dark runs along the row through the bars' middles.
    int runs = 0;
    bool dark = false;
    const int y = page.height() / 2;
    for (int x = 0; x < page.width(); ++x) {
      const bool now = qGray(page.pixel(x, y)) < 128;
      runs += now && !dark ? 1 : 0;
      dark = now;
    }
    EXPECT_EQ(runs, p) << "page " << p;
  }
  EXPECT_EQ(shown_pages, (std::vector<std::string>{"Page 1 / 5"}));
  int32_t shown = 0, count = 0;
  GET_PDF_PAGES(shown, count);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before.SX);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, before.X0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, before.Y0);
  EXPECT_EQ(session_list.hist_current, 1);
  EXPECT_TRUE(frame_window()->isEnabled());
  tmp_.write("drawings/Pages001.pdf", "%PDF");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(pdf_tools::info(pdf, "Title"), "Pages002");
}

// "All Layouts / Pages" on a drawing shown on its second page (a layout):
// model space and each layout one page of one document from model space,
// the dialog naming it; then that layout is shown again with its view.
TEST_F(PrintRun, AllLayoutsOfADrawingPrintAndItsLayoutComesBack) {
  // Saved in model space with three layouts: four pages. The raster image
  // it names is not shipped: the question to locate it is answered No.
  ScopedBoxRecorder boxes;
  ScopedBoxRecorder::answer() = kIdNo;
  ASSERT_EQ(open_document_file(std::string(VT_TESTDATA) + "/corpus/dxf/acadsharp__sample_AC1018_ascii.dxf"), 0);
  goto_layout_page(2);
  ASSERT_EQ(IS_PAPER_SPACE_ON(), 1);
  int32_t page = 0, layouts = 0;
  const int32_t count = INQ_CUR_DRWG_PAGES(page, layouts);
  ASSERT_EQ(count, 4);
  ASSERT_EQ(layouts, 1);
  ASSERT_EQ(page, 2);
  const XjGscaBlock before = XJGSCA;
  print_options().layouts_mode = 1;
  static std::vector<std::string> shown_layouts;
  shown_layouts.clear();
  set_print_progress_hook([](QWidget* dialog) {
    if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog, 410))) shown_layouts.push_back(label->text().toStdString());
  });
  const std::string pdf = tmp_.file("drawings/layouts.pdf");
  const int32_t printed = save_pdf(pdf);
  print_options().layouts_mode = 0;
  ASSERT_EQ(printed, 1);
  ASSERT_EQ(pdf_tools::pages(pdf), count);
  EXPECT_GT(dark_pixels(pdf_tools::render(pdf, 1, 30, tmp_.file("page"))), 50) << "the model";
  ASSERT_EQ(shown_layouts.size(), 1u);
  EXPECT_EQ(shown_layouts[0], "Model Space");
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 1) << "the layout shown before";
  int32_t after = 0;
  INQ_CUR_DRWG_PAGES(after, layouts);
  EXPECT_EQ(after, page);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before.SX);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, before.X0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, before.Y0);
  EXPECT_TRUE(frame_window()->isEnabled());
}

// The ink of a rendered page: its bounding box. Thin lines render grey:
// anything clearly darker than the paper is ink.
bool inked(QRgb pixel) { return qGray(pixel) < 200; }
QRect ink_box(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (inked(page.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

// What a page shows of a plot sheet below: '-' a horizontal stroke, '|' a
// vertical one, '/' a diagonal.
char stroke_on(const QImage& page) {
  const QRect ink = ink_box(page);
  if (ink.width() > 4 * ink.height()) return '-';
  if (ink.height() > 4 * ink.width()) return '|';
  return '/';
}

// "All Layouts / Pages" on a plot of three sheets shown at its second one:
// in mode 1 every sheet is one page, from the first, also when the list
// names the sheets (each prints once); in mode 2 the print selection
// chooses the sheets: the one shown, or those listed. The sheet shown is
// current again afterwards.
TEST_F(PrintRun, APlotsSheetsPrintAsItsPages) {
  const std::string plot = tmp_.file("drawings/sheets.plt");
  std::ofstream(plot) << "IN;PU0,0;PD400,0;PU;PG;PU0,0;PD0,400;PU;PG;PU0,0;PD400,400;PU;PG;";
  ASSERT_EQ(open_document_file(plot), 0);
  ASSERT_EQ(session_list.hist_count, 3);
  int32_t second = 2;
  GOTO_DRAWING(second);
  struct Case {
    int32_t mode;
    std::vector<int32_t> list;
    std::string pages;
  };
  const Case cases[] = {
      {1, {}, "-|/"}, {1, {1, 2, 3}, "-|/"}, {2, {}, "|"}, {2, {1, 3}, "-/"}, {0, {}, "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.list.size() << " listed");
    write_ini(user_ini_path(), "Print", "PrintAllLayouts", std::to_string(c.mode).c_str());
    print_options().layouts_mode = c.mode;
    print_list() = c.list;
    const std::string pdf = tmp_.file("drawings/sheets.pdf");
    const int32_t printed = save_pdf(pdf);
    print_options().layouts_mode = 0;
    ASSERT_EQ(printed, 1);
    std::string pages;
    for (int p = 1; p <= pdf_tools::pages(pdf); ++p) pages += stroke_on(pdf_tools::render(pdf, p, 60, tmp_.file("page")));
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(session_list.hist_current, 2);
  }
  write_ini(user_ini_path(), "Print", "PrintAllLayouts", "0");
  print_choice().print_all_layouts = 0;
}

// "Rotate" of the print settings turns the current drawing a quarter turn
// on paper, and only there: a wide frame prints tall, and the view is the
// same afterwards.
TEST_F(PrintRun, TheRotateSettingTurnsTheCurrentDrawingOnPaperOnly) {
  ASSERT_EQ(open_document_file(framed("wide.dxf", 300, 100)), 0);
  const XjGscaBlock before = XJGSCA;
  const double angle = XJGROT.ROTANG;
  write_ini(user_ini_path(), "Print", "Rotate", "90");
  const std::string pdf = tmp_.file("drawings/turned.pdf");
  print_options().print_range = 0;
  const int32_t printed = save_pdf(pdf);
  print_options().print_range = 1;
  write_ini(user_ini_path(), "Print", "Rotate", "0");
  print_choice().print_rotate = 0;
  ASSERT_EQ(printed, 1);
  const QRect ink = ink_box(pdf_tools::render(pdf, 1, 30, tmp_.file("page")));
  EXPECT_GT(ink.height(), 2 * ink.width()) << "turned: " << ink.width() << " x " << ink.height();
  EXPECT_EQ(XJGROT.ROTANG, angle);
  EXPECT_DOUBLE_EQ(XJGSCA.SX, before.SX);
  EXPECT_DOUBLE_EQ(XJGSCA.X0, before.X0);
  EXPECT_DOUBLE_EQ(XJGSCA.Y0, before.Y0);
}

// Closing the printer gives the screen its state back whatever the last
// printed line was (lines of every weight here): a pen one pixel wide,
// solid, in the normal mode, and the view exactly as it was with its pick
// tolerances, also after a run over other drawings, which loads the
// starting one again (its view came back as the window's size had fitted
// it when it was opened, not as it was shown when the print began).
TEST_F(PrintRun, ClosingThePrinterPutsTheScreensPenViewAndTolerancesBack) {
  ASSERT_EQ(open_document_file(framed("frame.dxf", 300, 100)), 0);
  ASSERT_EQ(open_document_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__valid_lineweights.dxf"), 0);
  for (const std::vector<int32_t>& list : {std::vector<int32_t>{}, std::vector<int32_t>{1, 2}}) {
    SCOPED_TRACE(list.size());
    // The window settles first: a view sized anew has tolerances of its own.
    for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
    const double tolerance = XJTOLE.T1, doubled = XJTOLE.T2;
    const XjGscaBlock view = XJGSCA;
    print_list() = list;
    ASSERT_EQ(save_pdf(tmp_.file("drawings/weights.pdf")), 1);
    EXPECT_EQ(graphics_device.pen_width, 1);
    EXPECT_EQ(graphics_device.line_style, 0);
    EXPECT_EQ(graphics_device.pen_mode, 0);
    EXPECT_EQ(XJGSCA.SX, view.SX);
    EXPECT_EQ(XJGSCA.X0, view.X0);
    EXPECT_EQ(XJGSCA.Y0, view.Y0);
    EXPECT_EQ(XJTOLE.T1, tolerance);
    EXPECT_EQ(XJTOLE.T2, doubled);
  }
}

// File > Print on a printer of a real print queue (a private scheduler whose
// queue writes its jobs into the test's folder), the printer chosen as the
// last one printed on: the queue's job is one page that shows what the view
// shows.
TEST_F(PrintRun, ThePrintCommandPrintsThroughAPrintQueue) {
  const std::string missing = PrivatePrintScheduler::missing();
  if (!missing.empty()) GTEST_SKIP() << "No private print scheduler can run here: " << missing;
  PrivatePrintScheduler cups(tmp_);
  std::string why;
  ASSERT_TRUE(cups.start(why)) << why;
  const std::string job = tmp_.file("office.pdf");
  ASSERT_EQ(cups.add_queue("Office", job), "");
  ProcessPointedAtScheduler pointed(cups.socket());
  // The engine finds its stroke fonts where the build puts them, as the
  // installed program does: the drawing's text is drawn in its font on the
  // screen and on paper (without any stroke font it is shown as a box,
  // which this comparison is not about). Run after other cases a font was
  // in memory already; run alone, it was not.
  struct ProgramFolder {
    std::string kept = XJPAWD.program_dir.str();
    int32_t kept_len = XJPAWD.program_dir_len;
    ProgramFolder() { use_built_font_folder(); }
    ~ProgramFolder() {
      XJPAWD.program_dir.assign(kept);
      XJPAWD.program_dir_len = kept_len;
    }
  } fonts;
  ASSERT_EQ(open_document_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__bin_dxf_r2000.dxf"), 0);
  for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
  const QImage screen = graphics_device.front.copy();
  write_ini(user_ini_path(), "Print", "LastPrinter", "Office");
  print_job.printer_name = "Office";
  print_job.pdf_printer = 0;
  print_run_flags = PrintRunFlags{};
  std::string chosen;
  {
    PrintDialogAnswer answer([&chosen](QPrintDialog* d) {
      chosen = d->printer()->printerName().toStdString();
      choose_print_drawings(d, {}, 0);
      d->accept();
    });
    EXPECT_EQ(run_print(0, 0), 1);
  }
  EXPECT_EQ(chosen, "Office") << "the queue is the dialog's printer";
  EXPECT_EQ(last_print_outcome(), PrintOutcome::Printed);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000 && !(cups.tool("lpstat", {"-o"}).empty() && std::filesystem::exists(job) &&
                                      std::filesystem::file_size(job) > 0))
    QThread::msleep(100);
  ASSERT_TRUE(std::filesystem::exists(job)) << "no job output; scheduler log:\n" << cups.log();
  EXPECT_EQ(pdf_tools::pages(job), 1);
  const InkAgreement a = compare_page_with_picture(job, 0, screen);
  EXPECT_EQ(a.trouble, "");
  EXPECT_GE(a.picture_in_page, 0.97) << "ink " << a.picture_ink << " / " << a.page_ink;
  EXPECT_GE(a.page_in_picture, 0.97) << "ink " << a.picture_ink << " / " << a.page_ink;

  // The queue refusing jobs: the command fails, says so, and nothing more
  // reaches the queue's file.
  cups.tool("cupsreject", {"Office"});
  const auto printed_before = std::filesystem::file_size(job);
  g_boxes.clear();
  {
    PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
    run_print(0, 0);
  }
  EXPECT_EQ(last_print_outcome(), PrintOutcome::Failed);
  ASSERT_FALSE(g_boxes.empty()) << "nothing said";
  EXPECT_NE(g_boxes.back().find("Office"), std::string::npos) << g_boxes.back();
  EXPECT_NE(g_boxes.back().find("refused"), std::string::npos) << g_boxes.back();
  QThread::msleep(500);
  EXPECT_EQ(std::filesystem::file_size(job), printed_before);
}

// The page has one margin on all four sides: PDF output, all of whose page
// is printable, keeps half of 1.25 % of the shorter side (31 of A4's 4960
// dots at 600 dpi) free around the usable area that the drawing fits.
TEST_F(PrintRun, TheDrawingFitsTheUsableAreaInsideTheMargin) {
  ASSERT_EQ(open_document_file(framed("wide.dxf", 300, 100)), 0);
  const std::string pdf = tmp_.file("drawings/margin.pdf");
  print_options().print_range = 0;
  const int32_t printed = save_pdf(pdf);
  print_options().print_range = 1;
  ASSERT_EQ(printed, 1);
  const QImage page = pdf_tools::render(pdf, 1, 100, tmp_.file("page"));
  ASSERT_FALSE(page.isNull());
  ASSERT_GT(page.width(), page.height());
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
  const double margin = 31.0 / 600.0 * 100.0;  // in pixels of the rendering
  EXPECT_NEAR(ink.left(), margin, 1.5);
  EXPECT_NEAR(page.width() - 1 - ink.right(), margin, 1.5);
  EXPECT_NEAR(ink.center().y(), page.height() / 2.0, 1.5) << "centred in the usable height";
}

// With a multi-page layout the sheet gets the decorations its settings ask
// for: the border on its outer edges, the full grid lines, corner ticks
// reaching out into the margin, the sheet number at the bottom. Probed at
// 600 dpi above a diagonal that leaves the sheet's top edge free: in the
// middle of that edge, and left of the sheet where only the corner ticks
// reach.
TEST_F(PrintRun, SheetDecorationsFollowTheGridSettings) {
  ASSERT_EQ(open_document_file(dxf("diagonal.dxf", {{0, 0, 100, 100}})), 0);
  struct Case {
    const char* what;
    int32_t grid_on, border, full_grid, corners, numbers;
    bool middle, outside, number;
  };
  const Case cases[] = {
      {"no multi-page layout", 0, 1, 1, 1, 1, false, false, false},
      {"border", 1, 1, 0, 0, 0, true, false, false},
      {"full grid lines", 1, 0, 1, 0, 0, true, false, false},
      {"corner ticks", 1, 0, 0, 1, 0, false, true, false},
      {"sheet number", 1, 0, 0, 0, 1, false, false, true},
  };
  const PrintSettings kept = print_settings();
  const std::string pdf = tmp_.file("drawings/grid.pdf");
  print_options().print_range = 0;
  // The square range fills the sheet's width and is centred down the
  // portrait page: the sheet's top edge lies 31 dots of 1/600 inch (the
  // margin) and half of the usable height left over (6954 - 4898) / 2 = 1028
  // dots below the page's top edge.
  const int top_edge = 31 + 1028;
  const auto dark_in = [&](QRect box) {
    const QImage part = pdf_tools::render(pdf, 1, 600, tmp_.file("page"), box);
    int dark = 0;
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x) dark += qGray(part.pixel(x, y)) < 200 ? 1 : 0;
    return dark > 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSettings& s = print_settings();
    s.grid_on = c.grid_on;
    s.grid_border = c.border;
    s.full_grid = c.full_grid;
    s.grid_corners = c.corners;
    s.sheet_numbers = c.numbers;
    // The stored settings are read as each print starts.
    const std::string ini = tmp_.file("vtuser.ini");
    write_ini(ini, "Print", "PrnGridBorder", c.border ? "1" : "0");
    write_ini(ini, "Print", "PrnFullGrid", c.full_grid ? "1" : "0");
    write_ini(ini, "Print", "PrnGridCorners", c.corners ? "1" : "0");
    write_ini(ini, "Print", "PrnGridSheetNumbers", c.numbers ? "1" : "0");
    ASSERT_EQ(save_pdf(pdf), 1);
    ASSERT_FALSE(pdf_tools::page_size(pdf, 1).width() > pdf_tools::page_size(pdf, 1).height());
    EXPECT_EQ(dark_in(QRect(2470, top_edge - 7, 20, 15)), c.middle);
    EXPECT_EQ(dark_in(QRect(6, top_edge - 7, 20, 15)), c.outside);
    EXPECT_EQ(pdf_tools::text(pdf, 1).find("1-1 (1)") != std::string::npos, c.number);
  }
  print_options().print_range = 1;
  print_settings() = kept;
}

// The colour setting of the user ini: a red line prints red, and black with
// "color" 0.
TEST_F(PrintRun, TheColourSettingPrintsInColourOrBlack) {
  const int32_t kept_black_white = graphics_device.black_white;
  graphics_device.black_white = 0;
  ASSERT_EQ(open_document_file(dxf("red.dxf", {{0, 0, 300, 0, "0", 1}, {0, 0, 300, 100, "0", 1}})), 0);
  // Light pens print darker through the pen map, as the program's start
  // reads it: each pen its own here.
  load_map_print_pens();
  // The pens' colours, as the program's start sets them.
  for (int32_t pen = 1; pen <= 300; ++pen) {
    int32_t rgb = pen_colour_rgb(pen);
    set_palette_pen(pen, rgb);
  }
  const std::string pdf = tmp_.file("drawings/red.pdf");
  const auto red_pixels = [&] {
    // One-dot lines: rendered at the printer's resolution to keep them whole.
    const QImage page = pdf_tools::render(pdf, 1, 300, tmp_.file("page"));
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb p = page.pixel(x, y);
        red += qRed(p) > qGreen(p) + 60 ? 1 : 0;
      }
    return red;
  };
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_GT(red_pixels(), 100) << "a fresh ini prints in colour";
  write_ini(tmp_.file("vtuser.ini"), "Print", "color", "0");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(red_pixels(), 0);
  EXPECT_GT(dark_pixels(pdf_tools::render(pdf, 1, 100, tmp_.file("page"))), 100);
  graphics_device.black_white = kept_black_white;
}

// A fixed orientation setting holds for PDF output whatever the view's
// shape, and a view turned a quarter turn does not switch it; the plan
// rotation is off while printing and back afterwards. The automatic
// setting turns the page for the view.
TEST_F(PrintRun, AFixedOrientationHoldsForPdfOutput) {
  ASSERT_EQ(open_document_file(framed("tall.dxf", 100, 300)), 0);
  const int32_t kept = viewer_prefs.page_orientation;
  const std::string pdf = tmp_.file("drawings/fixed.pdf");
  struct Case {
    int32_t setting;
    bool turned, landscape;
  };
  const Case cases[] = {{3, false, false}, {2, false, true}, {2, true, true}, {1, true, false}};
  print_options().print_range = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting * 10 + (c.turned ? 1 : 0));
    viewer_prefs.page_orientation = c.setting;
    const XjGrotBlock turned{90.0, 1.0, 0.0, 1};
    if (c.turned) XJGROT = turned;
    ASSERT_EQ(save_pdf(pdf), 1);
    EXPECT_EQ(pdf_tools::page_size(pdf, 1).width() > pdf_tools::page_size(pdf, 1).height(), c.landscape);
    EXPECT_EQ(XJPRNT.print_rotated, 0);
    if (c.turned) {
      EXPECT_DOUBLE_EQ(XJGROT.ROTSIN, 1.0) << "the plan rotation is back";
      EXPECT_EQ(XJGROT.IROT, 1);
      XJGROT = XjGrotBlock{};
    }
  }
  print_options().print_range = 1;
  viewer_prefs.page_orientation = kept;
}

// The shaded view prints as its rendered picture on one sheet: one page
// holding one image; the view stays shaded.
TEST_F(PrintRun, TheShadedViewPrintsAsItsPicture) {
  const std::string path = tmp_.write(
      "drawings/face.dxf",
      "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n62\n3\n"
      "10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n12\n100\n22\n100\n32\n0\n13\n0\n23\n100\n33\n0\n"
      "0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(open_document_file(path), 0);
  // Shading needs the colour view.
  const int32_t kept_black_white = graphics_device.black_white;
  graphics_device.black_white = 0;
  // The administrator allows shaded prints.
  write_ini(tmp_.file("vtuser.ini"), "Run", "ShadedPrint", "1");
  ASSERT_EQ(check_print_permission(0), 0);
  TOGGLE_RENDER();
  int32_t shown = -1;
  ASSERT_EQ(IMODE_RENDER(shown), 1);
  const std::string pdf = tmp_.file("drawings/face.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(pdf_tools::pages(pdf), 1);
  EXPECT_EQ(pdf_tools::image_count(pdf), 1) << "the rendered picture";
  const QImage page = pdf_tools::render(pdf, 1, 30, tmp_.file("page"));
  int coloured = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) coloured += qGray(page.pixel(x, y)) < 240 ? 1 : 0;
  EXPECT_GT(coloured, 100);
  EXPECT_EQ(IMODE_RENDER(shown), 1);
  TOGGLE_RENDER();
  graphics_device.black_white = kept_black_white;
}

// Single pixels print: a line of the dotted line type prints as a row of
// separate dots, and a line of no length below it prints as the one-pixel
// point it is (PDF paints no stroke of a path of one point).
TEST_F(PrintRun, DotsAndPointsPrint) {
  const std::string path = tmp_.write(
      "drawings/dots.dxf",
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n"
      "0\nLTYPE\n2\nDOT\n70\n0\n3\nDots\n72\n65\n73\n2\n40\n10\n49\n0\n49\n-10\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n6\nDOT\n10\n0\n20\n50\n30\n0\n11\n100\n21\n50\n31\n0\n"
      "0\nLINE\n8\n0\n10\n50\n20\n10\n30\n0\n11\n50\n21\n10\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(open_document_file(path), 0);
  const std::string pdf = tmp_.file("drawings/dots.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QImage page = pdf_tools::render(pdf, 1, 300, tmp_.file("page"));
  ASSERT_FALSE(page.isNull());
  const auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 230; };
  // The dotted line: the row with the most separate runs of ink.
  int dots = 0, dot_row = -1;
  for (int y = 0; y < page.height(); ++y) {
    int runs = 0;
    for (int x = 0; x < page.width(); ++x) runs += inked(x, y) && (x == 0 || !inked(x - 1, y)) ? 1 : 0;
    if (runs > dots) dots = runs, dot_row = y;
  }
  EXPECT_GE(dots, 5) << "the dots of the dotted line";
  // The point: ink well away from that row.
  int point = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) point += std::abs(y - dot_row) > 10 && inked(x, y) ? 1 : 0;
  EXPECT_GT(point, 0) << "the point";
}

// The ink of a rendered page: whether the part of its bounding box given in
// fractions of that box (x from the left, y from the top) holds ink.
bool ink_in(const QImage& page, const QRect& box, double x1, double y1, double x2, double y2) {
  const QRect part(QPoint(box.left() + int(x1 * box.width()), box.top() + int(y1 * box.height())),
                   QPoint(box.left() + int(x2 * box.width()), box.top() + int(y2 * box.height())));
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      if (inked(page.pixel(x, y))) return true;
  return false;
}

class PrintGrid : public PrintRun {
 protected:
  void SetUp() override {
    PrintRun::SetUp();
    kept_settings_ = print_settings();
    print_options().print_range = 0;
  }
  void TearDown() override {
    print_settings() = kept_settings_;
    print_options().print_range = 1;
    XJGROT = XjGrotBlock{};
    PrintRun::TearDown();
  }
  // The multi-page layout of across × down sheets, as the user's settings
  // keep it.
  void grid(int across, int down, bool numbers, bool reverse) {
    print_settings().grid_on = 1;
    const std::string ini = tmp_.file("vtuser.ini");
    write_ini(ini, "Print", "PrnGridX", std::to_string(across - 1).c_str());
    write_ini(ini, "Print", "PrnGridY", std::to_string(down - 1).c_str());
    write_ini(ini, "Print", "PrnGridSheetNumbers", numbers ? "1" : "0");
    write_ini(ini, "Print", "PrnGridReverse", reverse ? "1" : "0");
  }
  // A frame w × h with a short diagonal near its lower-left corner.
  std::string marked(const std::string& name, double w, double h) {
    return dxf(name, {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}, {w * 0.05, h * 0.1, w * 0.2, h * 0.4}});
  }
  PrintSettings kept_settings_;
};

// A 3 × 2 grid prints six pages, one sheet each, with a new page between
// sheets and none after the last: in normal order sheets 1 to 6 from the
// top-left one, the bottom-left sheet being "2-1 (4)"; reversed 6 down to 1.
TEST_F(PrintGrid, SheetsPrintInOrderWithTheirNumbers) {
  ASSERT_EQ(open_document_file(framed("wide.dxf", 200, 100)), 0);
  const char* labels[] = {"1-1 (1)", "1-2 (2)", "1-3 (3)", "2-1 (4)", "2-2 (5)", "2-3 (6)"};
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "normal");
    grid(3, 2, true, reverse);
    const std::string pdf = tmp_.file("drawings/grid.pdf");
    ASSERT_EQ(save_pdf(pdf), 1);
    ASSERT_EQ(pdf_tools::pages(pdf), 6);
    for (int p = 1; p <= 6; ++p) {
      const std::string text = pdf_tools::text(pdf, p);
      const int sheet = reverse ? 7 - p : p;
      EXPECT_NE(text.find(labels[sheet - 1]), std::string::npos) << p << ": " << text;
      EXPECT_GT(dark_pixels(pdf_tools::render(pdf, p, 30, tmp_.file("page"))), 20) << "ink on sheet " << sheet;
    }
  }
}

// A 3 × 3 grid for a range three times as wide as high drops the row it
// would leave empty, and the grid stays reduced for the next drawing of the
// run: a square drawing after it prints on the 3 × 2 grid, not on 3 × 3.
TEST_F(PrintGrid, EmptySheetsAreDroppedForTheRestOfTheRun) {
  ASSERT_EQ(open_document_file(framed("wide.dxf", 300, 100)), 0);
  grid(3, 3, false, false);
  const std::string pdf = tmp_.file("drawings/drop.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(pdf_tools::pages(pdf), 6);
  ASSERT_EQ(open_document_file(framed("square.dxf", 100, 100)), 0);
  ASSERT_EQ(save_pdf(pdf), 1);
  const int square_alone = pdf_tools::pages(pdf);
  EXPECT_EQ(square_alone, 9) << "a square on its own keeps the 3 x 3 grid";
  print_list() = {1, 2};
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_EQ(pdf_tools::pages(pdf), 6 + 6);
}

// The PDF printer prints a view turned a half turn unturned on a 2 × 1 grid
// and turned on a single sheet; the view is turned as before afterwards.
TEST_F(PrintGrid, AHalfTurnedViewOnThePdfPrinter) {
  ASSERT_EQ(open_document_file(marked("marked.dxf", 200, 100)), 0);
  const std::string pdf = tmp_.file("drawings/turned.pdf");
  const XjGrotBlock half{180.0, 0.0, -1.0, 1};
  XJGROT = half;
  grid(1, 1, false, false);
  ASSERT_EQ(save_pdf(pdf), 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 1);
  QImage page = pdf_tools::render(pdf, 1, 100, tmp_.file("page"));
  QRect box = ink_box(page);
  EXPECT_TRUE(ink_in(page, box, 0.8, 0.15, 0.95, 0.35)) << "the mark turned to the top right";
  EXPECT_FALSE(ink_in(page, box, 0.05, 0.65, 0.2, 0.85));
  EXPECT_DOUBLE_EQ(XJGROT.ROTCOS, -1.0);
  EXPECT_EQ(XJGROT.IROT, 1);
  grid(2, 1, false, false);
  ASSERT_EQ(save_pdf(pdf), 1);
  ASSERT_EQ(pdf_tools::pages(pdf), 2);
  page = pdf_tools::render(pdf, 1, 100, tmp_.file("page"));
  box = ink_box(page);
  EXPECT_TRUE(ink_in(page, box, 0.1, 0.6, 0.4, 0.9)) << "the mark at the bottom left of the left sheet";
  page = pdf_tools::render(pdf, 2, 100, tmp_.file("page"));
  box = ink_box(page);
  EXPECT_FALSE(ink_in(page, box, 0.6, 0.1, 0.9, 0.4)) << "nothing turned onto the right sheet";
  EXPECT_EQ(XJGROT.IROT, 1);
}

// A view turned a quarter turn prints turned on the PDF printer: the wide
// drawing stands upright on a portrait page and fills its height.
TEST_F(PrintGrid, AQuarterTurnedViewOnThePdfPrinter) {
  ASSERT_EQ(open_document_file(marked("marked.dxf", 300, 100)), 0);
  const XjGrotBlock quarter{90.0, 1.0, 0.0, 1};
  XJGROT = quarter;
  const std::string pdf = tmp_.file("drawings/quarter.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QSizeF size = pdf_tools::page_size(pdf, 1);
  EXPECT_LT(size.width(), size.height()) << "portrait for the turned wide drawing";
  const QImage page = pdf_tools::render(pdf, 1, 50, tmp_.file("page"));
  const QRect box = ink_box(page);
  EXPECT_GT(box.height(), box.width() * 2);
  EXPECT_GT(box.height(), page.height() * 0.9) << box.top() << ".." << box.bottom() << " of " << page.height();
  EXPECT_NEAR(box.center().x(), page.width() / 2.0, 2.0);
}

// Line weights print at their width in millimetres: 2.11 mm is 25 dots at
// 300 dpi, 0.25 mm (also the default weight of a line without one) 3 dots,
// 0.00 mm the least width, whatever the screen's pixels.
TEST_F(PrintRun, LineWeightsPrintAtTheirWidth) {
  const std::string path = tmp_.write(
      "drawings/weights.dxf",
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n370\n211\n10\n0\n20\n20\n30\n0\n11\n100\n21\n20\n31\n0\n"
      "0\nLINE\n8\n0\n370\n25\n10\n0\n20\n40\n30\n0\n11\n100\n21\n40\n31\n0\n"
      "0\nLINE\n8\n0\n370\n0\n10\n0\n20\n60\n30\n0\n11\n100\n21\n60\n31\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n80\n30\n0\n11\n100\n21\n80\n31\n0\n"
      "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n100\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(open_document_file(path), 0);
  print_options().print_range = 0;
  const std::string pdf = tmp_.file("drawings/weights.pdf");
  const int32_t printed = save_pdf(pdf);
  print_options().print_range = 1;
  ASSERT_EQ(printed, 1);
  const QImage page = pdf_tools::render(pdf, 1, 300, tmp_.file("page"));
  ASSERT_FALSE(page.isNull());
  // The thickness of each horizontal line in the page's middle column.
  const std::vector<int> runs = dark_runs_down(page, page.width() / 2);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_NEAR(runs[0], 3, 1) << "the default weight";
  EXPECT_LE(runs[1], 2) << "0.00 mm: the least width";
  EXPECT_NEAR(runs[2], 3, 1) << "0.25 mm";
  EXPECT_NEAR(runs[3], 25, 2) << "2.11 mm";
}

// What the engine worked in while the last PDF print ran: its printer
// units and its page's usable width in them, taken as the progress dialog
// showed.
struct PdfUnitsSeen {
  int32_t dpi_x = 0, dpi_y = 0, engine_dpi = 0, page_w = 0;
};
PdfUnitsSeen g_pdf_units_seen;

// PDF output at the resolution of its "dpi" setting, the page looking as
// it looked at 600 dpi.
class PdfResolution : public PrintGrid {
 protected:
  void SetUp() override {
    PrintGrid::SetUp();
    kept_dpi_ = viewer_prefs.pdf_dpi;
    kept_setup_ = print_job.pdf_setup;
  }
  void TearDown() override {
    viewer_prefs.pdf_dpi = kept_dpi_;
    print_job.pdf_setup = kept_setup_;
    XJGROT = XjGrotBlock{};
    PrintGrid::TearDown();
  }
  // Saves the current drawing as PDF with the PDF "dpi" setting dpi, its
  // setup made afresh; the units seen go to g_pdf_units_seen.
  void save_at(int32_t dpi, const std::string& pdf) {
    viewer_prefs.pdf_dpi = dpi;
    print_job.pdf_setup = PrinterSetup{};
    g_pdf_units_seen = {};
    set_print_progress_hook([](QWidget*) {
      PdfUnitsSeen& seen = g_pdf_units_seen;
      get_printer_dpi(seen.dpi_x, seen.dpi_y);
      seen.engine_dpi = XJPRNT.dpi_x;
      seen.page_w = XJPRNT.page_w_px;
    });
    EXPECT_EQ(save_pdf(pdf), 1) << dpi;
    set_print_progress_hook(nullptr);
  }
  // The ink boxes of every page rendered at 100 dpi.
  std::vector<QRect> ink_boxes(const std::string& pdf) {
    std::vector<QRect> boxes;
    for (int p = 1; p <= pdf_tools::pages(pdf); ++p) boxes.push_back(ink_box(pdf_tools::render(pdf, p, 100, tmp_.file("page"))));
    return boxes;
  }
  static void expect_same_boxes(const std::vector<QRect>& boxes, const std::vector<QRect>& at_600) {
    ASSERT_EQ(boxes.size(), at_600.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      ASSERT_FALSE(at_600[i].isEmpty());
      EXPECT_NEAR(boxes[i].left(), at_600[i].left(), 1);
      EXPECT_NEAR(boxes[i].top(), at_600[i].top(), 1);
      EXPECT_NEAR(boxes[i].right(), at_600[i].right(), 1);
      EXPECT_NEAR(boxes[i].bottom(), at_600[i].bottom(), 1);
    }
  }
  int32_t kept_dpi_ = 2400;
  PrinterSetup kept_setup_;
};

// The engine draws in printer units of the PDF "dpi" setting (2400 when it
// gives none; a setting beyond any use is bounded), and its page, scale and
// fit follow: the drawing fitted to the page fills the same part of the same
// A4 page as at 600 dpi.
TEST_F(PdfResolution, TheEngineDrawsInTheUnitsOfThePdfDpi) {
  ASSERT_EQ(open_document_file(marked("wide.dxf", 300, 100)), 0);
  const std::string pdf = tmp_.file("drawings/units.pdf");
  save_at(600, pdf);
  const std::vector<QRect> at_600 = ink_boxes(pdf);
  const QSizeF page_600 = pdf_tools::page_size(pdf, 1);
  const int32_t page_w_600 = g_pdf_units_seen.page_w;
  ASSERT_GT(page_w_600, 6000) << "A4 across at 600 dpi";
  const struct {
    int32_t setting, dpi;
  } cases[] = {{1200, 1200}, {2400, 2400}, {0, 2400}, {1000000, 9600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    save_at(c.setting, pdf);
    const PdfUnitsSeen seen = g_pdf_units_seen;
    EXPECT_EQ(seen.dpi_x, c.dpi);
    EXPECT_EQ(seen.dpi_y, c.dpi);
    EXPECT_EQ(seen.engine_dpi, c.dpi) << "the print's page, scale and widths";
    EXPECT_NEAR(seen.page_w, page_w_600 * c.dpi / 600.0, c.dpi / 600.0 + 1);
    EXPECT_NEAR(pdf_tools::page_size(pdf, 1).width(), page_600.width(), 0.1);
    EXPECT_NEAR(pdf_tools::page_size(pdf, 1).height(), page_600.height(), 0.1);
    expect_same_boxes(ink_boxes(pdf), at_600);
  }
}

// Fitted prints of other ranges and layouts fill the same part of their
// pages at 2400 dpi as at 600: the display, a grid of 2 x 2 sheets, and a
// view turned a quarter turn that the PDF printer prints turned.
TEST_F(PdfResolution, FittedPrintsFillTheSamePartOfThePage) {
  ASSERT_EQ(open_document_file(marked("marked.dxf", 200, 100)), 0);
  const std::string pdf = tmp_.file("drawings/fitted.pdf");
  const struct {
    const char* what;
    int32_t range;
    int across, down;
    bool turned;
  } cases[] = {
      {"the display", 1, 1, 1, false},
      {"2 x 2 sheets", 0, 2, 2, false},
      {"a quarter-turned view", 0, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    print_options().print_range = c.range;
    grid(c.across, c.down, false, false);
    XJGROT = c.turned ? XjGrotBlock{90.0, 1.0, 0.0, 1} : XjGrotBlock{};
    save_at(600, pdf);
    const std::vector<QRect> at_600 = ink_boxes(pdf);
    ASSERT_EQ(at_600.size(), size_t(c.across * c.down));
    save_at(2400, pdf);
    expect_same_boxes(ink_boxes(pdf), at_600);
  }
}

// Lines keep their width on the page at 2400 dpi: the thinnest line is the
// least width of the print settings ("minpix") in pixels of 1/600 inch, two
// pixels of a 1200-dpi rendering each; the mark of a point (a line of no
// length: a cross twelve pixels each way) keeps its size; a line weight its
// millimetres, and a heavy line on the sheet's edge what shows of it at 600
// dpi (the sheet's clip reaches four pixels past the edge).
TEST_F(PdfResolution, LinesKeepTheirWidth) {
  const std::string path = tmp_.write(
      "drawings/thin.dxf",
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n370\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
      "0\nLINE\n8\n0\n370\n100\n10\n0\n20\n30\n30\n0\n11\n100\n21\n30\n31\n0\n"
      "0\nLINE\n8\n0\n370\n100\n10\n0\n20\n40\n30\n0\n11\n100\n21\n40\n31\n0\n"
      "0\nLINE\n8\n0\n370\n0\n10\n50\n20\n15\n30\n0\n11\n50\n21\n15\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n");
  ASSERT_EQ(open_document_file(path), 0);
  const std::string pdf = tmp_.file("drawings/thin.pdf");
  // The ink of a rendered column across a line, in pixels of the rendering.
  const auto ink_down = [](const QImage& strip, int x) {
    double ink = 0.0;
    for (int y = 0; y < strip.height(); ++y) ink += (255 - qGray(strip.pixel(x, y))) / 255.0;
    return ink;
  };
  for (const int minpix : {1, 3}) {
    write_ini(tmp_.file("vtuser.ini"), "Print", "minpix", std::to_string(minpix).c_str());
    double edge_at_600 = 0.0, mark_at_600 = 0.0;
    for (const int32_t dpi : {600, 2400}) {
      SCOPED_TRACE("minpix " + std::to_string(minpix) + " at " + std::to_string(dpi) + " dpi");
      save_at(dpi, pdf);
      // The drawing lies across the A4 page: the thin line is its bottom
      // edge, the heavy lines 30 % and 40 % (its top edge) of its width up,
      // the point halfway along 15 % up.
      const QImage page = pdf_tools::render(pdf, 1, 100, tmp_.file("page"));
      const QRect box = ink_box(page);
      ASSERT_GT(box.width(), 900);
      const auto strip = [&](double up, int x_from) {
        const int y = int((box.bottom() + 0.5 - up * box.width()) * 12);
        return pdf_tools::render(pdf, 1, 1200, tmp_.file("strip"), QRect(x_from * 12, y - 100, 400, 200));
      };
      const QImage thin = strip(0.0, box.left() + 100);
      const QImage weight = strip(0.30, box.left() + 100);
      const QImage edge = strip(0.40, box.left() + 100);
      ASSERT_FALSE(thin.isNull());
      EXPECT_NEAR(ink_down(thin, 200), 2.0 * minpix, 0.35) << "the thinnest line";
      EXPECT_NEAR(ink_down(weight, 200), 1.0 / 25.4 * 1200, 2.0) << "1.00 mm";
      if (dpi == 600)
        edge_at_600 = ink_down(edge, 200);
      else
        EXPECT_NEAR(ink_down(edge, 200), edge_at_600, 2.5) << "1.00 mm on the sheet's edge";
      const QImage point = strip(0.15, box.left() + box.width() / 2 - 16);
      double ink = 0.0;
      for (int x = 0; x < point.width(); ++x) ink += ink_down(point, x);
      if (dpi == 600)
        mark_at_600 = ink;
      else
        EXPECT_NEAR(ink, mark_at_600, 0.1 * mark_at_600) << "the point's mark";
    }
  }
}

// Images keep the resolution their own pixels need at 2400 dpi: a raster
// image prints at its own resolution (at least "maxDpiForPdfRaster") as
// one image of the size it had at 600 dpi, and a PDF document printed
// whole and fitted goes in as an image of the page at 600 dpi, not at 2400
// (an image of 2 GB, which could not be made: the page came out blank).
TEST_F(PdfResolution, ImagesKeepTheirOwnResolution) {
  const std::string source = tmp_.file("drawings/Sheet.pdf"), png = tmp_.file("drawings/picture.png");
  ASSERT_NO_FATAL_FAILURE(write_sheet_and_picture(source, png));
  const std::string pdf = tmp_.file("drawings/images.pdf");
  for (const std::string& document : {source, png}) {
    SCOPED_TRACE(document);
    ASSERT_EQ(open_document_file(document), 0);
    save_at(600, pdf);
    const std::vector<int> at_600 = first_page_image_widths(pdf);
    const std::vector<QRect> boxes_600 = ink_boxes(pdf);
    trace_.take();
    save_at(2400, pdf);
    const std::vector<int> at_2400 = first_page_image_widths(pdf);
    ASSERT_EQ(at_600.size(), 1u);
    ASSERT_EQ(at_2400.size(), 1u);
    EXPECT_NEAR(at_2400[0], at_600[0], 1);
    expect_same_boxes(ink_boxes(pdf), boxes_600);
    const std::string trace = trace_.take();
    if (document == png) {
      EXPECT_NE(trace.find("PDF output at 300 dpi"), std::string::npos) << trace;
      EXPECT_NE(trace.find("PDF output back at 2400 dpi"), std::string::npos) << trace;
    } else {
      EXPECT_GT(at_600[0], 4900) << "the page at 600 dpi";
      EXPECT_LT(at_600[0], 5000);
    }
  }
}

// File > Email PDF: the drawing's PDF goes into the work folder's e-mail
// folder under the drawing's title, and the mail composer (a recording
// xdg-email first on PATH) gets the subject, the attachment and the address
// of section EmailPDF; without xdg-email a box names the PDF instead.
TEST_F(PrintRun, EmailPdfHandsThePdfToTheMailComposer) {
  ASSERT_EQ(open_document_file(framed("site plan.dxf", 300, 100)), 0);
  write_ini(tmp_.file("vtuser.ini"), "EmailPDF", "To", "to@example.org");
  write_ini(tmp_.file("vtuser.ini"), "EmailPDF", "Subject", "Site plan");
  std::filesystem::create_directories(tmp_.file("bin"));
  const std::string script = tmp_.file("bin/xdg-email"), record = tmp_.file("mail.txt");
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record
                        << ".part'\nmv '" << record << ".part' '" << record << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const QByteArray kept_path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(tmp_.file("bin")) + ":" + kept_path);
  {
    PrintDialogAnswer answer(print_list(), 0);
    EXPECT_EQ(run_email_pdf(), 0);
  }
  const std::string pdf = tmp_.file("work") + "/~email/site plan.pdf";
  EXPECT_EQ(pdf_tools::pages(pdf), 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "--subject\nSite plan\n--attach\n" + pdf + "\nto@example.org\n");
  EXPECT_TRUE(g_boxes.empty());
  std::filesystem::remove(pdf);
  qputenv("PATH", QByteArray::fromStdString(tmp_.file("drawings")));
  {
    PrintDialogAnswer answer(print_list(), 0);
    EXPECT_EQ(run_email_pdf(), 0);
  }
  qputenv("PATH", kept_path);
  EXPECT_EQ(pdf_tools::pages(pdf), 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(pdf), std::string::npos) << g_boxes[0];
}

// A command-line "/pdf64" opens the PDF it wrote with the desktop's
// handler; plain "/pdf" replaces the file and leaves it closed.
TEST_F(PrintRun, ACommandLinePdfIsOpenedWhenItsOptionsAskForIt) {
  ASSERT_EQ(open_document_file(framed("plan.dxf", 300, 100)), 0);
  static std::vector<std::string> opened;
  const DesktopOpenHook kept_hook = set_desktop_open_hook([](const std::string& target) {
    opened.push_back(target);
    return OpenResult::opened;
  });
  const PrintJob kept_job = print_job;
  const CommandLineState kept_switches = command_line;
  const std::string pdf = tmp_.file("drawings/plan.pdf");
  for (const auto& [options, opens] : {std::pair{64 | 8 | 32, true}, {8 | 16 | 32, false}}) {
    SCOPED_TRACE(options);
    opened.clear();
    std::ofstream(pdf) << "old";
    command_line.pdf_options = options;
    set_cmdline_printer("PDF-XChange 3.0", 0);
    EXPECT_EQ(run_print(39 | 6, -1), 1);
    EXPECT_EQ(pdf_tools::pages(pdf), 1) << "replaced";
    EXPECT_EQ(opened, opens ? std::vector<std::string>{pdf} : std::vector<std::string>{});
  }
  command_line = kept_switches;
  print_job = kept_job;
  set_desktop_open_hook(kept_hook);
}

// Print tags from section PrintTags of the main ini, read back from the PDF
// as text with their boxes in points.
class PrintTagsOnPages : public PrintGrid {
 protected:
  void tag(const char* key, const char* value) { write_ini(tmp_.file("vistrane.ini"), "PrintTags", key, value); }
  // A frame w × h: nothing drawn inside it where the tags are looked for.
  std::string frame_only(const std::string& name, double w, double h) {
    return dxf(name, {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}});
  }
  // The box of the first word of page that begins with text; null when none.
  static QRectF word_box(const std::string& pdf, int page, const std::string& text) {
    for (const pdf_tools::Word& w : pdf_tools::words(pdf, page))
      if (w.text.rfind(text, 0) == 0) return w.box;
    return {};
  }
  // Whether the ink of a box (points) rendered at 72 dpi is of the colour:
  // nearly every clearly inked pixel near it.
  bool ink_of_colour(const std::string& pdf, const QRectF& box, QColor colour) {
    const QImage page = pdf_tools::render(pdf, 1, 72, tmp_.file("page"), box.toAlignedRect());
    int inked = 0, off = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        // Paper and the pale edges of the glyphs are no ink.
        if (std::min({c.red(), c.green(), c.blue()}) >= 60) continue;
        ++inked;
        if (std::abs(c.red() - colour.red()) > 100 || std::abs(c.green() - colour.green()) > 100 ||
            std::abs(c.blue() - colour.blue()) > 100)
          ++off;
      }
    return inked > 5 && off * 10 < inked;
  }
};

// "H" with only its enable key and its text: top left in Courier New (its
// metric twin Liberation Mono) of 14 points, half a line below the top edge;
// the drawing's name is filled in; an unreadable colour prints black, a set
// one in its colour.
TEST_F(PrintTagsOnPages, TheHeadingStandsTopLeftInCourierNew) {
  ASSERT_EQ(open_document_file(frame_only("plan.dxf", 300, 100)), 0);
  tag("H", "1");
  tag("lineH", "Heading $(getvar,dwgname)");
  tag("T", "1");
  tag("lineT", "Stamp");
  tag("posT", "1");
  tag("alignT", "2");
  tag("rgbT", "200,0,0");
  const std::string pdf = tmp_.file("drawings/tags.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QRectF heading = word_box(pdf, 1, "Heading");
  ASSERT_FALSE(heading.isNull()) << pdf_tools::text(pdf, 1);
  EXPECT_FALSE(word_box(pdf, 1, "plan.dxf").isNull()) << pdf_tools::text(pdf, 1);
  EXPECT_NEAR(heading.left(), 0.0, 1.5);
  EXPECT_NEAR(heading.height(), 14.0 * 1.133, 2.0) << "a line of 14-point Liberation Mono";
  EXPECT_NEAR(heading.top(), heading.height() / 2, 2.0) << "half a line below the top edge";
  // Seven characters of a monospaced face: 0.6 em each.
  EXPECT_NEAR(heading.width(), 7 * 0.6 * 14.0, 2.0);
  const std::string fonts = pdf_tools::run("pdffonts", {QString::fromStdString(pdf)});
  EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
  EXPECT_TRUE(ink_of_colour(pdf, heading, Qt::black));
  // "T" at the bottom right, in its colour.
  const QSizeF page = pdf_tools::page_size(pdf, 1);
  const QRectF stamp = word_box(pdf, 1, "Stamp");
  ASSERT_FALSE(stamp.isNull());
  EXPECT_NEAR(stamp.right(), page.width(), 1.5);
  EXPECT_NEAR(stamp.bottom(), page.height(), 1.5);
  EXPECT_TRUE(ink_of_colour(pdf, stamp, QColor(200, 0, 0)));
  tag("rgbT", "red");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_TRUE(ink_of_colour(pdf, word_box(pdf, 1, "Stamp"), Qt::black)) << "an unreadable colour";
}

// Tag 0 at position 1045, centred, runs through the page's centre at 45
// degrees; tag 3 at position 2, centred, runs up the middle of the left edge.
TEST_F(PrintTagsOnPages, TurnedTagsCrossThePageOrRunUpItsEdge) {
  ASSERT_EQ(open_document_file(frame_only("plan.dxf", 300, 100)), 0);
  tag("0", "1");
  tag("line0", "DIAGONALSTAMP");
  tag("pos0", "1045");
  tag("align0", "6");
  tag("size0", "20");
  tag("3", "1");
  tag("line3", "Margin");
  tag("pos3", "2");
  tag("align3", "6");
  const std::string pdf = tmp_.file("drawings/turned.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QSizeF page = pdf_tools::page_size(pdf, 1);
  // The diagonal's ink near the centre (the frame's lines lie farther out):
  // a band from lower left to upper right through the centre, as wide as
  // it is high.
  const QImage picture = pdf_tools::render(pdf, 1, 72, tmp_.file("page"));
  QRect ink;
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  for (int y = cy - 90; y <= cy + 90; ++y)
    for (int x = cx - 90; x <= cx + 90; ++x)
      if (qGray(picture.pixel(x, y)) < 100 && std::abs((x - cx) + (y - cy)) < 30) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.center().x(), page.width() / 2, 12);
  EXPECT_NEAR(ink.center().y(), page.height() / 2, 12);
  EXPECT_GT(ink.width(), 13 * 0.6 * 20 * 0.6) << "the text's length along the diagonal";
  EXPECT_NEAR(ink.width(), ink.height(), ink.width() * 0.2);
  // The text reader takes the letters of a diagonal apart, in their order.
  std::string letters = pdf_tools::text(pdf, 1);
  letters.erase(std::remove_if(letters.begin(), letters.end(), [](char c) { return std::isspace(uint8_t(c)); }),
                letters.end());
  EXPECT_NE(letters.find("DIAGONALSTAMP"), std::string::npos) << letters;
  const QRectF margin = word_box(pdf, 1, "Margin");
  ASSERT_FALSE(margin.isNull()) << pdf_tools::text(pdf, 1);
  EXPECT_GT(margin.height(), margin.width() * 2) << "upright";
  EXPECT_NEAR(margin.left(), 0.0, 1.5);
  EXPECT_NEAR(margin.center().y(), page.height() / 2, 1.5) << "centred along the edge";
}

// A tag at the bottom lifts the grid's sheet numbers to 5/2 of their text
// height; one whose text comes to nothing prints nothing and lifts nothing.
TEST_F(PrintTagsOnPages, ABottomTagLiftsTheSheetNumbers) {
  ASSERT_EQ(open_document_file(frame_only("wide.dxf", 200, 100)), 0);
  grid(2, 1, true, false);
  const std::string pdf = tmp_.file("drawings/numbers.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QRectF alone = word_box(pdf, 1, "1-1");
  ASSERT_FALSE(alone.isNull()) << pdf_tools::text(pdf, 1);
  tag("1", "1");
  tag("pos1", "1");
  tag("line1", "\"\"");
  ASSERT_EQ(save_pdf(pdf), 1);
  EXPECT_NEAR(word_box(pdf, 1, "1-1").top(), alone.top(), 0.5) << "an empty tag lifts nothing";
  tag("line1", "Footer");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QRectF lifted = word_box(pdf, 1, "1-1");
  ASSERT_FALSE(lifted.isNull());
  EXPECT_NEAR(alone.top() - lifted.top(), 1.5 * alone.height(), 0.35 * alone.height());
  EXPECT_FALSE(word_box(pdf, 2, "Footer").isNull()) << "the tag is on the second sheet too";
}

// A PDF document's page goes onto the paper as a picture that covers the
// whole page: the tags are drawn over it, not under it.
TEST_F(PrintTagsOnPages, TagsStandOverAPdfDocumentsPage) {
  const std::string source = tmp_.file("drawings/grey.pdf");
  {
    QPdfWriter writer(QString::fromStdString(source));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), QColor(210, 230, 250));
  }
  ASSERT_EQ(open_document_file(source), 0);
  tag("H", "1");
  tag("lineH", "Heading");
  const std::string pdf = tmp_.file("drawings/tagged.pdf");
  ASSERT_EQ(save_pdf(pdf), 1);
  const QRectF heading = word_box(pdf, 1, "Heading");
  ASSERT_FALSE(heading.isNull()) << pdf_tools::text(pdf, 1);
  EXPECT_TRUE(ink_of_colour(pdf, heading, Qt::black)) << "the heading is seen on the page";
}

// Tags print on every page: every sheet of a tiled print, and every drawing
// of a print of three, each with its own name.
TEST_F(PrintTagsOnPages, TagsPrintOnEveryPage) {
  tag("9", "1");
  tag("line9", "Sheet of $(getvar,dwgname)");
  tag("pos9", "3");
  ASSERT_EQ(open_document_file(frame_only("wide.dxf", 200, 100)), 0);
  grid(3, 2, false, false);
  const std::string tiled = tmp_.file("drawings/tiled.pdf");
  ASSERT_EQ(save_pdf(tiled), 1);
  ASSERT_EQ(pdf_tools::pages(tiled), 6);
  for (int p = 1; p <= 6; ++p) EXPECT_FALSE(word_box(tiled, p, "wide.dxf").isNull()) << p;
  print_settings().grid_on = 0;
  grid(1, 1, false, false);
  print_settings().grid_on = 0;
  ASSERT_EQ(open_document_file(frame_only("b.dxf", 100, 300)), 0);
  ASSERT_EQ(open_document_file(frame_only("c.dxf", 200, 100)), 0);
  print_list() = {1, 2, 3};
  const std::string three = tmp_.file("drawings/three.pdf");
  ASSERT_EQ(save_pdf(three), 1);
  ASSERT_EQ(pdf_tools::pages(three), 3);
  const char* names[] = {"wide.dxf", "b.dxf", "c.dxf"};
  for (int p = 1; p <= 3; ++p) {
    const QRectF box = word_box(three, p, names[p - 1]);
    ASSERT_FALSE(box.isNull()) << p << ": " << pdf_tools::text(three, p);
    EXPECT_NEAR(box.right(), pdf_tools::page_size(three, p).width(), 1.5) << "along the right edge";
  }
}

}  // namespace

