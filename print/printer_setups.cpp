// The three printer setups and the printer a print is made on.
#include "print/printer_setups.h"

#include <strings.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "documents/layout_selection.h"
#include "documents/pdf_documents.h"
#include "documents/preferences.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "print/command_line_printer.h"
#include "print/print_job.h"
#include "print/printer_output.h"
#include "print/queue_submission.h"
#include "print/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// The fixed orientation of the setting ("initPageOrient", or "/po=" of a
// command-line print): 1 portrait, 2 landscape, else none.
int32_t fixed_orientation() {
  const int32_t o = print_orientation_setting();
  return o == 1 || o == 2 ? o : 0;
}

// A setup from the defaults of a printer CUPS knows, with the command
// line's copies and the fixed orientation. The setup the printer already
// owns is kept.
bool setup_from_printer(PrinterSetup& setup, const QPrinterInfo& info) {
  if (info.isNull()) return false;
  const std::string name = info.printerName().toStdString();
  // Rebuilding only for an invalid setup or a new owner lets values stored from a confirmed Print
  // dialog survive another load for the same printer.
  if (setup.valid == 0 || setup.owner != name) {
    setup = PrinterSetup{};
    setup.owner = name;
    const QPageSize paper = info.defaultPageSize();
    // -1 is no page size id, so apply_current_setup passes over it and sets a paper only if the
    // setup has a size in millimetres.
    setup.paper_id = paper.isValid() ? static_cast<int32_t>(paper.id()) : -1;
    setup.colour = info.defaultColorMode() == QPrinter::GrayScale ? 0 : 1;
    setup.valid = 1;
  }
  // These two also run for a kept setup, so the command line's copies and the fixed orientation
  // replace what a dialog stored earlier.
  if (cmdline_copies() > 0) setup.copies = cmdline_copies();
  if (fixed_orientation() != 0) setup.orientation = fixed_orientation();
  return true;
}

// Chooses the setup that apply_current_setup will use. setup_valid is a copy of the setup's valid
// flag taken at this moment, so callers change valid first and call this afterwards. A kind
// without a setup gives 0.
void make_current(int32_t kind) {
  print_job.current_setup = kind;
  const PrinterSetup* s = printer_setup_of(kind);
  print_job.setup_valid = s && s->valid != 0 ? 1 : 0;
}

void store_setup(int32_t kind, const QPrinter& printer) {
  PrinterSetup* s = printer_setup_of(kind);
  if (!s) return;
  const std::string owner = printer.printerName().toStdString();
  // Kept before the reset below, which would wipe the paper that the paper_from_page test compares
  // with. Sizes less than 0.5 mm apart count as the same paper there.
  const PrinterSetup before = *s;
  if (s->owner != owner) *s = PrinterSetup{};
  s->owner = owner;
  s->paper_id = static_cast<int32_t>(printer.pageLayout().pageSize().id());
  s->orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  s->copies = std::max(printer.copyCount(), 1);
  s->resolution = printer.resolution();
  // Cleared first, so that a standard paper carries no size of its own; only the custom branch
  // fills these in.
  s->paper_w_mm = s->paper_h_mm = 0.0;
  if (s->paper_id == QPageSize::Custom) {
    // A paper of its own size, kept as portrait.
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // With -1 in place of the Custom id, apply_current_setup takes the size in millimetres. The
    // shorter side becomes the width because the orientation is held apart: sides of 420 and 300
    // mm are stored as 300 x 420 whichever way the page lies.
    s->paper_id = -1;
    s->paper_w_mm = std::min(mm.width(), mm.height());
    s->paper_h_mm = std::max(mm.width(), mm.height());
  }
  // The paper a PDF document's page chose, confirmed unchanged, stays that
  // page's rather than becoming the paper of every later print.
  s->paper_from_page = before.paper_from_page != 0 && before.paper_id == s->paper_id &&
                               std::abs(before.paper_w_mm - s->paper_w_mm) < 0.5 &&
                               std::abs(before.paper_h_mm - s->paper_h_mm) < 0.5
                           ? 1
                           : 0;
  s->colour = printer.colorMode() == QPrinter::GrayScale ? 0 : 1;
  s->valid = 1;
  print_job.copies = s->copies;
  print_job.paper_id = s->paper_id;
  print_job.orientation = s->orientation;
  make_current(kind);
}

