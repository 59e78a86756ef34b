// The Print dialog driven headless on real drawings: its Drawings tab and
// the print list it makes, OK and Cancel, the printer choice kept in the
// ini, when no dialog is shown, the Drawings Print Selection dialog with
// key and mouse events, and a printed list read back with poppler-utils.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/dialog_test_fixture.h"
#include "app/document_open_environment.h"
#include "app/print_dialog_answer.h"
#include "app/testing/image_probes.h"
#include "app/view_test_fixture.h"
#include "database/counters.h"
#include "documents/open_document.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "platform/message_box.h"
#include "print/drawings_list.h"
#include "print/drawings_selection_dialog.h"
#include "print/command_line_printer.h"
#include "print/pdf_output.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/print_run.h"
#include "print/printcmd_ini.h"
#include "print/printer_output.h"
#include "print/printer_setups.h"
#include "graphics/upcalls.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/pdf_tools.h"
#include "runtime/testing/scoped_home.h"
#include "runtime/testing/trace_capture.h"
#include "views/toggle_settings.h"

namespace {

std::vector<MessageBoxRequest> g_print_boxes;
int32_t record_print_box(const MessageBoxRequest& request) {
  g_print_boxes.push_back(request);
  return kIdOk;
}

template <typename T>
T* control(QWidget* d, int32_t id) {
  auto* c = qobject_cast<T*>(dialog_item(d, id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

void click(QWidget* d, int32_t id) {
  if (auto* b = control<QAbstractButton>(d, id)) b->click();
}

void set_list_text(QWidget* d, const char* text) {
  if (auto* e = control<QLineEdit>(d, 602)) e->setText(text);
}

class PrintDialogTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    set_printcmd_ini_path(tmp_.file("program/printcmd.ini"));
    g_print_boxes.clear();
    kept_hook_ = set_message_box_hook(record_print_box);
    kept_print_settings_ = print_settings();
    kept_print_options_ = print_options();
    reset_print_state();
  }
  void TearDown() override {
    close_printer_dc();
    reset_print_state();
    // The options step of a print reads and keeps the settings it shows.
    print_settings() = kept_print_settings_;
    print_options() = kept_print_options_;
    set_message_box_hook(kept_hook_);
    set_printcmd_ini_path("");
    env_.tear_down();
    ViewTest::TearDown();
  }
  static void reset_print_state() {
    print_list().clear();
    print_choice() = PrintChoice{};
    forget_last_selection();
    print_run_flags = PrintRunFlags{};
    command_line.copies = 0;
    command_line.orientation = -1;
    set_pdf_file_name("");
    PrintJob& j = print_job;
    j.printer_name.clear(), j.last_printer.clear(), j.last_pdf_printer.clear(), j.alt_default_printer.clear();
    j.pdf_printer = j.cmdline_printer = 0;
    j.remember_printer = 1;
    free_print_lists();
  }
  PrintSettings kept_print_settings_;
  PrintOptions kept_print_options_;
  // A DXF square of side 100 in the drawings folder, with its diagonals
  // or without them.
  std::string square(const std::string& name, bool crossed) {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    std::vector<std::array<int, 4>> lines = {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}};
    if (crossed) lines.push_back({0, 0, 100, 100}), lines.push_back({0, 100, 100, 0});
    for (const auto& l : lines)
      out << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n30\n0\n11\n" << l[2] << "\n21\n" << l[3]
          << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
  }
  // Opens n drawings (the first one crossed) and makes drawing `current`
  // the current one.
  void open_drawings(int32_t n, int32_t current) {
    for (int32_t k = 1; k <= n; ++k)
      ASSERT_EQ(open_document_file(square("d" + std::to_string(k) + ".dxf", k == 1)), 0) << k;
    ASSERT_EQ(session_list.hist_count, n);
    GOTO_DRAWING(current);
    ASSERT_EQ(session_list.hist_current, current);
  }
  // The Print dialog of a Save as PDF (status of show_print_dialog); act
  // gets the dialog. shown: whether a dialog came up.
  int32_t show_for_pdf(const std::function<void(QPrintDialog*)>& act, bool* shown = nullptr) {
    print_run_flags.pdf_output = 1;
    set_pdf_file_name(tmp_.file("drawings/out.pdf"));
    return show(0, act, shown);
  }
  static int32_t show(int32_t unattended, const std::function<void(QPrintDialog*)>& act, bool* shown = nullptr) {
    PrintDialogAnswer answer(act);
    int32_t status = -1;
    show_print_dialog(unattended, status);
    if (shown) *shown = answer.answered();
    return status;
  }
  static std::string read(const std::string& path, const char* key) {
    ini_set_file(path.c_str());
    ini_set_section("Print");
    char value[300] = {};
    ini_get_string(key, "<none>", value, sizeof value);
    return value;
  }

  ScopedTraceCapture trace_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
};

// The tab as it opens: with one drawing only the current one can print;
// with more "&All" counts them and the list offers them all; the caption
// says what the print is; Qt's page range gives way to the drawings range
// and its print to file is the PDF printer.
TEST_F(PrintDialogTest, TheTabOpensForTheDrawingsOpen) {
  struct Case {
    int32_t open, pdf_save;
    bool all_enabled;
    const char* all_text;
    const char* list_text;
    const char* caption;
  };
  const Case cases[] = {
      {1, 1, false, "&All", "", "Save as PDF"},
      {3, 0, true, "All drawings (3)", "1-3", "Print"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    reset_print_state();
    close_drawing(-1, 0);
    open_drawings(c.open, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tmp_.file("drawings/none.pdf")));
    PrintDialogAnswer answer([&](QPrintDialog* d) {
      EXPECT_EQ(d->windowTitle().toStdString(), c.caption);
      EXPECT_FALSE(d->testOption(QAbstractPrintDialog::PrintPageRange));
      EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintToFile));
      auto* all = control<QRadioButton>(d, 1056);
      EXPECT_EQ(all->isEnabled(), c.all_enabled);
      EXPECT_EQ(all->text().toStdString(), c.all_text);
      EXPECT_EQ(control<QRadioButton>(d, 1058)->isEnabled(), c.all_enabled);
      EXPECT_TRUE(control<QRadioButton>(d, 1057)->isChecked());
      EXPECT_EQ(control<QLineEdit>(d, 602)->text().toStdString(), c.list_text);
      for (int32_t id : {601, 602, 1089}) EXPECT_FALSE(dialog_item(d, id)->isEnabled()) << id;
      EXPECT_FALSE(control<QCheckBox>(d, 604)->isEnabled()) << "no layouts or pages";
      EXPECT_TRUE(control<QCheckBox>(d, 605)->isChecked()) << "automatic orientation";
      d->reject();
    });
    EXPECT_EQ(exec_print_dialog(printer, c.pdf_save), 0);
    EXPECT_TRUE(answer.answered());
  }
}

