// The printers' names and setups, the printer of an unattended print, and
// the Select Printer dialog, on a machine without print queues as CI has it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <string>

#include "documents/preferences.h"
#include "print/command_line_printer.h"
#include "print/paper_sizes.h"
#include "print/print_job.h"
#include "print/printer_output.h"
#include "print/printer_setups.h"
#include "graphics/upcalls.h"
#include "resources/dialogs.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"

namespace {

class PrinterSetups : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    kept_ = print_job;
    print_job = PrintJob{};
  }
  void TearDown() override {
    close_printer_dc();
    print_job = kept_;
  }
  PrintJob kept_;
};

TEST_F(PrinterSetups, TheCommandLineNamesTheLastPrinterOfItsKind) {
  struct Case {
    std::string name;
    int32_t remember;
    std::string printer, last, last_pdf;
    int16_t pdf, command;
  };
  const std::string long_name(300, 'L');
  const Case cases[] = {
      {"", 0, "Before", "", "", 0, 0},  // ignored
      {"Office", 0, "Office", "Office", "", 0, 1},
      {"PDF-XChange 3.0", 1, "PDF-XChange 3.0", "", "PDF-XChange 3.0", 1, 0},
      {"pdfx3 mail", 0, "pdfx3 mail", "", "pdfx3 mail", 1, 0},
      {long_name, 0, long_name.substr(0, 260), long_name.substr(0, 260), "", 0, 1},
  };
  for (const Case& c : cases) {
    print_job = PrintJob{};
    print_job.printer_name = "Before";
    print_job.remember_printer = 7;
    set_cmdline_printer(c.name, c.remember);
    EXPECT_EQ(print_job.printer_name, c.printer) << c.name;
    EXPECT_EQ(print_job.last_printer, c.last) << c.name;
    EXPECT_EQ(print_job.last_pdf_printer, c.last_pdf) << c.name;
    EXPECT_EQ(print_job.pdf_printer, c.pdf) << c.name;
    EXPECT_EQ(print_job.cmdline_printer, c.command) << c.name;
    EXPECT_EQ(print_job.remember_printer, c.name.empty() ? 7 : c.remember) << c.name;
  }
}