// Validity is checked before anything changes, so for a kind without a valid setup both the
// current kind and the printer stay as they were.
int32_t copy_setup(int32_t kind, QPrinter& printer) {
  const PrinterSetup* s = printer_setup_of(kind);
  if (!s || s->valid == 0) return 0;
  make_current(kind);
  apply_current_setup(printer);
  return 1;
}

}  // namespace

// The pointer leads into print_job itself, so writing through it changes the job's setup. Any kind
// but the three gives null, including the 0 that free_print_lists leaves in current_setup; callers
// have to check for it.
PrinterSetup* printer_setup_of(int32_t kind) {
  switch (kind) {
    case kOrdinaryPrinter: return &print_job.printer_setup;
    case kCommandLinePrinter: return &print_job.cmdline_setup;
    case kPdfPrinterKind: return &print_job.pdf_setup;
    default: return nullptr;
  }
}

int32_t load_printer_devmode() {
  PrintJob& j = print_job;
  QPrinterInfo info;
  if (!j.printer_name.empty()) info = QPrinterInfo::printerInfo(QString::fromStdString(j.printer_name));
  if (info.isNull()) {
    // An unknown or empty name: the system's default printer.
    info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      // Clearing the flag is enough: setup_from_printer builds an invalid setup afresh even when
      // the owner's name is the same.
      j.printer_setup.valid = 0;
      make_current(kOrdinaryPrinter);
      return 0;
    }
    // The name found replaces the one asked for, since create_printer_dc later makes the printer
    // from printer_name.
    j.printer_name = info.printerName().toStdString();
  }
  setup_from_printer(j.printer_setup, info);
  make_current(kOrdinaryPrinter);
  return 1;
}

int32_t load_cmdline_devmode() {
  PrintJob& j = print_job;
  const QPrinterInfo info =
      j.last_printer.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(QString::fromStdString(j.last_printer));
  // An empty or unknown name gives a null info, which fails here. The kind is still made current,
  // so setup_valid turns 0 instead of keeping the value of the kind used before.
  if (!setup_from_printer(j.cmdline_setup, info)) {
    j.cmdline_setup.valid = 0;
    make_current(kCommandLinePrinter);
    return 0;
  }
  make_current(kCommandLinePrinter);
  return 1;
}

PrinterSetup pdf_page_paper(const std::vector<PaperEntry>& papers, int32_t turn, double width_mm, double height_mm) {
  PrinterSetup paper;
  const bool across = turn == 1 || turn == 3;
  double w = width_mm, h = height_mm;
  // A quarter turn swaps the sides for the search, and the flip of rotated further down makes up
  // for it. For a page of 500 x 300 mm with turn 1 that fits no paper, w = 300 and h = 500,
  // rotated is 0 and then flipped to 1: the paper is 300 x 500 mm, landscape. A square page
  // without a match comes out portrait for turns 0 and 2, landscape for 1 and 3.
  if (across) std::swap(w, h);
  std::string name;
  int32_t position = -1, id = -1, rotated = 0;
  find_paper_size(papers, -1, w, h, name, position, id, rotated);
  if (position < 0) {
    // No standard paper: a page of its own size, lying as the page does.
    rotated = w > h ? 1 : 0;
    paper.paper_w_mm = std::min(w, h);
    paper.paper_h_mm = std::max(w, h);
  }
  if (across) rotated = rotated != 0 ? 0 : 1;
  paper.paper_id = id;
  paper.orientation = rotated != 0 ? 2 : 1;
  paper.paper_from_page = 1;
  return paper;
}