// "&All", "C&urrent Drawing" and the list choose the drawings of the print
// list; "PrintAllSel" records whether all printed.
TEST_F(PrintDialogTest, TheChosenDrawingsMakeThePrintList) {
  struct Case {
    int32_t open, current, button;
    const char* text;
    std::vector<int32_t> list;
    const char* all_sel;
  };
  const Case cases[] = {
      {1, 1, 1057, "", {1}, "0"},
      {3, 2, 1056, "", {1, 2, 3}, "1"},
      {5, 4, 1057, "", {4}, "0"},
      {5, 4, 1058, "4,2", {4, 2}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button * 10 + c.open);
    reset_print_state();
    close_drawing(-1, 0);
    open_drawings(c.open, c.current);
    bool shown = false;
    EXPECT_EQ(show_for_pdf(
                  [&](QPrintDialog* d) {
                    click(d, c.button);
                    if (*c.text) set_list_text(d, c.text);
                    d->accept();
                  },
                  &shown),
              0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(print_list(), c.list);
    EXPECT_EQ(read(user_ini_path(), "PrintAllSel"), c.all_sel);
    EXPECT_EQ(ini_current_file(), user_ini_path());
  }
}

// OK with a list that names no drawing is refused with a box and the
// dialog stays; Cancel puts the list text and the orientation back and
// clears the PDF flag; OK keeps the orientation for the next dialog.
TEST_F(PrintDialogTest, OkRefusesAnEmptyListAndCancelPutsTheChoiceBack) {
  open_drawings(3, 1);
  EXPECT_EQ(show_for_pdf([](QPrintDialog* d) {
              click(d, 1058);
              for (QWidget* w : {dialog_item(d, 601), dialog_item(d, 602), dialog_item(d, 1089)})
                EXPECT_TRUE(w->isEnabled());
              set_list_text(d, "0");
              d->accept();
              EXPECT_TRUE(d->isVisible()) << "the dialog stays";
              set_list_text(d, "3");
              d->accept();
            }),
            0);
  ASSERT_EQ(g_print_boxes.size(), 1u);
  EXPECT_EQ(g_print_boxes[0].text, "Drawings selection invalid, use 'Select' button.");
  EXPECT_EQ(g_print_boxes[0].caption, "");
  EXPECT_EQ(g_print_boxes[0].style & kMbIconExclamation, kMbIconExclamation);
  EXPECT_EQ(print_list(), std::vector<int32_t>{3});

  // Cancel: the text typed and the orientation switched go back.
  print_choice().list_text = "2-3";
  print_job.pdf_printer = 1;
  EXPECT_EQ(show_for_pdf([](QPrintDialog* d) {
              set_list_text(d, "1");
              click(d, 605);
              EXPECT_EQ(print_choice().page_orient, 0);
              d->reject();
            }),
            2);
  EXPECT_EQ(print_choice().list_text, "1-3") << "the text the dialog opened with";
  EXPECT_EQ(print_choice().page_orient, 3);
  EXPECT_EQ(print_job.pdf_printer, 0);

  // OK: the orientation switched off holds at the next dialog.
  EXPECT_EQ(show_for_pdf([](QPrintDialog* d) {
              click(d, 605);
              d->accept();
            }),
            0);
  EXPECT_EQ(print_choice().kept_orient, 0);
  EXPECT_EQ(print_orientation_setting(), 0);
  EXPECT_EQ(show_for_pdf([](QPrintDialog* d) {
              EXPECT_FALSE(control<QCheckBox>(d, 605)->isChecked());
              d->reject();
            }),
            2);
}

// "All Layouts / Pages" is offered when a document has pages and
// toggles the setting; the run then walks every page (layouts mode 1),
// and only for the current drawing with more than one page.
TEST_F(PrintDialogTest, AllLayoutsIsOfferedForPagesAndSetsTheLayoutsMode) {
  const std::string sheets = tmp_.file("drawings/Sheets.pdf");
  {
    QPdfWriter writer(QString::fromStdString(sheets));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.fillRect(100, 100, 300, 300, Qt::black);
    writer.newPage();
    painter.fillRect(100, 100, 200, 200, Qt::black);
  }
  ASSERT_EQ(open_document_file(square("plain.dxf", true)), 0);
  ASSERT_EQ(open_document_file(sheets), 0);
  int32_t first = 1;
  GOTO_DRAWING(first);
  int32_t multi = -1, layouts = -1, status = -1, new_print = -1;
  {
    PrintDialogAnswer answer([](QPrintDialog* d) {
      auto* box = control<QCheckBox>(d, 604);
      EXPECT_TRUE(box->isEnabled()) << "a document has pages";
      EXPECT_FALSE(box->isChecked());
      click(d, 1057);
      EXPECT_FALSE(box->isEnabled()) << "the current drawing has one page";
      click(d, 1056);
      EXPECT_TRUE(box->isEnabled());
      box->click();
      EXPECT_EQ(print_choice().print_all_layouts, 1);
      d->accept();
    });
    print_run_flags.pdf_output = 1;
    set_pdf_file_name(tmp_.file("drawings/out.pdf"));
    run_print_dialog(0, multi, layouts, status, new_print);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(multi, 1);
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(read(user_ini_path(), "PrintAllLayouts"), "1");
  EXPECT_NE(job_printer(), nullptr) << "the PDF printer is made";
}

// The keys of section "Print": values outside their tables read as the
// defaults; a Save as PDF remembers the PDF printer but not as the last
// printer, a print to a PDF file from File > Print both; the command
// settings write nothing; the user ini is current afterwards.
TEST_F(PrintDialogTest, ThePrinterChoiceIsKeptInSectionPrint) {
  const std::string user = user_ini_path();
  write_ini(user, "Print", "PrintAllSel", "1");
  write_ini(user, "Print", "PrintAllLayouts", "7");
  write_ini(user, "Print", "Rotate", "90");
  write_ini(user, "Print", "LastPrinter", "Office Laser");
  write_ini(user, "Print", "LastPDFPrinter", "PDFX3 Mail");
  load_printer_choice();
  EXPECT_EQ(print_choice().print_all_sel, 1);
  EXPECT_EQ(print_choice().print_all_layouts, 0) << "7 is no layouts mode";
  EXPECT_EQ(get_print_rotation(), 90);
  EXPECT_EQ(print_job.printer_name, "Office Laser");
  EXPECT_EQ(print_job.last_pdf_printer, "PDFX3 Mail");
  EXPECT_EQ(print_job.pdf_printer, 0);
  EXPECT_EQ(ini_current_file(), user);
  write_ini(user, "Print", "PrintAllLayouts", "2");
  load_printer_choice();
  EXPECT_EQ(print_choice().print_all_layouts, 2);

  open_drawings(2, 1);
  write_ini(user, "Print", "LastPrinter", "");
  print_job.printer_name.clear();
  const auto accept = [](QPrintDialog* d) { d->accept(); };
  ASSERT_EQ(show_for_pdf(accept), 0);
  EXPECT_EQ(read(user, "LastPDFPrinter"), "PDFX3 Mail");
  EXPECT_EQ(read(user, "LastPrinter"), "") << "a Save as PDF is not the last printer";

  // File > Print to a PDF file.
  print_run_flags = PrintRunFlags{};
  print_job.pdf_printer = 1;
  set_pdf_file_name(tmp_.file("drawings/printed.pdf"));
  ASSERT_EQ(show(0, accept), 0);
  EXPECT_EQ(read(user, "LastPrinter"), "PDFX3 Mail");

  // The command settings: printcmd.ini is read, nothing is written.
  const std::string command = printcmd_ini_path();
  write_ini(command, "Print", "initPageOrient", "9");
  write_ini(command, "Print", "PrintAllSel", "0");
  print_run_flags = PrintRunFlags{};
  print_run_flags.option1 = 1;
  print_run_flags.pdf_output = 1;
  set_pdf_file_name(tmp_.file("drawings/command.pdf"));
  write_ini(user, "Print", "PrintAllSel", "1");
  ASSERT_EQ(show(0, [](QPrintDialog* d) {
              click(d, 1056);
              d->accept();
            }),
            0);
  EXPECT_EQ(ini_current_file(), user);
  EXPECT_EQ(print_orientation_setting(), 3) << "9 is no orientation";
  EXPECT_EQ(read(command, "PrintAllSel"), "0");
  EXPECT_EQ(read(command, "LastPDFPrinter"), "<none>");
}

// The print list is walked entry by entry, a command-line print always
// gets the first.
TEST_F(PrintDialogTest, NextPrintDrawingWalksTheList) {
  print_list() = {3, 1};
  print_choice().print_list_pos = 0;
  EXPECT_EQ(next_print_drawing(), 3);
  EXPECT_EQ(next_print_drawing(), 1);
  EXPECT_EQ(next_print_drawing(), 0);
  print_run_flags.option4 = 1;
  EXPECT_EQ(next_print_drawing(), 3);
  EXPECT_EQ(next_print_drawing(), 3);
}

// When the dialog is not shown: a print on a stored setup, a command-line
// PDF print; a print that asked for no dialog and has no setup shows it
// and runs as an interactive print from then on, or fails with the
// printer message while nobody can answer. "/po=" sets the orientation and
// "/pc=" the copies of a printer without a stored setup.
TEST_F(PrintDialogTest, TheDialogIsShownOnlyWhenASetupMustBeMade) {
  open_drawings(2, 2);
  const auto accept = [](QPrintDialog* d) { d->accept(); };
  bool shown = true;

  print_job.printer_setup.valid = 1;
  EXPECT_EQ(show(1, accept, &shown), 0);
  EXPECT_FALSE(shown) << "unattended on the stored setup";
  EXPECT_EQ(print_list(), std::vector<int32_t>{2});
  free_print_lists();

  print_run_flags.option4 = 1;
  set_cmdline_printer("PDF-XChange 3.0", 0);
  command_line.orientation = 2;
  EXPECT_EQ(show(1, accept, &shown), 0);
  EXPECT_FALSE(shown) << "the command line's PDF printer";
  EXPECT_EQ(print_orientation_setting(), 2);
  reset_print_state();

  // No setup for the command line's printer: the dialog comes up.
  print_run_flags.option4 = 1;
  set_cmdline_printer("No Such Printer Of The Tests", 0);
  command_line.copies = 5;
  int32_t copies = 0;
  EXPECT_EQ(show(1,
                 [&](QPrintDialog* d) {
                   copies = d->printer()->copyCount();
                   d->reject();
                 },
                 &shown),
            2);
  EXPECT_TRUE(shown);
  EXPECT_EQ(copies, 5);
  EXPECT_EQ(print_run_flags.option4, 0) << "the rest runs as an interactive print";
  reset_print_state();

  // ... unless nobody can answer it.
  print_run_flags.option4 = 1;
  set_cmdline_printer("No Such Printer Of The Tests", 0);
  int32_t on = 1, off = 0;
  SET_NO_ERROR_MSGS(on);
  command_line.no_error_boxes = 1;
  trace_.take();
  EXPECT_EQ(show(1, accept, &shown), 1);
  command_line.no_error_boxes = 0;
  SET_NO_ERROR_MSGS(off);
  EXPECT_FALSE(shown);
  EXPECT_NE(trace_.take().find("Unable to create Printer Device Context"), std::string::npos);
}

// Saving locked: a print to the PDF printer is refused with its message.
TEST_F(PrintDialogTest, ALockedSaveRefusesThePdfPrinter) {
  open_drawings(1, 1);
  write_ini(user_ini_path(), "Run", "FileSave", "0");
  int32_t multi = 0, layouts = 0, status = -1, new_print = 0;
  {
    PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
    print_run_flags.pdf_output = 1;
    set_pdf_file_name(tmp_.file("drawings/locked.pdf"));
    run_print_dialog(0, multi, layouts, status, new_print);
  }
  write_ini(user_ini_path(), "Run", "FileSave", "1");
  EXPECT_EQ(status, 1);
  ASSERT_FALSE(g_print_boxes.empty());
  EXPECT_EQ(g_print_boxes.back().text, "Save / Copy to Clipboard not available.");
  EXPECT_EQ(job_printer(), nullptr);
}

// Three drawings and the list "3,1": one PDF of two pages, drawing 3 (a
// plain square) first, then drawing 1 (a crossed one); the starting
// drawing is current again.
TEST_F(PrintDialogTest, AListPrintsItsDrawingsInItsOrderIntoOnePdf) {
  open_drawings(3, 2);
  const std::string pdf = tmp_.file("drawings/listed.pdf");
  set_pdf_file_name(pdf);
  PrintDialogAnswer answer([](QPrintDialog* d) {
    click(d, 1058);
    set_list_text(d, "3,1");
    d->accept();
  });
  ASSERT_EQ(run_print(8, 0), 1);
  EXPECT_TRUE(answer.answered());
  ASSERT_EQ(pdf_tools::pages(pdf), 2);
  // The middle of the page: the diagonals cross there on a crossed square.
  const auto centre_dark = [&](int page) {
    const QImage image = pdf_tools::render(pdf, page, 40, tmp_.file("probe"));
    const QPoint c = image.rect().center();
    return dark_pixels(image, QRect(c.x() - 4, c.y() - 4, 9, 9));
  };
  EXPECT_EQ(centre_dark(1), 0) << "drawing 3 first";
  EXPECT_GT(centre_dark(2), 0) << "drawing 1 second";
  EXPECT_EQ(session_list.hist_current, 2);
}

// An exact-scale print, fit off at 1 mm of paper per drawing unit: the
// Print dialog confirmed, the paper placed by a click left of the drawing
// and its OK; the drawing's 100-unit square is 100 mm wide on the page.
TEST_F(PrintDialogTest, AnExactScalePrintPrintsThePaperPlacedByHand) {
  const std::string user = user_ini_path();
  write_ini(user, "Print", "fittopage", "0");
  write_ini(user, "Print", "inches", "0");
  write_ini(user, "Print", "scale", "1");
  const double kept_limit = XJCONT.coord_limit;
  XJCONT.coord_limit = 9.9e13;
  fonts();  // the confirmation is a run-time dialog
  open_drawings(1, 1);
  // The locate's waits get the click, the dialogs' waits nothing.
  std::deque<std::function<void()>> script = {[] {
    view_mouse_move(1, kHeight - 1);
    queue_event(1);
    queue_event(0);
  }};
  const QMetaObject::Connection waiting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&script] {
        if (QApplication::activeModalWidget() || script.empty()) return;
        auto action = std::move(script.front());
        script.pop_front();
        action();
        QAbstractEventDispatcher::instance()->wakeUp();
      });
  when_ready([] { return active_button(1011); }, [](QWidget* ok) { QTest::mouseClick(ok, Qt::LeftButton); });
  const std::string pdf = tmp_.file("drawings/exact.pdf");
  set_pdf_file_name(pdf);
  PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
  const int32_t printed = run_print(8, 0);
  QObject::disconnect(waiting);
  XJCONT.coord_limit = kept_limit;
  ASSERT_EQ(printed, 1);
  EXPECT_TRUE(script.empty()) << "the paper was placed";
  const QImage page = pdf_tools::render(pdf, 1, 50, tmp_.file("exact"));
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  const double expected = 100.0 / 25.4 * 50.0;  // 100 mm at 50 dpi
  EXPECT_NEAR(ink.width(), expected, 2.0);
  // The square's left side lies as far right of the paper's usable area
  // (inside the PDF page's margin of 0.625 % of its width) as the drawing's
  // left edge of the placed corner, not centred on the paper.
  const double margin_mm = 210.0 * 0.00625, left_mm = 0.0 - VWPRNT.paper_window[0];
  EXPECT_GT(left_mm, 1.0);
  EXPECT_NEAR(ink.left(), (margin_mm + left_mm) / 25.4 * 50.0, 2.0);
}

