#pragma once
// The printers' setups: one for each kind of printer (the ordinary printer
// of the Print dialog, the one named on the command line or in printcmd.ini,
// the PDF output), built from the printer's own defaults or taken from a
// confirmed Print dialog, and the printer of a print made from them.
#include <cstdint>
#include <string>
#include <vector>

#include "print/paper_sizes.h"
#include "print/print_job.h"

class QPrinter;

constexpr int32_t kOrdinaryPrinter = 1, kCommandLinePrinter = 2, kPdfPrinterKind = 3;
constexpr size_t kPrinterNameLength = 260;

// The ordinary printer's setup: printer_name's defaults, else the system's
// default printer (printer_name becomes its name). 1 on success.
int32_t load_printer_devmode();
// The command-line printer's setup for last_printer, without a fall-back.
int32_t load_cmdline_devmode();
// The PDF output's setup: A4 unless the setup kept says otherwise, a fixed
// orientation of the setting, the PDF resolution ("dpi" of the user ini) as
// its printer units, and for a PDF document the paper of the page on which
// it is based. last_pdf_printer becomes "PDF-XChange 3.0" when empty. 1.
int32_t load_pdf_devmode();
// The paper of a PDF document's page of width × height millimetres turned by
// the quarter-turn code turn (0..3): among papers through find_paper_size
// (any paper, turned or not), paper_id and orientation 1 portrait or 2
// landscape; a page that matches none keeps its own size (paper_id -1,
// paper_w_mm × paper_h_mm as portrait).
PrinterSetup pdf_page_paper(const std::vector<PaperEntry>& papers, int32_t turn, double width_mm, double height_mm);
// Stores what a confirmed Print dialog's printer holds as the kind's setup
// (and copies, paper and orientation into the job record).
void store_printer_devmode(const QPrinter& printer);
void store_cmdline_devmode(const QPrinter& printer);
void store_pdf_devmode(const QPrinter& printer);
// Sets the printer up from the kind's setup for the next Print dialog: 0
// when the kind has no valid setup. The setup becomes the current one.
int32_t copy_printer_devmode(QPrinter& printer);
int32_t copy_cmdline_devmode(QPrinter& printer);
int32_t copy_pdf_devmode(QPrinter& printer);
// Applies the current setup to the printer (paper, orientation, copies,
// resolution, colour).
void apply_current_setup(QPrinter& printer);
// The printer of a print: unattended with a valid setup and no printer yet
// it is made from the setup. status 0 when the job has its printer, else
// message 3154 with the printer's name and the reason, status 1.
void create_printer_dc(int32_t unattended, int32_t& status);
// The Select Printer dialog of the alternative default printer: 1 on OK.
int32_t select_printer_dialog();
// Reads "AltDefPrinter" of section "Prefs" of the main ini.
void load_alt_default_printer();
