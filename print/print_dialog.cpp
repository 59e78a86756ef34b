// The Print dialog and its Drawings tab, the printer choice kept in the
// print ini, the print list and the printer a print is made on.
#include "print/print_dialog.h"
#include "print/queue_submission.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/upcalls.h"
#include "documents/frame_queries.h"
#include "documents/layout_selection.h"
#include "documents/permissions.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "platform/unattended_boxes.h"
#include "print/command_line_printer.h"
#include "print/drawings_list.h"
#include "print/drawings_selection_dialog.h"
#include "print/pdf_output.h"
#include "print/print_job.h"
#include "print/print_job_info.h"
#include "print/print_run.h"
#include "print/print_settings.h"
#include "print/printer_output.h"
#include "print/printer_setups.h"
#include "print/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kAllButton = 1056, kCurrentButton = 1057, kListButton = 1058;
constexpr int32_t kListText = 602, kSelectButton = 601, kListHint = 1089;
constexpr int32_t kAllLayoutsBox = 604, kAutoRotateBox = 605;

int32_t open_drawing_count() { return std::clamp(session_list.hist_count, 0, kMaxListedDrawings); }

// Some open drawing has layouts, or some entry several pages or layouts
// (with mode 2 already two layouts count).
bool drawings_have_layouts_or_pages() {
  const int32_t flag = print_choice().print_all_layouts == 2 ? 1 : 0;
  return any_drawing_has_layouts(flag) != 0 || INQ_DRWGS_HAVE_MULTI() != 0;
}

bool current_has_pages() {
  int32_t page = 1, layouts = 0;
  return INQ_CUR_DRWG_PAGES(page, layouts) > 1;
}

// The printer kinds of a print: PDF output (Save as PDF, "/pdf", a PDF
// printer remembered), the command line's printer, the ordinary printer.
int32_t printer_kind() {
  const PrintJob& j = print_job;
  if (print_run_flags.pdf_output != 0 || j.pdf_printer != 0) return kPdfPrinterKind;
  if (print_run_flags.option4 != 0 && is_pdf_printer_name(j.printer_name) != 0) return kPdfPrinterKind;
  if (print_run_flags.option4 != 0 && j.cmdline_printer != 0 && !j.last_printer.empty()) return kCommandLinePrinter;
  return kOrdinaryPrinter;
}

bool boxes_silenced() { return frame_quit_on_error() != 0 || frame_no_error_boxes() != 0 || unattended_message_boxes(); }

// "Unable to create Printer Device Context" for the printer with the reason.
void report_printer_failure(const std::string& printer, const std::string& reason) {
  char text[1024];
  std::snprintf(text, sizeof text, res_text(3154), printer.c_str(), reason.c_str());
  ctrace_printf("%s\n", text);
  msg_box(frame_window(), text, res_text(3155), kMbIconStop);
}

// The Print dialog with the Drawings tab: OK refuses an empty drawings
// list; Cancel puts the list text and the orientation back.
class DrawingsPrintDialog : public QPrintDialog {
 public:
  DrawingsPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {}
  std::string saved_text;
  int32_t saved_orient = 3;
  QLineEdit* list_field = nullptr;

  void accept() override {
    PrintChoice& c = print_choice();
    if (c.list_mode != 0) {
      const std::string text = list_field ? list_field->text().toStdString() : "";
      print_list() = parse_drawings_list(text, open_drawing_count());
      if (print_list().empty()) {
        msg_box(this, "Drawings selection invalid, use 'Select' button.", "", kMbIconExclamation);
        return;
      }
      c.list_text = text;
    }
    c.kept_orient = c.page_orient;
    QPrintDialog::accept();
  }
  void done(int result) override {
    if (result != QDialog::Accepted) {
      PrintChoice& c = print_choice();
      c.list_text = saved_text;
      print_job.pdf_printer = 0;
      c.page_orient = saved_orient;
    }
    QPrintDialog::done(result);
  }
};

// The tab's "All Layouts / Pages" follows the drawings chosen.
void show_all_layouts_box(QCheckBox* box, bool enabled) {
  box->setEnabled(enabled);
  box->setChecked(enabled && print_choice().print_all_layouts != 0);
}