// The Drawings Print Selection dialog, shown as it is for the user.
class DrawingsSelection : public PrintDialogTest {
 protected:
  void open_dialog(const std::vector<int32_t>& list) {
    list_ = list;
    text_ = "kept";
    dialog_.reset(create_dialog(5100, nullptr));
    ASSERT_NE(dialog_, nullptr);
    drawings_selection_dialog_proc(dialog_.get(), list_, text_);
    dialog_->show();
    tree_ = control<QTreeWidget>(dialog_.get(), 1000);
    ASSERT_NE(tree_, nullptr);
    tree_->setFocus();
  }
  // Each row as "number:page" ("3:0" off).
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree_->topLevelItem(i);
      const QString page = item->text(2);
      out.push_back(item->text(1).toStdString() + ":" + (page.isEmpty() ? "0" : page.mid(5).toStdString()));
    }
    return out;
  }
  void click_print_cell(int row) {
    const QRect cell = tree_->visualRect(tree_->model()->index(row, 2));
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }
  std::unique_ptr<QDialog> dialog_;
  QTreeWidget* tree_ = nullptr;
  std::vector<int32_t> list_;
  std::string text_;
};

TEST_F(DrawingsSelection, TheWorkingListPutsTheListFirstAndTheOthersOff) {
  struct Case {
    std::vector<int32_t> list;
    int32_t open;
    std::vector<int32_t> working;
  };
  const Case cases[] = {
      {{4, 2}, 5, {4, 2, -1, -3, -5}},
      {{2, 2}, 3, {2, 2, -1}},
      {{}, 2, {-1, -2}},
  };
  for (const Case& c : cases) EXPECT_EQ(make_working_list(c.list, c.open), c.working);
}

