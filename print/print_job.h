#pragma once
// The current print job: the printer device context and whether output goes
// to it, the printers' names and their setups, and the page geometry that
// places the engine's printed pixels on the printer's page.
//
// The print run, the printer setups and the page measurement set these
// fields; the device layer, the raster and PDF page drawers and the window
// drawing functions read them through accessors.
#include <cstdint>
#include <string>

class DeviceContext;

// A printer's setup: what a confirmed Print dialog or the printer's own
// defaults gave, kept for the next print on a printer of that kind.
struct PrinterSetup {
  int32_t valid = 0;
  std::string owner;        // the printer it belongs to
  int32_t paper_id = -1;    // the paper (a QPageSize id), -1 the printer's own
  // A paper of its own size (PDF output of a page that matches no standard
  // paper), in millimetres across and down as portrait; 0 none.
  double paper_w_mm = 0.0, paper_h_mm = 0.0;
  int32_t paper_from_page = 0;  // the paper was chosen by a PDF document's page
  int32_t orientation = 1;  // 1 portrait, 2 landscape
  int32_t resolution = 0;   // dots per inch, 0 the printer's own
  int32_t copies = 1;
  int32_t colour = 1;       // 1 colour, 0 greyscale
};

struct PrintJob {
  DeviceContext* printer_dc = nullptr;  // the printer device context of the run
  int32_t dc_open = 0;                  // a print with that context is being set up or run
  int16_t to_printer = 0;               // output currently goes to the printer
  int16_t pdf_printer = 0;              // the printer of the current print is a PDF printer
  int16_t cmdline_printer = 0;          // the printer was named by the command line or printcmd.ini
  int32_t palette_printing = 0;         // the printer prints through a palette (none on Qt)
  // Printers: the one that prints, the remembered ones, the alternative
  // default offered by the Select Printer dialog.
  std::string printer_name, last_printer, last_pdf_printer, alt_default_printer;
  int32_t remember_printer = 1;  // the printer chosen is stored as the last one
  // The setups of the ordinary, the command-line and the PDF printer, and
  // the kind in use (0 none, 1, 2, 3 in that order).
  PrinterSetup printer_setup, cmdline_setup, pdf_setup;
  int32_t current_setup = 0;
  int32_t setup_valid = 0;
  // What the last confirmed Print dialog returned (the print monitor reports it).
  int32_t copies = 1, paper_id = 0, orientation = 1;
  // The page in printer pixels: the printable area, the usable area inside
  // one margin on all four sides, and the margin by which sheets overlap.
  int32_t printable_w = 0, printable_h = 0;
  int32_t usable_w = 0, usable_h = 0;
  int32_t margin = 0, overlap_margin = 0;
  // The device pixel of the usable area's bottom-left corner: the engine's
  // pixel (x, y) of the page lands at (x + page_origin_x, page_origin_y - y).
  int32_t page_origin_x = 0, page_origin_y = 0;
  // The current sheet's rectangle in device pixels.
  int32_t sheet_x = 0, sheet_y = 0, sheet_w = 0, sheet_h = 0;
};
extern PrintJob print_job;

// The setup of a kind (1 ordinary, 2 command line, 3 PDF), null for another.
PrinterSetup* printer_setup_of(int32_t kind);