// A printer CUPS does not know is never replaced by another one: the print
// stops with message 3154 naming it and the reason, and no printer.
TEST_F(PrinterSetups, APrinterThatCannotBeHadIsReportedNotReplaced) {
  ScopedBoxRecorder boxes;
  print_job.printer_name = "Nowhere Printer 9";
  print_job.current_setup = kOrdinaryPrinter;
  print_job.printer_setup.valid = 1;
  print_job.printer_setup.owner = "Nowhere Printer 9";
  print_job.setup_valid = 1;
  int32_t status = 0;
  create_printer_dc(1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(print_job.dc_open, 0);
  EXPECT_EQ(job_printer(), nullptr);
  ASSERT_EQ(boxes.requests().size(), 1u);
  const std::string& text = boxes.requests()[0].text;
  EXPECT_EQ(text.rfind("Unable to create Printer Device Context\n\nPrinter=Nowhere Printer 9\n", 0), 0u) << text;
  EXPECT_GT(text.size(), std::string("Unable to create Printer Device Context\n\nPrinter=Nowhere Printer 9\n").size())
      << "the reason follows";
  EXPECT_EQ(boxes.requests()[0].caption, "Error: Cannot print");
}

// An unknown name falls back to the system's default printer, which
// becomes the printer's name; without any queue there is none, the setup
// stays invalid and the name as it was. The command-line printer has no
// fall-back.
TEST_F(PrinterSetups, AnUnknownPrinterFallsBackToTheDefaultOne) {
  print_job.printer_name = "Nowhere Printer 9";
  const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
  const int32_t loaded = load_printer_devmode();
  EXPECT_EQ(print_job.current_setup, kOrdinaryPrinter);
  if (fallback.isNull()) {
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(print_job.printer_name, "Nowhere Printer 9");
    EXPECT_EQ(print_job.setup_valid, 0);
  } else {
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(print_job.printer_name, fallback.printerName().toStdString());
    EXPECT_EQ(print_job.printer_setup.owner, print_job.printer_name);
    EXPECT_EQ(print_job.setup_valid, 1);
  }
  print_job.last_printer = "Nowhere Printer 9";
  EXPECT_EQ(load_cmdline_devmode(), 0);
  EXPECT_EQ(print_job.cmdline_setup.valid, 0);
  EXPECT_EQ(print_job.current_setup, kCommandLinePrinter);
  EXPECT_EQ(print_job.setup_valid, 0);
}

// What a confirmed Print dialog's printer holds is kept for the next one of
// that kind and set up again from it; the same printer keeps its setup,
// another starts afresh.
TEST_F(PrinterSetups, AConfirmedSetupIsKeptForTheNextPrint) {
  QPrinter confirmed(QPrinter::HighResolution);
  confirmed.setOutputFormat(QPrinter::PdfFormat);
  confirmed.setPageSize(QPageSize(QPageSize::A3));
  confirmed.setPageOrientation(QPageLayout::Landscape);
  confirmed.setCopyCount(3);
  store_printer_devmode(confirmed);
  EXPECT_EQ(print_job.copies, 3);
  EXPECT_EQ(print_job.orientation, 2);
  EXPECT_EQ(print_job.paper_id, int32_t(QPageSize::A3));
  EXPECT_EQ(print_job.current_setup, kOrdinaryPrinter);
  EXPECT_EQ(print_job.setup_valid, 1);

  QPrinter next(QPrinter::HighResolution);
  next.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_EQ(copy_cmdline_devmode(next), 0) << "the command-line printer has no setup";
  ASSERT_EQ(copy_printer_devmode(next), 1);
  EXPECT_EQ(next.pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(next.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(next.copyCount(), 3);

  free_print_lists();
  EXPECT_EQ(print_job.printer_setup.valid, 0);
  EXPECT_EQ(print_job.setup_valid, 0);
  EXPECT_EQ(copy_printer_devmode(next), 0);
}

// The PDF printer: a name beginning with "PDF-XChange 3.0" or "PDFX3" in
// any case, nothing else.
TEST(PdfPrinterNames, TheNameBeginsWithTheDriversOwn) {
  const std::pair<const char*, int32_t> names[] = {
      {"PDF-XChange 3.0", 1}, {"pdf-xchange 3.0 Pro", 1}, {"PDFX3", 1}, {"pdfx3 office", 1},
      {"PDF-XChange 4.0", 0}, {"PDF-XChange 3", 0},       {"PDFX", 0},  {"My PDFX3", 0},
      {"", 0},
  };
  for (const auto& [name, pdf] : names) EXPECT_EQ(is_pdf_printer_name(name), pdf) << name;
}

// A PDF document's page chooses the paper among Qt's standard sizes, turned
// or not; the quarter-turn codes 1 and 3 exchange the sides for the search
// and turn the result back, so A4's page is portrait with codes 0 and 1
// and its landscape page landscape with either. A page that matches no
// paper prints on one of its own size.
TEST(PdfPagePaper, ThePageChoosesItsPaper) {
  const std::vector<PaperEntry> papers = printer_papers("", true);
  struct Case {
    int32_t turn;
    double w, h;
    int32_t paper, orientation;
    double own_w, own_h;
  } cases[] = {
      {0, 210, 297, QPageSize::A4, 1, 0, 0},       {1, 210, 297, QPageSize::A4, 1, 0, 0},
      {3, 210.1, 296.9, QPageSize::A4, 1, 0, 0},   {2, 210, 297, QPageSize::A4, 1, 0, 0},
      {0, 297, 210, QPageSize::A4, 2, 0, 0},       {1, 297, 210, QPageSize::A4, 2, 0, 0},
      {0, 420, 297, QPageSize::A3, 2, 0, 0},       {0, 100, 150, -1, 1, 100, 150},
      {0, 150, 100, -1, 2, 100, 150},              {1, 100, 150, -1, 1, 100, 150},
  };
  for (const Case& c : cases) {
    const PrinterSetup p = pdf_page_paper(papers, c.turn, c.w, c.h);
    const std::string what = std::to_string(c.turn) + ": " + std::to_string(c.w) + " x " + std::to_string(c.h);
    EXPECT_EQ(p.paper_id, c.paper) << what;
    EXPECT_EQ(p.orientation, c.orientation) << what;
    EXPECT_DOUBLE_EQ(p.paper_w_mm, c.own_w) << what;
    EXPECT_DOUBLE_EQ(p.paper_h_mm, c.own_h) << what;
  }
}

// The PDF output's setup: A4 and the PDF resolution of the preferences, a
// fixed orientation of the setting, a confirmed paper kept, the paper a
// document's page chose not; a page of its own size reaches the printer.
TEST_F(PrinterSetups, ThePdfSetupIsA4AtThePdfResolution) {
  const int32_t kept_dpi = viewer_prefs.pdf_dpi;
  const int32_t kept_orientation = print_orientation_setting();
  viewer_prefs.pdf_dpi = 1200;
  set_page_orientation_setting(3);
  ASSERT_EQ(load_pdf_devmode(), 1);
  EXPECT_EQ(print_job.last_pdf_printer, "PDF-XChange 3.0");
  EXPECT_EQ(print_job.current_setup, kPdfPrinterKind);
  EXPECT_EQ(print_job.setup_valid, 1);
  EXPECT_EQ(print_job.pdf_setup.paper_id, int32_t(QPageSize::A4));
  EXPECT_EQ(print_job.pdf_setup.resolution, 1200);
  EXPECT_EQ(print_job.pdf_setup.orientation, 1);
  set_page_orientation_setting(2);
  print_job.pdf_setup.paper_id = QPageSize::A3;
  ASSERT_EQ(load_pdf_devmode(), 1);
  EXPECT_EQ(print_job.pdf_setup.paper_id, int32_t(QPageSize::A3)) << "a stored paper is kept";
  EXPECT_EQ(print_job.pdf_setup.orientation, 2);
  // A page's own paper, as a PDF document's print left it: on a printer it
  // is that size; the next print of another document is on A4 again.
  print_job.pdf_setup.paper_id = -1;
  print_job.pdf_setup.paper_w_mm = 100;
  print_job.pdf_setup.paper_h_mm = 150;
  print_job.pdf_setup.paper_from_page = 1;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  ASSERT_EQ(copy_pdf_devmode(printer), 1);
  const QSizeF own = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  EXPECT_NEAR(own.width(), 150, 0.1) << "landscape";
  EXPECT_NEAR(own.height(), 100, 0.1);
  EXPECT_EQ(printer.resolution(), 1200);
  ASSERT_EQ(load_pdf_devmode(), 1);
  EXPECT_EQ(print_job.pdf_setup.paper_id, int32_t(QPageSize::A4));
  EXPECT_EQ(print_job.pdf_setup.paper_w_mm, 0.0);
  viewer_prefs.pdf_dpi = kept_dpi;
  set_page_orientation_setting(kept_orientation);
}

// The Select Printer dialog: the alternative default first, selected when
// no other printer is the current one; a name no printer has is warned
// about and still offered; OK takes the entry, Cancel nothing.
TEST_F(PrinterSetups, TheSelectPrinterDialogOffersTheAlternativeFirst) {
  ScopedBoxRecorder boxes;
  struct Case {
    std::string alt;
    bool ok;
    int32_t result;
    std::string printer;
    int16_t pdf;
  };
  const Case cases[] = {
      {"Gone Printer", true, 1, "Gone Printer", 0},
      {"PDFX3 Mail", true, 1, "PDFX3 Mail", 1},
      {"Gone Printer", false, 0, "Earlier", 0},
  };
  for (const Case& c : cases) {
    boxes.requests().clear();
    print_job = PrintJob{};
    print_job.printer_name = "Earlier";
    print_job.alt_default_printer = c.alt;
    static std::vector<std::string> rows;
    static int selected = -1;
    rows.clear();
    const bool ok = c.ok;
    when_modal_shown([ok](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d) return;
      auto* combo = qobject_cast<QComboBox*>(dialog_item(d, 5047));
      if (combo) {
        for (int i = 0; i < combo->count(); ++i) rows.push_back(combo->itemText(i).toStdString());
        selected = combo->currentIndex();
      }
      if (auto* b = qobject_cast<QPushButton*>(dialog_item(d, ok ? 1 : 2))) b->click();
    });
    EXPECT_EQ(select_printer_dialog(), c.result) << c.alt;
    ASSERT_FALSE(rows.empty()) << c.alt;
    EXPECT_EQ(rows.front(), c.alt);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(print_job.printer_name, c.printer) << c.alt;
    EXPECT_EQ(print_job.pdf_printer, c.pdf) << c.alt;
    if (c.pdf != 0) {
      EXPECT_EQ(print_job.last_pdf_printer, c.alt);
    }
    if (QPrinterInfo::printerInfo(QString::fromStdString(c.alt)).isNull()) {
      ASSERT_EQ(boxes.requests().size(), 1u) << c.alt;
      EXPECT_EQ(boxes.requests()[0].text, "Warning:  Did not find printer with name:\n\n" + c.alt);
      EXPECT_EQ(boxes.requests()[0].caption, "Vistrane");
    }
  }
}

}  // namespace