// The list "4,2" of five drawings: 4 and 2 print as pages 1 and 2, the
// others follow switched off. A click on a printer switches the row over
// and renumbers the pages; Ctrl+Down moves the focused row's drawing down
// while the focus stays; OK hands the drawings on in the order shown.
TEST_F(DrawingsSelection, ClicksAndKeysChangeWhatPrintsAndInWhichOrder) {
  open_drawings(5, 1);
  open_dialog({4, 2});
  EXPECT_EQ(dialog_->windowTitle(), "Drawings Print Selection");
  EXPECT_EQ(control<QLabel>(dialog_.get(), 5101)->text(), "Use Ctrl + Up/down Arrow keys to change print order");
  EXPECT_EQ(control<QLabel>(dialog_.get(), 5102)->text(), "Click Printer icons to turn printing on/off for a drawing.");
  const QTreeWidgetItem* header = tree_->headerItem();
  EXPECT_EQ(header->text(0), "Drawing Name");
  EXPECT_EQ(header->text(1), "Drawing #");
  EXPECT_EQ(header->text(2), "Print");
  EXPECT_EQ(tree_->topLevelItem(0)->text(2), "Page 1");
  EXPECT_EQ(rows(), (std::vector<std::string>{"4:1", "2:2", "1:0", "3:0", "5:0"}));
  EXPECT_EQ(drawings_at_last_selection(), 5);

  click_print_cell(3);
  EXPECT_EQ(rows(), (std::vector<std::string>{"4:1", "2:2", "1:0", "3:3", "5:0"}));
  click_print_cell(0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"4:0", "2:1", "1:0", "3:2", "5:0"}));

  tree_->setCurrentItem(tree_->topLevelItem(1));
  QTest::keyClick(tree_, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(rows(), (std::vector<std::string>{"4:0", "1:0", "2:1", "3:2", "5:0"}));
  EXPECT_EQ(tree_->currentIndex().row(), 1) << "the focus stays on its row";
  tree_->setCurrentItem(tree_->topLevelItem(0));
  QTest::keyClick(tree_, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(rows().front(), "4:0") << "nothing above the first row";

  click(dialog_.get(), 1);
  EXPECT_EQ(dialog_->result(), 1);
  EXPECT_EQ(list_, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(text_, "2-3");
}

// Ctrl+Down on the first row swaps it with the second, the focus stays on
// the first row; the selected row shows black on light grey.
TEST_F(DrawingsSelection, CtrlDownOnTheFirstRowAndTheSelectedRowsColours) {
  open_drawings(3, 1);
  open_dialog({1, 2, 3});
  tree_->setCurrentItem(tree_->topLevelItem(0));
  QTest::keyClick(tree_, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(rows(), (std::vector<std::string>{"2:1", "1:2", "3:3"}));
  EXPECT_EQ(tree_->currentIndex().row(), 0);
  EXPECT_EQ(tree_->palette().color(QPalette::Active, QPalette::Highlight), QColor(224, 224, 224));
  EXPECT_EQ(tree_->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));
  const QRect cell = tree_->visualRect(tree_->model()->index(0, 1));
  const QImage picture = tree_->viewport()->grab().toImage();
  EXPECT_EQ(QColor(picture.pixel(cell.right() - 2, cell.center().y())), QColor(224, 224, 224));
}

// Sorting by "Drawing #" sorts the numbers as text: 10 between 1 and 2.
TEST_F(DrawingsSelection, SortingByNumberSortsAsText) {
  open_drawings(10, 1);
  open_dialog({});
  const QHeaderView* header = tree_->header();
  const QPoint at(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  std::vector<std::string> numbers;
  for (const std::string& r : rows()) numbers.push_back(r.substr(0, r.find(':')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

// OK with nothing switched on is refused in the status line and the
// dialog stays; Cancel leaves the list and its text alone.
TEST_F(DrawingsSelection, OkNeedsADrawingAndCancelKeepsTheText) {
  open_drawings(2, 1);
  open_dialog({2});
  click_print_cell(0);
  click(dialog_.get(), 1);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(control<QLabel>(dialog_.get(), 114)->text(), "At least 1 drawing must be selected");
  click_print_cell(1);
  click(dialog_.get(), 2);
  EXPECT_EQ(dialog_->result(), 2);
  EXPECT_EQ(list_, std::vector<int32_t>{2});
  EXPECT_EQ(text_, "kept");
}

// "&Select" of the Print dialog parses the typed list into the selection
// dialog and takes its answer back into the field.
TEST_F(PrintDialogTest, SelectOpensTheSelectionOnTheTypedList) {
  open_drawings(3, 1);
  std::string field;
  EXPECT_EQ(show_for_pdf([&](QPrintDialog* d) {
              click(d, 1058);
              set_list_text(d, "3,1");
              when_modal_shown([](QWidget* w) {
                auto* tree = control<QTreeWidget>(w, 1000);
                tree->setCurrentItem(tree->topLevelItem(0));
                QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
                click(w, 1);
              });
              click(d, 601);
              field = control<QLineEdit>(d, 602)->text().toStdString();
              d->accept();
            }),
            0);
  EXPECT_EQ(field, "1,3");
  EXPECT_EQ(print_list(), (std::vector<int32_t>{1, 3}));
}

// With an alternative default printer, File > Print shows the Select Printer
// dialog first, over the view. While it is up and after it has closed, a
// repaint of the view window (as the dialog's showing, moving and closing
// expose it) paints the whole drawing: the picture the view had before the
// command, pixel for pixel.
TEST_F(PrintDialogTest, TheViewIsWholeWhileAndAfterTheSelectPrinterDialog) {
  constexpr int32_t kW = 320, kH = 240;
  size_view_window(kW, kH);
  set_view_client_size(kW, kH);
  reset_viewports();
  set_pixel_view(kW, kH);
  CLIDEF();
  open_drawings(1, 1);
  QWidget* view = view_window();
  ASSERT_NE(view, nullptr);
  const auto painted = [view] {
    view->repaint();
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto differing_pixels = [](const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  };
  const QImage before = painted();
  ASSERT_GT(dark_pixels(before), 100) << "the crossed square is shown";
  write_ini(main_ini_path(), "Prefs", "AltDefPrinter", "Gone Printer");
  bool shown = false;
  QImage during;
  when_modal_shown([&](QWidget* w) {
    shown = dialog_item(w, 5047) != nullptr;
    during = painted();
    // Cancel: the print ends (any other dialog is not this test's).
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2)))
      cancel->click();
    else if (auto* d = qobject_cast<QDialog*>(w))
      d->reject();
  });
  run_print(0, 0);
  EXPECT_TRUE(shown) << "the Select Printer dialog came up";
  EXPECT_EQ(differing_pixels(during, before), 0) << "while the dialog is up";
  for (int32_t i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    serve_view_requests();
  }
  EXPECT_EQ(differing_pixels(painted(), before), 0) << "after the dialog";
  ASSERT_EQ(g_print_boxes.size(), 1u) << "the warning that no printer has the name";
}

// The tests see no printers: Qt's dialog offers its print to file alone. Its
// file is the PDF beside the drawing, not a "print.pdf" of Qt's own in the
// home or working folder, and the print takes it; a drawing whose folder
// cannot take the PDF has it proposed at home.
TEST_F(PrintDialogTest, PrintToFileProposesThePdfBesideTheDrawing) {
  const ScopedHome home(tmp_.file("home"));
  // Qt's file output keeps its paper as the PDF output's setup (put back for
  // the tests after), but not Qt's resolution as the PDF resolution.
  const PrinterSetup kept_setup = print_job.pdf_setup;
  const int32_t kept_dpi = viewer_prefs.pdf_dpi;
  ASSERT_EQ(kept_dpi, 2400);
  open_drawings(1, 1);
  for (const bool folder_gone : {false, true}) {
    reset_print_state();
    if (folder_gone) std::filesystem::rename(tmp_.file("drawings"), tmp_.file("moved"));
    std::string shown = "(no dialog)", printer;
    EXPECT_EQ(show(0,
                   [&](QPrintDialog* d) {
                     if (auto* field = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                       shown = field->text().toStdString();
                     if (auto* list = d->findChild<QComboBox*>(QStringLiteral("printers")))
                       printer = list->currentText().toStdString();
                     d->accept();
                   }),
              0);
    const std::string expected = folder_gone ? tmp_.file("home/d1.pdf") : tmp_.file("drawings/d1.pdf");
    EXPECT_EQ(printer, "Print to File (PDF)");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(print_job.pdf_printer, 1);
    EXPECT_EQ(pdf_output_name(), expected);
    EXPECT_EQ(print_job.pdf_setup.resolution, 2400);
    EXPECT_EQ(viewer_prefs.pdf_dpi, 2400);
    ini_set_file(user_ini_path().c_str());
    ini_set_section("PDF-XChange");
    EXPECT_EQ(ini_get_int("dpi", 0), 0) << "the PDF resolution setting is not rewritten";
  }
  std::filesystem::rename(tmp_.file("moved"), tmp_.file("drawings"));
  print_job.pdf_setup = kept_setup;
  viewer_prefs.pdf_dpi = kept_dpi;
}

}  // namespace
