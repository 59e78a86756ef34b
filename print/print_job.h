#pragma once
// The current print job's printer output: the printer device context, whether
// output goes to it, whether the printer is a PDF printer, and the page
// mapping that places the engine's printed pixels on the printer's page.
//
// The print dialog and the start of output set these fields; the device
// layer, the raster and PDF page drawers and the window drawing functions
// read them through the accessors below.
#include <cstdint>

class DeviceContext;

struct PrintJob {
  DeviceContext* printer_dc = nullptr;  // the printer device context of the run
  int32_t dc_open = 0;                  // a print with that context is being set up or run
  int16_t to_printer = 0;               // output currently goes to the printer
  int16_t pdf_printer = 0;              // the printer of the current print is a PDF printer
  // The device pixel of the usable area's bottom-left corner: the engine's
  // pixel (x, y) of the page lands at (x + page_origin_x, page_origin_y - y).
  int32_t page_origin_x = 0, page_origin_y = 0;
};
extern PrintJob print_job;