QWidget* make_drawings_tab(DrawingsPrintDialog* dialog) {
  PrintChoice& c = print_choice();
  auto* tab = new QWidget;
  tab->setWindowTitle("Drawings");
  auto* grid = new QGridLayout(tab);
  auto* all = new QRadioButton("&All", tab);
  auto* current = new QRadioButton("C&urrent Drawing", tab);
  auto* listed = new QRadioButton("&Drawings list:", tab);
  auto* text = new QLineEdit(tab);
  text->setMaxLength(511);
  auto* select = new QPushButton("&Select", tab);
  auto* hint = new QLabel("e.g. 1,3-5  (or click 'Select')", tab);
  auto* layouts = new QCheckBox("All Layouts / Pages", tab);
  auto* rotate = new QCheckBox("Auto-Rotate for best fit", tab);
  set_dialog_item_id(all, kAllButton);
  set_dialog_item_id(current, kCurrentButton);
  set_dialog_item_id(listed, kListButton);
  set_dialog_item_id(text, kListText);
  set_dialog_item_id(select, kSelectButton);
  set_dialog_item_id(hint, kListHint);
  set_dialog_item_id(layouts, kAllLayoutsBox);
  set_dialog_item_id(rotate, kAutoRotateBox);
  grid->addWidget(all, 0, 0, 1, 3);
  grid->addWidget(current, 1, 0, 1, 3);
  grid->addWidget(listed, 2, 0);
  grid->addWidget(text, 2, 1);
  grid->addWidget(select, 2, 2);
  grid->addWidget(hint, 3, 1, 1, 2);
  grid->addWidget(layouts, 4, 0, 1, 3);
  grid->addWidget(rotate, 5, 0, 1, 3);
  dialog->list_field = text;

  const int32_t n = open_drawing_count();
  if (n <= 1) {
    all->setEnabled(false);
    listed->setEnabled(false);
    c.print_all_sel = 0;
  } else {
    char label[64];
    std::snprintf(label, sizeof label, res_text(1253), n);
    all->setText(QString::fromLatin1(label));
  }
  (c.print_all_sel == 1 ? all : current)->setChecked(true);
  show_all_layouts_box(layouts, drawings_have_layouts_or_pages());
  c.list_mode = 0;
  c.all_chosen = c.print_all_sel == 1 ? 1 : 0;
  if (c.kept_orient >= 0) c.page_orient = c.kept_orient;
  dialog->saved_orient = c.page_orient;
  rotate->setChecked(c.page_orient == 3);
  for (QWidget* w : std::initializer_list<QWidget*>{select, text, hint}) w->setEnabled(false);
  if (n > 1) {
    if (n != drawings_at_last_selection()) {
      char range[32];
      std::snprintf(range, sizeof range, "1-%d", n);
      c.list_text = range;
    }
    text->setText(QString::fromLatin1(c.list_text.c_str()));
  }
  dialog->saved_text = c.list_text;

  auto choose = [=](int32_t mode) {
    PrintChoice& choice = print_choice();
    choice.list_mode = mode == kListButton ? 1 : 0;
    choice.all_chosen = mode == kAllButton ? 1 : 0;
    show_all_layouts_box(layouts, mode == kCurrentButton ? current_has_pages() : drawings_have_layouts_or_pages());
    for (QWidget* w : std::initializer_list<QWidget*>{select, text, hint}) w->setEnabled(mode == kListButton);
  };
  QObject::connect(all, &QRadioButton::clicked, tab, [=] { choose(kAllButton); });
  QObject::connect(current, &QRadioButton::clicked, tab, [=] { choose(kCurrentButton); });
  QObject::connect(listed, &QRadioButton::clicked, tab, [=] { choose(kListButton); });
  QObject::connect(rotate, &QCheckBox::clicked, tab, [rotate] {
    PrintChoice& choice = print_choice();
    choice.page_orient = choice.page_orient == 3 ? 0 : 3;
    rotate->setChecked(choice.page_orient == 3);
  });
  QObject::connect(layouts, &QCheckBox::clicked, tab, [layouts] {
    PrintChoice& choice = print_choice();
    choice.print_all_layouts = choice.print_all_layouts != 0 ? 0 : 1;
    layouts->setChecked(choice.print_all_layouts != 0);
  });
  QObject::connect(select, &QPushButton::clicked, tab, [dialog, text] {
    PrintChoice& choice = print_choice();
    print_list() = parse_drawings_list(text->text().toStdString(), open_drawing_count());
    if (drawings_selection_dialog(dialog, print_list(), choice.list_text) == 1)
      text->setText(QString::fromLatin1(choice.list_text.c_str()));
  });
  return tab;
}