int32_t load_pdf_devmode() {
  PrintJob& j = print_job;
  if (j.last_pdf_printer.empty()) j.last_pdf_printer = "PDF-XChange 3.0";
  PrinterSetup& s = j.pdf_setup;
  // A setup that is still valid keeps its copies, colour and paper; only an invalid one starts
  // again from A4.
  if (s.valid == 0) {
    s = PrinterSetup{};
    s.owner = j.last_pdf_printer;
    s.paper_id = QPageSize::A4;
  }
  // The paper of another document's page is not this one's.
  if (s.paper_from_page != 0) {
    s.paper_id = QPageSize::A4;
    s.paper_w_mm = s.paper_h_mm = 0.0;
    s.paper_from_page = 0;
  }
  // The base page of a PDF document, handled below, sets the orientation after this and so
  // overrides the fixed one.
  if (fixed_orientation() != 0) s.orientation = fixed_orientation();
  // Computed anew on each load rather than kept: a setting of 0 gives 2400, one of 50 gives 72.
  s.resolution = pdf_printer_resolution(viewer_prefs.pdf_dpi);
  int32_t n = 0, value = 0, orientation = 0;
  if (IS_PDF_DOCUMENT() != 0) GET_BASE_PDF(n, value, orientation);
  // n stays 0 for a document that is not a PDF, and the paper settled above then stands.
  if (n != 0) {
    double width = 0.0, height = 0.0;
    GET_BASE_PDF_SIZE(n, width, height);
    const PrinterSetup paper = pdf_page_paper(printer_papers("", true), pdf_rotation(), width, height);
    // Taken over field by field, because assigning the whole setup would lose the owner, copies,
    // resolution and colour of s.
    s.paper_id = paper.paper_id;
    s.paper_w_mm = paper.paper_w_mm;
    s.paper_h_mm = paper.paper_h_mm;
    s.orientation = paper.orientation;
    s.paper_from_page = 1;
    ctrace_printf("load_pdf_devmode: page %.2lf x %.2lf mm, paper %d, orientation %d\n", width, height, s.paper_id,
                  s.orientation);
  }
  s.valid = 1;
  make_current(kPdfPrinterKind);
  return 1;
}

void store_printer_devmode(const QPrinter& printer) { store_setup(kOrdinaryPrinter, printer); }
void store_cmdline_devmode(const QPrinter& printer) { store_setup(kCommandLinePrinter, printer); }

void store_pdf_devmode(const QPrinter& printer) {
  store_setup(kPdfPrinterKind, printer);
  // The PDF output's resolution is remembered in the user ini.
  const int32_t dpi = printer.resolution();
  // The preference has to follow the dialog, because load_pdf_devmode computes the resolution from
  // it and would otherwise undo the user's choice. The ini is written only on a difference; with a
  // preference of 0, a printer reporting 2400 counts as one, and 2400 is written.
  if (dpi > 0 && dpi != viewer_prefs.pdf_dpi) {
    viewer_prefs.pdf_dpi = dpi;
    // File and section are chosen first, as they decide where ini_write_int puts the value.
    ini_set_file(user_ini_path().c_str());
    ini_set_section("PDF-XChange");
    ini_write_int("dpi", dpi);
  }
}

int32_t copy_printer_devmode(QPrinter& printer) { return copy_setup(kOrdinaryPrinter, printer); }
int32_t copy_cmdline_devmode(QPrinter& printer) { return copy_setup(kCommandLinePrinter, printer); }
int32_t copy_pdf_devmode(QPrinter& printer) { return copy_setup(kPdfPrinterKind, printer); }