// The printer of the chosen kind is made for the run: PDF output into the
// PDF's file, else the printer by name on its setup. 0 when it is had.
int32_t create_chosen_printer() {
  PrintJob& j = print_job;
  if (printer_kind() == kPdfPrinterKind) {
    const std::string name = pdf_output_name();
    set_pdf_file_name("");
    j.current_setup = kPdfPrinterKind;
    std::string reason;
    if (make_job_printer(true, "", name, reason) == 1) return 0;
    // The reason names the PDF file and what the system said of it.
    ctrace_printf("%s\n", reason.c_str());
    msg_box(frame_window(), reason, res_text(3155), kMbIconStop);
    return 1;
  }
  if (printer_kind() == kCommandLinePrinter) j.printer_name = j.last_printer;
  int32_t status = 0;
  create_printer_dc(1, status);
  return status;
}

// The printer's page set up from the kind's setup for the dialog.
void prepare_dialog_printer(QPrinter& printer, int32_t kind) {
  PrintJob& j = print_job;
  int32_t copied = 0;
  if (kind == kPdfPrinterKind) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf_dialog_file_name().c_str()));
    copied = copy_pdf_devmode(printer);
    if (copied == 0) printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(j.printer_name));
    if (!info.isNull()) printer.setPrinterName(info.printerName());
    copied = kind == kCommandLinePrinter ? copy_cmdline_devmode(printer) : copy_printer_devmode(printer);
  }
  // A fixed orientation setting is the dialog's first choice.
  const int32_t o = print_orientation_setting();
  if (o == 1 || o == 2) printer.setPageOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (copied == 0) printer.setCopyCount(cmdline_copies() > 0 ? cmdline_copies() : 1);
}

// What a confirmed dialog chose: PDF output (Qt's print to file) with its
// file, or a printer by name; the setup of its kind is stored.
void take_dialog_printer(QPrinter& printer, int32_t kind) {
  PrintJob& j = print_job;
  const std::string name = printer.printerName().toStdString().substr(0, kPrinterNameLength);
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    j.pdf_printer = 1;
    if (j.last_pdf_printer.empty()) j.last_pdf_printer = "PDF-XChange 3.0";
    set_pdf_file_name(printer.outputFileName().toLocal8Bit().toStdString());
    // Qt's print to file chosen in place of a printer: the dialog's printer
    // has Qt's resolution, not one chosen for PDF output (the dialog offers
    // none), so the PDF resolution setting stays as it was.
    if (kind != kPdfPrinterKind) printer.setResolution(pdf_printer_resolution(viewer_prefs.pdf_dpi));
    store_pdf_devmode(printer);
    return;
  }
  if (is_pdf_printer_name(name) != 0) {
    // A print queue named as the PDF printer is the program's own PDF
    // output, written where the PDF output's name rules put it, on the PDF
    // output's own setup.
    j.pdf_printer = 1;
    j.last_pdf_printer = name;
    return;
  }
  j.pdf_printer = 0;
  j.printer_name = name;
  if (kind == kCommandLinePrinter) {
    j.last_printer = j.printer_name;
    store_cmdline_devmode(printer);
  } else {
    print_run_flags.pdf_output = 0;
    store_printer_devmode(printer);
  }
}

// The orientation setting of the print: "initPageOrient" of the print ini
// (a value outside 0..3 as 3), or "/po=" of a print that asked for no dialog.
void take_page_orientation() {
  PrintChoice& c = print_choice();
  // The user ini's value is the one the preferences read (and may have
  // changed since); printcmd.ini is read for the command settings.
  int32_t orient = viewer_prefs.page_orientation;
  if (print_command_settings() == 1) {
    select_print_ini(0);
    orient = ini_get_int("initPageOrient", orient);
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Print");
  }
  c.page_orient = orient >= 0 && orient <= 3 ? orient : 3;
  if (print_run_flags.option4 != 0 && cmdline_orientation() >= 0) c.page_orient = cmdline_orientation();
  set_page_orientation_setting(c.page_orient);
}

}  // namespace

PrintChoice& print_choice() {
  static PrintChoice choice;
  return choice;
}

void load_printer_choice() {
  PrintChoice& c = print_choice();
  PrintJob& j = print_job;
  select_print_ini(0);
  c.print_all_sel = ini_get_int("PrintAllSel", c.print_all_sel) != 0 ? 1 : 0;
  const int32_t layouts = ini_get_int("PrintAllLayouts", c.print_all_layouts);
  c.print_all_layouts = layouts >= 0 && layouts <= 2 ? layouts : 0;
  c.print_rotate = ini_get_int("Rotate", c.print_rotate);
  char name[kPrinterNameLength + 1] = {};
  ini_get_string("LastPrinter", j.printer_name.c_str(), name, sizeof name);
  j.printer_name = name;
  ini_get_string("LastPDFPrinter", j.last_pdf_printer.c_str(), name, sizeof name);
  j.last_pdf_printer = name;
  // A printer named by "/pr=" is not replaced by the ini's.
  if (j.cmdline_printer == 0) {
    ini_get_string("Printer", "", name, sizeof name);
    if (name[0] != '\0') set_cmdline_printer(name, 0);
  }
  if (!j.printer_name.empty() && j.pdf_printer == 0) {
    j.pdf_printer = is_pdf_printer_name(j.printer_name) != 0 ? 1 : 0;
    if (j.pdf_printer != 0) j.last_pdf_printer = j.printer_name;
  }
  load_alt_default_printer();
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Print");
}

void save_printer_choice() {
  PrintChoice& c = print_choice();
  PrintJob& j = print_job;
  if (print_command_settings() == 1) return;
  const int32_t n = open_drawing_count();
  c.print_all_sel = c.last_drawing - c.first_drawing + 1 == n && n >= 2 ? 1 : 0;
  select_print_ini(0);
  ini_write_int("PrintAllSel", c.print_all_sel);
  ini_write_int("PrintAllLayouts", c.print_all_layouts);
  if (j.remember_printer == 1) {
    if (j.pdf_printer == 0) {
      if (!j.printer_name.empty()) ini_write_string("LastPrinter", j.printer_name.c_str());
    } else if (!j.last_pdf_printer.empty()) {
      ini_write_string("LastPDFPrinter", j.last_pdf_printer.c_str());
      if (print_run_flags.pdf_output == 0) ini_write_string("LastPrinter", j.last_pdf_printer.c_str());
    }
  }
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Print");
  j.remember_printer = 1;
}

void build_print_list(int32_t dialog_shown) {
  PrintChoice& c = print_choice();
  c.current_drawing = session_list.hist_current;
  if (dialog_shown == 0 || (c.list_mode == 0 && c.all_chosen == 0)) {
    c.first_drawing = c.last_drawing = session_list.hist_current;
  } else if (c.all_chosen != 0) {
    c.first_drawing = 1;
    c.last_drawing = open_drawing_count();
  }
  c.print_list_pos = 0;
  if (dialog_shown != 0 && c.list_mode != 0) return;
  print_list().clear();
  for (int32_t d = c.first_drawing; d <= c.last_drawing && d >= 1; ++d) print_list().push_back(d);
}

int32_t exec_print_dialog(QPrinter& printer, int32_t pdf_save) {
  DrawingsPrintDialog dialog(&printer, frame_window());
  // The drawings range stands for Qt's page range; Qt's print to file is
  // the PDF printer.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOptionTabs({make_drawings_tab(&dialog)});
  dialog.setWindowTitle(pdf_save != 0 && printer.outputFormat() == QPrinter::PdfFormat ? res_text(1252) : "Print");
  // With a printer chosen (or none installed) Qt proposes a file of its own
  // for its print to file: print.pdf in the home or working folder. Its
  // file field takes the PDF output's name instead, so a PDF printed from
  // the dialog goes beside the drawing as every other output does.
  if (printer.outputFileName().isEmpty()) {
    const std::string proposed = pdf_dialog_file_name();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (field != nullptr && !proposed.empty()) field->setText(QString::fromLocal8Bit(proposed.c_str()));
  }
  int32_t open = 1, closed = 0;
  set_bg_repaint(open);
  const int result = dialog.exec();
  set_bg_repaint(closed);
  return result == QDialog::Accepted ? 1 : 0;
}