void apply_current_setup(QPrinter& printer) {
  const PrinterSetup* s = printer_setup_of(print_job.current_setup);
  if (!s || s->valid == 0) return;
  // Custom is kept out of this branch because its id says nothing about the size. With neither a
  // usable id nor both sides in millimetres, the printer's paper is left alone. ExactMatch stops
  // Qt from replacing the given size with a standard one close to it.
  if (s->paper_id >= 0 && s->paper_id < QPageSize::LastPageSize && s->paper_id != QPageSize::Custom)
    printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(s->paper_id)));
  else if (s->paper_w_mm > 0.0 && s->paper_h_mm > 0.0)
    printer.setPageSize(QPageSize(QSizeF(s->paper_w_mm, s->paper_h_mm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
  printer.setPageOrientation(s->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(std::max(s->copies, 1));
  // Without a resolution in the setup the printer keeps its own.
  if (s->resolution > 0) printer.setResolution(s->resolution);
  printer.setColorMode(s->colour == 0 ? QPrinter::GrayScale : QPrinter::Color);
}

void create_printer_dc(int32_t unattended, int32_t& status) {
  PrintJob& j = print_job;
  j.to_printer = 0;
  // Set ahead of the attempt and taken back only on failure, after the message box has closed.
  j.dc_open = 1;
  std::string reason;
  // An attended print is not given a printer here: it must already have one, or it ends in the
  // message below.
  if (unattended != 0 && j.setup_valid != 0 && job_printer() == nullptr) {
    // Qt would fall back to another printer, or to PDF output, for a name
    // it does not know: make_job_printer checks the name first.
    if (make_job_printer(false, j.printer_name, "", reason) != 1) ctrace_printf("0 FAILED WINSPOOL\n");
  }
  // The printer itself is tested, not the result of making it, so one made before this call counts
  // as success too.
  if (job_printer() != nullptr) {
    status = 0;
    return;
  }
  // Still empty when no attempt was made or the attempt gave no reason.
  if (reason.empty()) reason = missing_printer_reason();
  char text[1024];
  std::snprintf(text, sizeof text, res_text(3154), j.printer_name.c_str(), reason.c_str());
  ctrace_printf("%s\n", text);
  msg_box(frame_window(), text, res_text(3155), kMbIconStop);
  status = 1;
  j.dc_open = 0;
}

void load_alt_default_printer() {
  ini_set_file(main_ini_path().c_str());
  ini_set_section("Prefs");
  // One byte more than the longest name, for the terminating zero.
  char name[kPrinterNameLength + 1] = {};
  ini_get_string("AltDefPrinter", "", name, sizeof name);
  print_job.alt_default_printer = name;
}

int32_t select_printer_dialog() {
  PrintJob& j = print_job;
  const std::string& alt = j.alt_default_printer;
  QDialog dialog(view_window());
  dialog.setWindowTitle(res_text(5045));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(res_text(5046), &dialog);
  layout->addWidget(label);
  auto* combo = new QComboBox(&dialog);
  set_dialog_item_id(combo, 5047);
  layout->addWidget(combo);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  set_dialog_item_id(buttons->button(QDialogButtonBox::Ok), 1);
  set_dialog_item_id(buttons->button(QDialogButtonBox::Cancel), 2);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // The alternative first, then every printer but one of that name.
  combo->addItem(QString::fromStdString(alt));
  bool found = false;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    // The alternative already stands first, so its installed namesake is skipped whatever its
    // case; found records that it exists.
    if (strcasecmp(name.toStdString().c_str(), alt.c_str()) == 0) {
      found = true;
      continue;
    }
    combo->addItem(name);
  }
  // MatchFixedString ignores case. A printer_name that is not in the list selects entry 0, the
  // alternative.
  const int chosen = combo->findText(QString::fromStdString(j.printer_name), Qt::MatchFixedString);
  combo->setCurrentIndex(chosen >= 0 ? chosen : 0);
  // The notice comes before the dialog opens, and the alternative stays in the list even though no
  // such printer is installed.
  if (!found) {
    char text[1024];
    std::snprintf(text, sizeof text, res_text(1353), alt.c_str());
    msg_box(frame_window(), text, res_text(1040), kMbIconInformation);
  }
  place_dialog_corner(&dialog);
  // Cancel returns before the job record is touched.
  if (dialog.exec() != QDialog::Accepted) return 0;
  j.printer_name = combo->currentText().toStdString().substr(0, kPrinterNameLength);
  j.pdf_printer = is_pdf_printer_name(j.printer_name) != 0 ? 1 : 0;
  // Changed only for a PDF printer, so choosing an ordinary one keeps the last PDF name for
  // load_pdf_devmode.
  if (j.pdf_printer != 0) j.last_pdf_printer = j.printer_name;
  return 1;
}

void free_print_lists() {
  print_job.printer_setup = PrinterSetup{};
  print_job.cmdline_setup = PrinterSetup{};
  print_job.pdf_setup = PrinterSetup{};
  // With no current kind, apply_current_setup does nothing, and with setup_valid 0
  // create_printer_dc makes no printer until a setup is loaded or stored again.
  print_job.current_setup = 0;
  print_job.setup_valid = 0;
}