void show_print_dialog(int32_t unattended, int32_t& status) {
  PrintJob& j = print_job;
  PrintChoice& c = print_choice();
  take_page_orientation();
  // A print on a stored setup shows nothing.
  if ((unattended != 0 && j.cmdline_printer == 0 && j.pdf_printer == 0 && print_run_flags.pdf_output == 0 &&
       j.printer_setup.valid != 0) ||
      (j.cmdline_printer != 0 && print_run_flags.option4 != 0 && j.cmdline_setup.valid != 0)) {
    status = 0;
    build_print_list(0);
    return;
  }
  status = 1;
  c.first_drawing = 1;
  c.last_drawing = open_drawing_count();
  print_job_info().pages_printed = 0;
  load_printer_choice();
  const int32_t kind = printer_kind();
  if (kind == kOrdinaryPrinter && unattended == 0 && !j.alt_default_printer.empty() && select_printer_dialog() != 1) {
    status = 2;
    return;
  }
  // The setup of the printer's kind: the one stored for the printer, else
  // the printer's defaults; a later unattended print takes the default
  // printer's unseen.
  const int32_t kind_now = printer_kind();
  const bool return_default = unattended != 0 && kind_now == kOrdinaryPrinter && c.unattended_default_once == 0;
  int32_t ok = 1;
  if (kind_now == kPdfPrinterKind) {
    // PDF output's setup is made for each print: its resolution, a fixed
    // orientation, and for a PDF document the paper of its page.
    ok = load_pdf_devmode();
  } else if (kind_now == kCommandLinePrinter) {
    ok = load_cmdline_devmode();
  } else if (kind_now == kOrdinaryPrinter) {
    if (return_default) j.printer_name.clear();
    ok = load_printer_devmode();
  }
  bool shown = false;
  const bool asked_no_dialog = print_run_flags.option4 != 0;
  if (!(asked_no_dialog && ok != 0) && !(return_default && ok != 0)) {
    if (asked_no_dialog && boxes_silenced()) {
      // Nobody can answer a dialog: the print fails and says why.
      report_printer_failure(kind_now == kCommandLinePrinter ? j.last_printer : j.printer_name,
                             missing_printer_reason());
      return;
    }
    // The rest of this print, its options included, runs as an interactive one.
    print_run_flags.option4 = 0;
    c.unattended_default_once = 0;
    QPrinter printer(QPrinter::HighResolution);
    prepare_dialog_printer(printer, kind_now);
    if (exec_print_dialog(printer, print_run_flags.pdf_output) != 1) {
      status = 2;
      return;
    }
    take_dialog_printer(printer, kind_now);
    set_page_orientation_setting(c.page_orient);
    shown = true;
    ok = 1;
  }
  if (ok == 0) {
    report_printer_failure(j.printer_name, missing_printer_reason());
    return;
  }
  status = 0;
  build_print_list(shown ? 1 : 0);
  save_printer_choice();
}

void run_print_dialog(int32_t unattended, int32_t& multi, int32_t& layouts_mode, int32_t& status,
                      int32_t& new_print) {
  PrintChoice& c = print_choice();
  new_print = new_print_setting();
  status = 1;
  print_job.dc_open = 1;
  int32_t shown = 0;
  show_print_dialog(unattended, shown);
  print_job.dc_open = 0;
  if (shown != 0) {
    status = shown;
    return;
  }
  const std::vector<int32_t>& list = print_list();
  multi = list.size() == 1 && list.front() == session_list.hist_current ? 0 : 1;
  const bool has_multi = drawings_have_layouts_or_pages();
  layouts_mode = has_multi && c.print_all_layouts != 0 ? (c.print_all_layouts == 2 ? 2 : 1) : 0;
  status = create_chosen_printer();
  if (status != 0) {
    close_printer_dc();
    return;
  }
  if (print_job.pdf_printer == 0 && check_print_permission(0) != 0) {
    msg_box(frame_window(), res_text(3227), res_text(1040), kMbIconInformation);
    status = 1;
  } else if (print_job.pdf_printer != 0 && is_save_locked(0) != 0) {
    msg_box(frame_window(), res_text(3232), res_text(1040), kMbIconInformation);
    status = 1;
  }
  if (status != 0) close_printer_dc();
}

int32_t next_print_drawing() {
  PrintChoice& c = print_choice();
  if (print_run_flags.option4 != 0) c.print_list_pos = 0;
  const std::vector<int32_t>& list = print_list();
  if (c.print_list_pos < 0 || c.print_list_pos >= static_cast<int32_t>(list.size())) return 0;
  return list[static_cast<size_t>(c.print_list_pos++)];
}

int32_t get_print_rotation() { return print_choice().print_rotate; }
